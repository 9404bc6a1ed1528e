// The level generator: what a description may say and the clear errors when it says it wrong, the
// road it lays, and the scene objects it makes (run in the real engine where physics matters).
#include <gtest/gtest.h>

#include <fstream>

#include "levelgen/scene_builder.hpp"
#include "menus/garage.hpp"
#include "platform/physics/hinge_joint2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "tests/support/content_folder.hpp"
#include "tests/support/game_harness.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Text goes through json::parse, which throws on malformed JSON, so a case here must be
// well-formed and wrong only in what it says. Broken JSON is tested through loadLevel instead.
// "lvtest" becomes the level's name, and "lvtest.json" is the file name its errors begin with.
engine::Result<levelgen::LevelDescription> parse(const std::string& text) {
  return levelgen::parseLevel(json::parse(text), "lvtest", "lvtest.json");
}

// A short level: `features` and `obstacles` are the JSON lists' insides.
std::string levelText(const std::string& features, const std::string& obstacles = "", const std::string& extra = "") {
  // Length is fixed at 120, and several expectations below are worked out from it. `extra` lands
  // straight after the closing bracket of the obstacles, so it has to begin with its own comma, as
  // in `, "flag": 23`.
  return R"({"seed": 3, "length": 120, "features": [)" + features + R"(], "obstacles": [)" + obstacles + "]" + extra +
         "}";
}

struct ErrorCase {
  // Becomes the last part of the test's name, so it may hold letters, digits and underscores only
  // and must not repeat within the suite.
  const char* name;
  // The whole JSON text of the level, not just its features.
  std::string text;
  std::vector<std::string> said;  // every part must be in the message
};

// Holds nothing of its own: it ties the ErrorCase table to the one test body below.
class DescriptionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DescriptionError, NamesThePlaceAndWhatIsWrong) {
  auto level = parse(GetParam().text);
  ASSERT_FALSE(level.ok());
  // Parts are looked for separately, so their order and the words between them are free. EXPECT
  // rather than ASSERT lets one run report every missing part, each time with the full message.
  for (const auto& part : GetParam().said) EXPECT_NE(level.error().find(part), std::string::npos) << level.error();
}

// Numbers follow from the 120 m of levelText. A flat of 100 and a gap of 30 make 130 m of road,
// which is 10 too many. A flag at 119.5 is past 118, the last place 2 m before the wall. The
// climb's limit is on its steepest part, not its average: 12 m up over the 19 m asked for averages
// only about 32 degrees. The misspelt field gives two complaints, the unknown name and the missing
// one, and the last case expects faults of two features in one message.
INSTANTIATE_TEST_SUITE_P(
    Levels, DescriptionError,
    ::testing::Values(ErrorCase{"NoLength", R"({"features": []})", {"lvtest.json: \"length\" is missing"}},
                      ErrorCase{"MisspeltField",
                                levelText(R"({"type": "hills", "length": 30, "hieght": 1, "wavelength": 10})"),
                                {"features[0] (hills)", "unknown field \"hieght\"", "\"height\" is missing"}},
                      ErrorCase{"UnknownFeature",
                                levelText(R"({"type": "loop", "length": 10})"),
                                {"features[0]", "\"type\" must be one of flat, hills, climb", "got \"loop\""}},
                      ErrorCase{"OutOfRange",
                                levelText(R"({"type": "ramp", "length": 8, "height": 40})"),
                                {"features[0] (ramp)", "\"height\" must be from 0.2 to 12, got 40"}},
                      ErrorCase{"AWallNotAClimb",
                                levelText(R"({"type": "climb", "length": 10, "height": 12})"),
                                {"features[0] (climb)", "steeper than 45 degrees", "at least 19 m long"}},
                      ErrorCase{"RoadLongerThanTheLevel",
                                levelText(R"({"type": "flat", "length": 100}, {"type": "gap", "width": 30})"),
                                {"the features take 130 m of road, more than \"length\" (120 m)"}},
                      ErrorCase{"FlagInTheWall",
                                levelText(R"({"type": "flat", "length": 50})", "", R"(, "flag": 119.5)"),
                                {"\"flag\" (119.5) must stand at least 2 m before the far wall at 120"}},
                      ErrorCase{"BadColour",
                                levelText(R"({"type": "flat", "length": 50})", "", R"(, "theme": {"grass": "green"})"),
                                {"lvtest.json: theme", "\"grass\" must be a colour \"#rrggbb\", got \"green\""}},
                      ErrorCase{"ObstacleWithoutPlace",
                                levelText(R"({"type": "flat", "length": 50})", R"({"type": "stone"})"),
                                {"obstacles[0] (stone)", "\"at\" is missing"}},
                      ErrorCase{"WholeNumber",
                                levelText(R"({"type": "steps", "count": 2.5, "rise": 0.3, "run": 2})"),
                                {"features[0] (steps)", "\"count\" must be a whole number, got 2.5"}},
                      ErrorCase{"NotAList",
                                R"({"length": 100, "features": {"type": "flat"}})",
                                {"\"features\" must be a list [...], got an object"}},
                      ErrorCase{"BothPlaces",
                                levelText(R"({"type": "flat", "length": 50})", "",
                                          R"(, "decorations": [{"type": "tree", "at": 3, "every": 4}])"),
                                {"decorations[0] (tree)", "give either \"at\" or \"every\""}},
                      ErrorCase{
                          "EveryProblemAtOnce",
                          levelText(R"({"type": "flat"}, {"type": "bumps", "count": 0, "height": 1, "spacing": 2})"),
                          {"features[0] (flat): \"length\" is missing",
                           "features[1] (bumps): \"count\" must be from 1 to 100"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Description, LeftOutFieldsTakeTheirDefaults) {
  // These three features take 30 + 4 + 9 = 43 m of the 120. Road shorter than "length" is
  // accepted; only longer road is an error.
  auto level = parse(
      levelText(R"({"type": "flat", "length": 30}, {"type": "gap", "width": 4}, {"type": "bridge", "width": 9})"));
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_EQ(level->name, "lvtest");
  EXPECT_DOUBLE_EQ(level->flag, 120 - 22) << "22 m before the far wall";
  // The gap gave only its width, so this depth is the default.
  EXPECT_DOUBLE_EQ(level->features[1].depth, 6);
  // 9 m / 1.5 m = 6 planks, so the default count follows the bridge's width and is no fixed
  // number.
  EXPECT_EQ(level->features[2].planks, 6) << "a plank every metre and a half";
  EXPECT_EQ(level->theme.hills.size(), 3u);
}

TEST(Description, AFileThatIsNotJsonSaysWhere) {
  ScratchFolder scratch{"lvbad"};
  // The object is never closed, so the parser runs into the end of the text.
  const fs::path file = scratch.write("lv3.json", "{\"length\": 100,");
  auto level = levelgen::loadLevel(file);
  ASSERT_FALSE(level.ok());
  // The message must begin its complaint with the full path, not just the file name, so that the
  // right file can be opened.
  EXPECT_NE(level.error().find(file.string() + ": not valid JSON"), std::string::npos) << level.error();
  // A file that cannot be opened also comes back as a failed Result, with no exception to catch.
  EXPECT_FALSE(levelgen::loadLevel("/nonexistent/lv3.json").ok());
}

// Returns a value, so it cannot use ASSERT, which needs a void function. A bad description is
// therefore reported with EXPECT and an empty Terrain is returned, which keeps the failed Result
// from being dereferenced.
levelgen::Terrain roadOf(const std::string& features, const std::string& obstacles = "") {
  auto level = parse(levelText(features, obstacles));
  EXPECT_TRUE(level.ok()) << level.error();
  return level.ok() ? levelgen::buildTerrain(*level) : levelgen::Terrain{};
}

TEST(Terrain, RunsLeftToRightBetweenTwoWalls) {
  // Chosen for its sudden changes of height: steps going down (a negative rise), a ramp's lip and
  // the sides of a pit. Those are the places where two points could end up at the same x.
  const auto t = roadOf(R"({"type": "flat", "length": 10}, {"type": "steps", "count": 4, "rise": -1.2, "run": 2},
                           {"type": "ramp", "length": 6, "height": 2}, {"type": "gap", "width": 5})");
  // Guards the front() and back() calls below, and catches the empty Terrain that roadOf gives on
  // error.
  ASSERT_GT(t.surface.size(), 10u);
  // Heights are looked up by x, so x must grow from point to point, even where the description
  // means an upright face. More than a centimetre between neighbours also rules out doubled
  // points.
  for (std::size_t i = 1; i < t.surface.size(); ++i)
    ASSERT_GT(t.surface[i].x, t.surface[i - 1].x + 0.01) << "point " << i << ": one height for every x, no overhang";
  EXPECT_DOUBLE_EQ(t.surface.front().x, levelgen::kLeftWallX);
  // Wall heights are measured against the road beside them, since the road's end may lie lower or
  // higher than its start.
  EXPECT_GT(t.surface.front().y, t.heightAt(0) + 10) << "a wall behind the spawn";
  EXPECT_GT(t.surface.back().y, t.heightAt(t.roadEnd) + 10) << "and one past the end";
  // The road starts at height 0, and the heights expected in the tests below count from there.
  EXPECT_DOUBLE_EQ(t.heightAt(0), 0);
}

// Starts add up as 0, 10, 30, 38, 40, 46 and 52, and the road ends at 60. Heights carry over from
// one feature to the next: the climb ends at 6, the gap's "step" of -1 lands at 5, three steps of
// 0.4 reach 6.2, and a bump of 0.5 on top makes 6.7.
TEST(Terrain, FeaturesLayTheirShapes) {
  const auto t = roadOf(R"({"type": "flat", "length": 10}, {"type": "climb", "length": 20, "height": 6},
                           {"type": "ramp", "length": 8, "height": 1.5}, {"type": "flat", "length": 2},
                           {"type": "gap", "width": 6, "depth": 4, "step": -1},
                           {"type": "steps", "count": 3, "rise": 0.4, "run": 2}, {"type": "bumps", "count": 2, "height": 0.5, "spacing": 4})");
  // One start per feature, in the order of the description. It is an ASSERT because an entry is
  // read by index next.
  ASSERT_EQ(t.featureStarts.size(), 7u);
  EXPECT_DOUBLE_EQ(t.featureStarts[4], 40);
  EXPECT_NEAR(t.heightAt(20), 3, 0.05) << "half way up the climb";
  EXPECT_NEAR(t.heightAt(30), 6, 0.01);
  // Asks for the highest point of the stretch, because the lip stands right at the drop and a
  // single x there could fall on either side of it.
  EXPECT_NEAR(t.highestBetween(30, 38), 7.5, 0.01) << "the ramp's lip";
  EXPECT_NEAR(t.heightAt(38.5), 6, 0.01) << "then the drop back to the road";
  ASSERT_EQ(t.pits.size(), 1u);
  EXPECT_DOUBLE_EQ(t.pits[0].from, 40);
  EXPECT_DOUBLE_EQ(t.pits[0].to, 46);
  // Depth is measured from the lower of the two sides: 6 at the near side, 5 at the far side, less
  // 4 gives a floor at 1.
  EXPECT_NEAR(t.heightAt(43), 6 - 1 - 4, 0.01) << "the pit floor, below the lower side";
  EXPECT_NEAR(t.heightAt(46.5), 5, 0.01) << "landing a metre lower";
  // pitAt gives an index into `pits`, so 0 is a hit on the first pit and -1 means there is none.
  EXPECT_EQ(t.pitAt(43), 0);
  EXPECT_EQ(t.pitAt(30), -1);
  EXPECT_NEAR(t.heightAt(52.5), 6.2, 0.01) << "three steps up";
  EXPECT_NEAR(t.highestBetween(52, 60), 6.7, 0.02) << "bumps on the top step";
}

TEST(Terrain, TheSameDescriptionLaysTheSameRoadAndTheSeedVariesTheHills) {
  const std::string hills =
      R"({"type": "flat", "length": 10}, {"type": "hills", "length": 60, "height": 2, "wavelength": 15})";
  // Parsed twice on purpose, so that neither road can share anything with the other through one
  // description.
  auto a = parse(levelText(hills)), b = parse(levelText(hills));
  ASSERT_TRUE(a.ok() && b.ok());
  const auto ta = levelgen::buildTerrain(*a), tb = levelgen::buildTerrain(*b);
  ASSERT_EQ(ta.surface.size(), tb.surface.size());
  // Exact equality, with no tolerance: committed scenes are compared with freshly generated ones,
  // so the same description has to give the same numbers.
  for (std::size_t i = 0; i < ta.surface.size(); ++i) ASSERT_EQ(ta.surface[i].y, tb.surface[i].y);
  // Changes the seed alone, after `tb` was built, so any difference in `tc` comes from the seed.
  b->seed = 4;
  const auto tc = levelgen::buildTerrain(*b);
  double apart = 0;
  // Samples each metre from 10 to 69, the stretch the hills cover, and keeps the largest
  // difference. Single points may well agree, as two wavy roads can cross.
  for (double x = 10; x < 70; x += 1) apart = std::max(apart, std::fabs(ta.heightAt(x) - tc.heightAt(x)));
  EXPECT_GT(apart, 0.1) << "another seed, other hills";
  EXPECT_EQ(ta.heightAt(5), tc.heightAt(5)) << "the flat stays flat";
}

TEST(Terrain, EditingOneFeatureLeavesTheHillsBeforeItAlone) {
  const std::string start = R"({"type": "hills", "length": 40, "height": 1.5, "wavelength": 12}, )";
  const auto a = roadOf(start + R"({"type": "hills", "length": 40, "height": 1, "wavelength": 10})");
  // Differs from `a` in height, wavelength and jitter of the second feature only, with the same
  // seed. If the random numbers of the first hills depended on what follows them, the first 40 m
  // would change as well.
  const auto b = roadOf(start + R"({"type": "hills", "length": 40, "height": 2, "wavelength": 14, "jitter": 0.8})");
  for (double x = 0; x <= 40; x += 0.5) ASSERT_EQ(a.heightAt(x), b.heightAt(x)) << "at " << x;
}

// A content folder with the real level frame and one level of our own.
class LevelFolder {
 public:
  // The frame is the part of a scene that generateLevel takes from the content folder. Resources
  // and sounds are there for the tests that load the written scene into the engine.
  LevelFolder() {
    folder_.copyFromGame("levels/frame.json");
    folder_.linkFromGame("resources");
    folder_.linkFromGame("sounds");
  }
  // Only puts the description in place. A scene exists after write() has been called with the same
  // name.
  void level(const std::string& name, const std::string& text) {
    folder_.write(fs::path("levels") / (name + ".json"), text);
  }
  // Generates and writes the scene as stickdrive-levelgen would.
  engine::Result<levelgen::GeneratedLevel> write(const std::string& name) {
    auto made = levelgen::generateLevel(root(), name);
    // Writes a scene only when generation succeeded. On failure the Result goes back with its
    // error and the folder stays without that scene.
    if (made) folder_.scene(name, levelgen::formatScene(made->scene));
    return made;
  }
  const fs::path& root() const { return folder_.root(); }

 private:
  ContentFolder folder_{"levels"};
};

TEST(Generator, ThingsThatMustStandOnTheRoadDoNotStandOverAHole) {
  LevelFolder folder;
  // The gap runs from 20 to 28, so the flag at 23 and both obstacles at 24 are over it. Its index
  // is 1, which is why the errors speak of features[1].
  folder.level("lv1", levelText(R"({"type": "flat", "length": 20}, {"type": "gap", "width": 8})",
                                R"({"type": "stone", "at": 24}, {"type": "house", "at": 24})", R"(, "flag": 23)"));
  auto made = levelgen::generateLevel(folder.root(), "lv1");
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("\"flag\" (23) stands over the pit of features[1]"), std::string::npos) << made.error();
  // Looked for in the same message as the flag, so generation must not stop at the first misplaced
  // thing.
  EXPECT_NE(made.error().find("obstacles[0] (stone) stands over the pit of features[1]"), std::string::npos)
      << made.error();
  EXPECT_EQ(made.error().find("obstacles[1]"), std::string::npos) << "a house may stand in a pit: its roof is the road";
}

TEST(Generator, AFolderWithoutTheFrameSaysWhatIsMissing) {
  // A plain ScratchFolder, because LevelFolder would copy the frame in.
  ScratchFolder empty{"noframe"};
  // The description itself is valid, which leaves the frame as the only reason to fail.
  empty.write("levels/lv1.json", levelText(R"({"type": "flat", "length": 20})"));
  auto made = levelgen::generateLevel(empty.path(), "lv1");
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("frame.json: cannot be read"), std::string::npos) << made.error();
}

TEST(Generator, AWrittenSceneReadsBackAsTheSameAndADifferenceIsNamed) {
  LevelFolder folder;
  folder.level(
      "lv1",
      levelText(R"({"type": "flat", "length": 20}, {"type": "hills", "length": 40, "height": 1, "wavelength": 10})",
                R"({"type": "box", "at": 30, "count": 2})"));
  auto made = folder.write("lv1");
  ASSERT_TRUE(made.ok()) << made.error();
  // Reads the file from disk instead of reusing the scene in memory, so that formatting and
  // parsing are tested too: a number that lost digits on the way would show up as a difference.
  std::ifstream in(folder.root() / "scenes" / "lv1.json");
  json written = json::parse(in);
  EXPECT_TRUE(levelgen::sceneDifferences(made->scene, written).empty());
  // The edit below goes by position, and this makes sure that position 3 really is the obstacles.
  // A change in the order of the frame's objects fails here with a plain reason.
  ASSERT_EQ(written["objects"][3]["name"], "Obstacles");
  written["objects"][3]["children"][1]["position"][0] = 31.5;  // a crate moved by hand
  const auto differences = levelgen::sceneDifferences(made->scene, written);
  // Exactly one: a single changed number must not mark its whole object or its neighbours as
  // different.
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_NE(differences[0].find("/objects/3/children/1/position/0: the scene has 31.5"), std::string::npos)
      << differences[0];
}

TEST(Generator, ABridgeIsAChainOfHingedPlanksThatCarriesAVehicle) {
  LevelFolder folder;
  folder.level(
      "lv1",
      levelText(R"({"type": "flat", "length": 30}, {"type": "bridge", "width": 12}, {"type": "flat", "length": 40})"));
  ASSERT_TRUE(folder.write("lv1").ok());
  GameHarness::Settings s;
  s.contentDir = folder.root();
  GameHarness h(s);
  // Has to be set before the level is loaded, as the vehicle is brought in during the run that
  // follows. The choice of 5 is what makes "player5" the object to look for.
  ProcessStatics::survivalVehicle = 5;
  h.run("load lv1\nframes 2");
  engine::GameObject* bridge = h.engine().findByPath("Bridges/bridge0");
  ASSERT_NE(bridge, nullptr);
  std::vector<engine::HingeJoint2D*> hinges;
  bridge->getComponentsInChildren(hinges);
  // At a plank every metre and a half, 12 m takes 8 planks. The ninth hinge is the one that closes
  // the chain at the far side; without it the last plank would hang free.
  EXPECT_EQ(hinges.size(), 8u + 1u) << "eight planks, each pinned to the one before, the last also to the far post";
  for (auto* hinge : hinges) EXPECT_TRUE(hinge->connected()) << hinge->gameObject().path();
  engine::GameObject* middle = h.engine().findByPath("Bridges/bridge0/plank4");
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->tag(), "ground") << "a driver's head that meets the planks is hurt as on the ground";
  // The heaviest garage vehicle stands in the middle of it: the bridge sags but holds.
  h.run("teleport player5 36 1.5\nframes 240");
  engine::GameObject* truck = h.engine().findByPath("player5");
  ASSERT_NE(truck, nullptr);
  // The road on both sides is at height 0, so this is the sag itself.
  EXPECT_GT(middle->position().y, -1.0f) << "sags less than a metre";
  EXPECT_GT(truck->position().y, -1.0f);
  // And it drives off the far end.
  h.run("key down left\nframes 120\nkey up left");
  // The bridge ends at 42, so 45 means it is at least 3 m out on the far road. The height check
  // after it tells driving there from having fallen in.
  EXPECT_GT(truck->position().x, 45.0f);
  EXPECT_GT(truck->position().y, -0.5f);
  // This outlives the harness, so it is put back for the tests that run later in the same process.
  ProcessStatics::survivalVehicle = 0;
}

}  // namespace
