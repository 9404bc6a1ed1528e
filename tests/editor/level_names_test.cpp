// Level scene names: the shipped levels' and the player's own, and the mode each says.
#include <gtest/gtest.h>

#include "levelgen/level_description.hpp"

using levelgen::LevelMode;

// A name is a level when an optional "my" is followed by "lv", "map" or "race" and then a number:
// "mymap20" reads as own, Killer, 20. The refused rows cover a missing number, a letter after it,
// eight digits, and one prefix inside another.
TEST(LevelNames, ReadTheModeTheOwnerAndTheNumber) {
  struct Case {
    const char* scene;
    bool level;
    LevelMode mode;
    bool own;
    int number;
  };
  const Case cases[] = {
      {"lv7", true, LevelMode::Survival, false, 7},      {"map12", true, LevelMode::Killer, false, 12},
      {"race3", true, LevelMode::Bonus, false, 3},       {"mylv1", true, LevelMode::Survival, true, 1},
      {"mymap20", true, LevelMode::Killer, true, 20},    {"myrace4", true, LevelMode::Bonus, true, 4},
      {"menu", false, LevelMode::Survival, false, 0},    {"lv", false, LevelMode::Survival, false, 0},
      {"mylv", false, LevelMode::Survival, false, 0},    {"lv7b", false, LevelMode::Survival, false, 0},
      {"my", false, LevelMode::Survival, false, 0},      {"lv12345678", false, LevelMode::Survival, false, 0},
      {"carshop", false, LevelMode::Survival, false, 0}, {"maplv1", false, LevelMode::Survival, false, 0}};
  for (const Case& c : cases) {
    const auto name = levelgen::parseLevelName(c.scene);
    // This has to be an ASSERT: the checks below dereference name, which is empty for a refused
    // scene.
    ASSERT_EQ(name.has_value(), c.level) << c.scene;
    if (!c.level) continue;
    EXPECT_EQ(name->mode, c.mode) << c.scene;
    EXPECT_EQ(name->own, c.own) << c.scene;
    EXPECT_EQ(name->number, c.number) << c.scene;
    // Writing the parsed name back must give the scene it came from, so parsing loses nothing.
    EXPECT_EQ(levelgen::levelSceneName(*name), c.scene);
    EXPECT_EQ(levelgen::levelModeOf(c.scene), c.mode) << c.scene;
  }
}
