// The level generator's killer maps and bonus races: what their descriptions may add (stickmen,
// gallows, bombs, coins, boxes, death holes), the clear errors when they add it wrong, and where the
// things end up in the scene.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "levelgen/arena_art.hpp"
#include "levelgen/scene_builder.hpp"
#include "tests/support/content_folder.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A content folder of its own with the real frames, for descriptions written by the test.
class ArenaFolder {
 public:
  // These frames are what this class takes from the game; the level descriptions come from the
  // tests themselves, so editing a committed map or race does not change what these tests read.
  ArenaFolder() {
    for (const char* frame : {"frame.json", "arenaframe.json"}) folder_.copyFromGame(fs::path("levels") / frame);
  }
  // Writes the text as levels/<name>.json and generates from it at once. The name is more than a
  // label: it decides the kind of level, so one text made as "map3" and as "race3" gives two
  // different scenes. Calling it again with a new name adds a description beside the earlier one.
  // A bad description comes back as a failed Result, which the error cases rely on.
  engine::Result<levelgen::GeneratedLevel> make(const std::string& name, const std::string& text) {
    folder_.write(fs::path("levels") / (name + ".json"), text);
    return levelgen::generateLevel(folder_.root(), name);
  }

 private:
  ContentFolder folder_{"arena"};
};

// Each argument is the inside of a JSON list: objects with commas between them, without the
// brackets. The length of 120 is fixed here and is the "far wall at 120" that one of the error
// cases quotes, so changing it changes that expected message.
std::string arenaText(const std::string& features, const std::string& arena) {
  return R"({"seed": 4, "length": 120, "features": [)" + features + R"(], "arena": [)" + arena + "]}";
}

// Looks at the list's own entries only, not at their children, and returns the first match or
// null. The pointer leads into the list passed in, so the parsed scene has to stay in a variable
// for as long as the result is used.
const json* objectNamed(const json& list, const std::string& name) {
  // An entry without a name reads as an empty one here instead of throwing, so unnamed objects are
  // passed over.
  for (const auto& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// Every value of a key anywhere below a node.
void collect(const json& node, const std::string& key, std::vector<json>& out) {
  if (node.is_object()) {
    for (auto& [k, v] : node.items()) {
      // A matching value is copied out and then searched as well, so a key nested under itself is
      // found twice: {"a": {"a": 1}} gives both {"a": 1} and 1. Results are appended to what the
      // vector already holds.
      if (k == key) out.push_back(v);
      collect(v, key, out);
    }
  } else if (node.is_array()) {
    for (const auto& v : node) collect(v, key, out);
  }
}

// One wrong description and the fragments its error must contain. The parts in `said` are looked
// for separately, so their order and the words between them are free.
struct ArenaError {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  std::string level;  // the scene name: decides the kind of level
  std::string text;
  std::vector<std::string> said;
};

class ArenaDescriptionError : public ::testing::TestWithParam<ArenaError> {};

TEST_P(ArenaDescriptionError, NamesThePlaceAndWhatIsWrong) {
  ArenaFolder folder;
  auto made = folder.make(GetParam().level, GetParam().text);
  // Stops here if generation succeeded, since there is then no error text to search.
  ASSERT_FALSE(made.ok());
  for (const auto& part : GetParam().said) EXPECT_NE(made.error().find(part), std::string::npos) << made.error();
}

// Two of the numbers are derived. Four bombs from 110 at a spacing of 5 end at 110 + 3 * 5 = 125,
// beyond the wall at 120. The stickmen start at 27.5, before the hole that runs from 30 to 35, and
// the one at 30.3 is refused; they name no spacing, so 30.3 rests on the generator's default and
// moves with it. The coins listed before them begin at 30, over the same hole, yet the expected
// error is about arena[1]: coins may hang over a pit, stickmen may not stand there.
INSTANTIATE_TEST_SUITE_P(
    Levels, ArenaDescriptionError,
    ::testing::Values(
        ArenaError{"StickmenInASurvivalLevel",
                   "lv1",
                   arenaText(R"({"type": "flat", "length": 60})", R"({"type": "stickmen", "at": 20})"),
                   {"lv1.json", "\"arena\" (stickmen, bombs, coins ...) belongs to killer maps and bonus races"}},
        ArenaError{"DeathHoleInASurvivalLevel",
                   "lv1",
                   R"({"length": 120, "features": [{"type": "flat", "length": 30}, {"type": "hole", "width": 4}]})",
                   {"features[1] (hole): death holes belong to killer maps and bonus races"}},
        ArenaError{"UnknownCoin",
                   "map1",
                   arenaText(R"({"type": "flat", "length": 60})", R"({"type": "coins", "at": 10, "kind": "gem"})"),
                   {"arena[0] (coins)", "\"kind\" must be coin (gold, worth 2) or coin1 (silver, worth 1)"}},
        ArenaError{"UnknownThing",
                   "map1",
                   arenaText(R"({"type": "flat", "length": 60})", R"({"type": "zombies", "at": 10})"),
                   {"arena[0]", "\"type\" must be one of stickmen, gallows, bombs, coins, boxes"}},
        ArenaError{"TooManyInAGroup",
                   "race2",
                   arenaText(R"({"type": "flat", "length": 60})", R"({"type": "stickmen", "at": 10, "count": 13})"),
                   {"arena[0] (stickmen)", "\"count\" must be from 1 to 12, got 13"}},
        ArenaError{
            "PastTheFarWall",
            "map1",
            arenaText(R"({"type": "flat", "length": 60})", R"({"type": "bombs", "at": 110, "count": 4, "spacing": 5})"),
            {"arena[0] (bombs) reaches 125, past the far wall at 120"}},
        ArenaError{
            "StickmanOverAHole",
            "map1",
            arenaText(R"({"type": "flat", "length": 30}, {"type": "hole", "width": 5}, {"type": "flat", "length": 30})",
                      R"({"type": "coins", "at": 30, "count": 4}, {"type": "stickmen", "at": 27.5, "count": 3})"),
            {"arena[1] (stickmen) stands at 30.3, over the pit of features[1]"}},
        ArenaError{"AWideDeathHole",
                   "map1",
                   arenaText(R"({"type": "hole", "width": 20})", ""),
                   {"features[0] (hole)", "\"width\" must be from 1 to 16, got 20"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The flat road ends at 30 and the hole is 6 wide, so the pit runs from 30 to 36: hence the
// trigger's middle at 33 and its width of 6.
TEST(ArenaGenerator, ADeathHoleKillsAtItsFloorAndNotAbove) {
  ArenaFolder folder;
  auto made = folder.make("map1", arenaText(R"({"type": "flat", "length": 30}, {"type": "hole", "width": 6, "depth": 4},
                                               {"type": "flat", "length": 30})",
                                            ""));
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_EQ(made->terrain.pits.size(), 1u);
  const levelgen::Pit& pit = made->terrain.pits[0];
  EXPECT_TRUE(pit.deadly);
  // The checks read the scene back from its own text, so they see the values a reader of the
  // written file would see.
  const json scene = json::parse(made->scene.dump());
  const json* holes = objectNamed(scene["objects"], "Holes");
  ASSERT_NE(holes, nullptr);
  ASSERT_EQ((*holes)["children"].size(), 1u);
  const json& hole = (*holes)["children"][0];
  EXPECT_EQ(hole["name"], "hole0");
  EXPECT_EQ(hole["tag"], "holedie");
  const json& trigger = hole["components"][0];
  EXPECT_EQ(trigger["type"], "BoxCollider2D");
  EXPECT_EQ(trigger["isTrigger"], true);
  // Across the whole pit, wall to wall, at the floor; its top well below the road that a jump takes.
  EXPECT_NEAR(hole["position"][0].get<double>(), 33, 1e-3);
  EXPECT_NEAR(trigger["size"][0].get<double>(), 6, 1e-3);
  // The box is centred on the object's position plus its offset, so half its height is added to
  // reach the upper edge.
  const double top =
      hole["position"][1].get<double>() + trigger["offset"][1].get<double>() + trigger["size"][1].get<double>() / 2;
  EXPECT_NEAR(hole["position"][1].get<double>(), pit.floor, 1e-3);
  // The road height is taken at 29, on the flat just before the pit's edge at 30.
  EXPECT_LT(top, made->terrain.heightAt(29) - 2.5);
}

// The features lie end to end: flat from 0 to 20, climb to 50, hole to 56, flat to 106. The
// stickmen therefore start on the slope, while the gallows, boxes and silver coins stand on the
// last flat. Moving or resizing a feature shifts these places and the numbers checked below.
TEST(ArenaGenerator, ThingsAreCopiesOfTheirTemplatesStandingOnTheRoad) {
  ArenaFolder folder;
  auto made =
      folder.make("map2", arenaText(R"({"type": "flat", "length": 20}, {"type": "climb", "length": 30, "height": 6},
                          {"type": "hole", "width": 6}, {"type": "flat", "length": 50})",
                                    R"({"type": "stickmen", "at": 25, "count": 3},
                           {"type": "gallows", "at": 60, "count": 2, "spacing": 5},
                           {"type": "bombs", "at": 30},
                           {"type": "boxes", "at": 70, "count": 2},
                           {"type": "coins", "at": 47, "count": 9, "spacing": 1.5, "shape": "arc", "rise": 3},
                           {"type": "coins", "at": 80, "count": 4, "kind": "coin1", "height": 1})"));
  ASSERT_TRUE(made.ok()) << made.error();
  const levelgen::Terrain& t = made->terrain;
  const json scene = json::parse(made->scene.dump());
  const json* enemies = objectNamed(scene["objects"], "Enemies");
  const json* bombs = objectNamed(scene["objects"], "Bombs");
  const json* props = objectNamed(scene["objects"], "Props");
  const json* coins = objectNamed(scene["objects"], "Coins");
  // The four pointers are followed without further checks, so a missing group has to end the test
  // here.
  ASSERT_TRUE(enemies && bombs && props && coins);
  // Three stickmen and two gallows share one parent in the order of the description, so children 3
  // and 4 are the gallows.
  ASSERT_EQ((*enemies)["children"].size(), 5u);
  const json& first = (*enemies)["children"][0];
  EXPECT_EQ(first["template"], levelgen::kStickmanTemplate);
  EXPECT_EQ(first["name"], "stickman0");
  EXPECT_EQ((*enemies)["children"][3]["template"], levelgen::kGallowsTemplate);
  // Names are numbered within their own kind: the fifth enemy is the second gallows, hence swing1,
  // and it stands at 60 + 5 = 65.
  EXPECT_EQ((*enemies)["children"][4]["name"], "swing1");
  EXPECT_NEAR((*enemies)["children"][4]["position"][0].get<double>(), 65, 1e-3);
  // On the slope, each stands at the height of the road under it.
  for (const json& e : (*enemies)["children"]) {
    const double x = e["position"][0].get<double>();
    EXPECT_NEAR(e["position"][1].get<double>(), t.heightAt(x), 2e-3) << e["name"];
  }
  EXPECT_EQ((*bombs)["children"][0]["template"], levelgen::kBombTemplate);
  EXPECT_EQ((*props)["children"].size(), 2u);
  EXPECT_EQ((*props)["children"][1]["template"], levelgen::kBoxTemplate);
  // Nine gold coins and then four silver ones, under one parent: indices 0 to 8 are the arc, 9 to
  // 12 the silver row.
  ASSERT_EQ((*coins)["children"].size(), 13u);
  // The arc spans the hole: level ends on the road line, its top `rise` higher in the middle.
  const auto coinY = [&](int i) { return (*coins)["children"][i]["position"][1].get<double>(); };
  // Nine coins 1.5 apart reach from 47 to 47 + 8 * 1.5 = 59, so coin 4 hangs at 53, the middle of
  // the hole from 50 to 56. There is no road under it to measure from, so its height is taken from
  // the line between the two ends.
  const double middleOfTheLine = (t.heightAt(47) + t.heightAt(59)) / 2;
  // The arc gives no height of its own, so 0.8 is the generator's default; the silver row asks for
  // 1.
  EXPECT_NEAR(coinY(0), t.heightAt(47) + 0.8, 2e-3);
  EXPECT_NEAR(coinY(4), middleOfTheLine + 0.8 + 3, 2e-3) << "the top of the arc, over the middle of the hole";
  EXPECT_NEAR(coinY(8), t.heightAt(59) + 0.8, 2e-3);
  EXPECT_GT(coinY(4), t.pits[0].floor + 3);
  EXPECT_EQ((*coins)["children"][9]["template"], levelgen::kSilverCoinTemplate);
  EXPECT_EQ((*coins)["children"][0]["template"], levelgen::kGoldCoinTemplate);
  EXPECT_NEAR(coinY(10), t.heightAt(81) + 1, 2e-3);
}

// One text is made under two names, so whatever differs between the scenes comes from the kind of
// level alone.
TEST(ArenaGenerator, ARaceIsABonusGameAndItsButtonsDrawANewRace) {
  ArenaFolder folder;
  const std::string text = arenaText(R"({"type": "flat", "length": 60})", R"({"type": "coins", "at": 10})");
  auto map = folder.make("map3", text);
  auto race = folder.make("race3", text);
  ASSERT_TRUE(map.ok() && race.ok()) << map.error() << race.error();
  // Returns a copy because the parsed scene ends with the lambda. If the object is missing the
  // result is a null value, and the isBonusGame comparisons then fail instead of crashing.
  auto controller = [](const levelgen::GeneratedLevel& l) {
    const json scene = json::parse(l.scene.dump());
    const json* o = objectNamed(scene["objects"], "GameControlerKiller");
    return o ? (*o)["components"][0] : json();
  };
  auto methods = [](const levelgen::GeneratedLevel& l) {
    std::vector<json> found;
    collect(json::parse(l.scene.dump()), "method", found);
    // A multiset keeps repeats, so two buttons that call the same method count as two.
    std::multiset<std::string> out;
    for (const auto& m : found) out.insert(m.get<std::string>());
    return out;
  };
  EXPECT_EQ(controller(*map)["isBonusGame"], false);
  std::vector<json> told;
  // Searches the whole race scene, so a second isBonusGame on any other object would be counted
  // too.
  collect(json::parse(race->scene.dump()), "isBonusGame", told);
  EXPECT_EQ(told.size(), 1u) << "the controller is told, not the buttons that call it";
  EXPECT_EQ(controller(*race)["isBonusGame"], true);
  const auto inMap = methods(*map), inRace = methods(*race);
  EXPECT_GT(inMap.count("btnTryGame"), 0u);
  EXPECT_GT(inMap.count("btnNextGame"), 0u);
  EXPECT_EQ(inRace.count("btnTryGame"), 0u) << "a race is not replayed: a new one is drawn";
  EXPECT_EQ(inRace.count("btnNextGame"), 0u);
  // Every replay or next button of the map must turn into a new-race button: with two of one and
  // one of the other, the race needs three. A button that was dropped instead of redirected breaks
  // the sum.
  EXPECT_EQ(inRace.count("btnRefrestGame"), inMap.count("btnTryGame") + inMap.count("btnNextGame"));
  // Everything else of the frame is the same for both.
  EXPECT_EQ(inRace.count("btnPause"), 1u);
  EXPECT_EQ(inRace.count("btnX2CoinReward"), 1u);
}

}  // namespace
