// The freehand stretch, the start and the mode: what a description may say of them, the road they
// lay and the errors that name their place.
#include <gtest/gtest.h>

#include "levelgen/scene_builder.hpp"
#include "levelgen/terrain.hpp"

using nlohmann::json;

namespace {

// Wraps a list of features in a level 150 m long and parses it. `extra` is pasted in right after
// the closing bracket of the list, so it must begin with its own comma. The text itself must be
// well-formed JSON: `json::parse` throws on a syntax error and never reaches the `Result` these
// tests look at.
engine::Result<levelgen::LevelDescription> parse(const std::string& features, const std::string& extra = "",
                                                 const std::string& name = "mylv1") {
  return levelgen::parseLevel(json::parse(R"({"length": 150, "features": [)" + features + "]" + extra + "}"), name,
                              name);
}

// A scene with no objects in it, so whatever a test finds in the made scene was put there by the
// generator.
const levelgen::Json kNoFrame = {{"objects", levelgen::Json::array()}};

}  // namespace

// Points count from where the stretch begins, not from the start of the level. The flat takes 10
// m, so the point [2, 0.5] is looked up at 12 m.
TEST(Freehand, LaysTheGroundThroughItsPointsFromWhereItBegins) {
  auto level = parse(R"({"type": "flat", "length": 10},
                        {"type": "freehand", "points": [[2, 0.5], [4, 2], [7, 1], [10, 1]]},
                        {"type": "flat", "length": 5})");
  ASSERT_TRUE(level.ok()) << level.error();
  // The span is the x of the last point, and the next feature begins that far on: 10 + 10 = 20.
  EXPECT_DOUBLE_EQ(level->features[1].span(), 10);
  const auto t = levelgen::buildTerrain(*level);
  EXPECT_DOUBLE_EQ(t.featureStarts[1], 10);
  EXPECT_DOUBLE_EQ(t.featureStarts[2], 20);
  EXPECT_NEAR(t.heightAt(12), 0.5, 1e-9);
  EXPECT_NEAR(t.heightAt(14), 2, 1e-9);
  // 5.5 m into the stretch is halfway from [4, 2] to [7, 1], so the height is halfway too: 1.5.
  EXPECT_NEAR(t.heightAt(15.5), 1.5, 1e-9) << "a straight piece between two points";
  // 2 m into the closing flat, which keeps the height of the last point instead of dropping back
  // to 0.
  EXPECT_NEAR(t.heightAt(22), 1, 1e-9) << "the road goes on from where the stretch ends";
}

// An error must name both the feature and what is wrong with it, so each case is searched for two
// pieces of text.
TEST(Freehand, RefusesPointsARoadCannotHave) {
  struct Case {
    const char* points;
    const char* said;
  };
  // The first point is measured from the beginning of the stretch at (0, 0): [1, 2] alone climbs 2
  // m over 1 m and is refused as point 0. The point at 1e9 lies level, so the slope rule cannot be
  // what refuses it.
  const Case cases[] = {
      {R"("points": [])", "\"points\" must be a list of [x, y], got an empty list"},
      {R"("points": 3)", "\"points\" must be a list of [x, y], got a number"},
      {R"("points": [[1, 0], [1, 0.2]])", "\"points\"[1] must lie at least 0.1 m further along"},
      {R"("points": [[2, 0], [1, 0]])", "\"points\"[1] must lie at least 0.1 m further along"},
      {R"("points": [[1, 2]])", "\"points\"[0] climbs or falls 2 m over 1 m, steeper than 45 degrees"},
      {R"("points": [[1, 0, 4]])", "\"points\"[0] must be [x, y], two numbers"},
      {R"("points": [["1", 0]])", "\"points\"[0] must be [x, y], two numbers"},
      {R"("points": [[1e9, 0]])", "must lie within 2000 m along and 80 m up or down"},
      {R"("length": 5)", "\"points\" is missing"},
  };
  for (const Case& c : cases) {
    auto level = parse(std::string(R"({"type": "freehand", )") + c.points + "}");
    ASSERT_FALSE(level.ok()) << c.points;
    EXPECT_NE(level.error().find("features[0] (freehand)"), std::string::npos) << level.error();
    EXPECT_NE(level.error().find(c.said), std::string::npos) << level.error();
  }
  // One point too many and nothing else wrong: the points are 0.2 m apart, level, and end at 80.2
  // m, inside the 150 m of the level.
  std::string many = R"({"type": "freehand", "points": [)";
  for (int i = 1; i <= 401; ++i) many += (i > 1 ? "," : "") + std::string("[") + std::to_string(i * 0.2) + ", 0]";
  auto level = parse(many + "]}");
  ASSERT_FALSE(level.ok());
  EXPECT_NE(level.error().find("401 points, more than the 400"), std::string::npos) << level.error();
}

// A single level point at 160 m is a stretch in order by itself; it is the sum of the features
// against the length that fails.
TEST(Freehand, TheFeaturesMustStillFitTheLevel) {
  auto level = parse(R"({"type": "freehand", "points": [[160, 0]]})");
  ASSERT_FALSE(level.ok());
  EXPECT_NE(level.error().find("the features take 160 m of road, more than \"length\" (150 m)"), std::string::npos)
      << level.error();
}

TEST(Start, TheVehicleStartsWhereTheLevelSays) {
  auto level = parse(R"({"type": "climb", "length": 20, "height": 4}, {"type": "flat", "length": 60})",
                     R"(, "start": 30, "flag": 90)");
  ASSERT_TRUE(level.ok()) << level.error();
  // The climb ends at 20 m, 4 m up, and the flat carries that height past 30 m. The vehicle is
  // placed 0.1 m above the road, hence 4.1.
  auto made = levelgen::generateFromDescription(*level, kNoFrame, "mylv1");
  ASSERT_TRUE(made.ok()) << made.error();
  // Without this flag the test would pass on a scene that has no SpawnPoint at all.
  bool found = false;
  for (const auto& o : made->scene["objects"])
    if (o["name"] == "SpawnPoint") {
      found = true;
      EXPECT_EQ(o["position"], levelgen::xy(30, 4.1)) << "on the road at 30 m, on top of the climb";
    }
  EXPECT_TRUE(found);
}

TEST(Start, MustStandOnTheRoadBeforeTheFlag) {
  // With the flag at 90 the last start allowed is 80, so 85 is refused while parsing.
  auto late = parse(R"({"type": "flat", "length": 60})", R"(, "start": 85, "flag": 90)");
  ASSERT_FALSE(late.ok());
  EXPECT_NE(late.error().find("\"start\" (85) must be at least 10 m before the flag at 90"), std::string::npos)
      << late.error();
  // The pit runs from 10 m to 18 m. Parsing lets a start at 14 through; the error comes when the
  // level is generated.
  auto overPit = parse(R"({"type": "flat", "length": 10}, {"type": "gap", "width": 8})", R"(, "start": 14)");
  ASSERT_TRUE(overPit.ok()) << overPit.error();
  auto made = levelgen::generateFromDescription(*overPit, kNoFrame, "mylv1");
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("\"start\" (14) is over the pit of features[1]"), std::string::npos) << made.error();
}

// The kind of level follows from its name: killer is accepted for mymap3 and refused for mylv3. A
// mode that is no mode at all gets its own message, listing the choices.
TEST(Mode, MustAgreeWithTheLevelsName) {
  EXPECT_TRUE(parse(R"({"type": "flat", "length": 20})", R"(, "mode": "killer")", "mymap3").ok());
  auto wrong = parse(R"({"type": "flat", "length": 20})", R"(, "mode": "killer")", "mylv3");
  ASSERT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error().find("\"mode\" is killer, but mylv3 is a survival level"), std::string::npos)
      << wrong.error();
  auto unknown = parse(R"({"type": "flat", "length": 20})", R"(, "mode": "racing")");
  ASSERT_FALSE(unknown.ok());
  EXPECT_NE(unknown.error().find("\"mode\" must be one of survival, killer, bonus, got \"racing\""), std::string::npos)
      << unknown.error();
}
