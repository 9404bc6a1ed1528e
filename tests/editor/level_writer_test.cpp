// A description written back as a file reads as the same level: every shipped level makes the same
// scene from its rewritten text, and writing is stable.
#include "levelgen/level_writer.hpp"

#include <gtest/gtest.h>

#include "levelgen/scene_builder.hpp"
#include "tests/support/content_folder.hpp"

namespace fs = std::filesystem;

TEST(LevelWriter, EveryShippedLevelReadsBackAsTheSameSceneFromItsRewrittenText) {
  const fs::path content = ContentFolder::gameContent();
  const auto files = levelgen::allLevelFiles(content);
  // Pins the number of shipped levels, so an empty or half-read folder can't pass by looping over
  // too little. Adding a level means changing this number.
  ASSERT_EQ(files.size(), 60u);
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    auto made = levelgen::generateLevel(content, name);
    ASSERT_TRUE(made.ok()) << made.error();
    const std::string text = levelgen::levelText(made->description);
    // The original name is passed again because a level's mode can come from its name as well as
    // from its text.
    auto again = levelgen::parseLevel(nlohmann::json::parse(text), name, name + " rewritten");
    ASSERT_TRUE(again.ok()) << again.error() << "\n" << text;
    EXPECT_EQ(levelgen::levelText(*again), text) << name << ": writing what was read gives the same text";
    auto frame = levelgen::loadFrame(content, levelgen::levelModeOf(name));
    ASSERT_TRUE(frame.ok());
    // The description is moved from here, so the text comparison above has to come first.
    auto rebuilt = levelgen::generateFromDescription(std::move(again).value(), *frame, name);
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error();
    EXPECT_EQ(rebuilt->scene.dump(), made->scene.dump()) << name << ": the same scene";
  }
}

// The name "map2" already makes this a killer level, yet no "mode" is written until modeGiven is
// set. The writer thus keeps apart a mode the file stated and one taken from the name.
TEST(LevelWriter, WritesTheModeAndStartOnlyWhenTheLevelHasThem) {
  auto level = levelgen::parseLevel(
      nlohmann::json::parse(R"({"length": 80, "features": [{"type": "flat", "length": 20}]})"), "map2", "map2.json");
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_EQ(levelgen::describeLevel(*level).count("mode"), 0u);
  EXPECT_EQ(levelgen::describeLevel(*level).count("start"), 0u);
  level->modeGiven = true;
  level->start = 4.5;
  const auto j = levelgen::describeLevel(*level);
  EXPECT_EQ(j["mode"], "killer");
  EXPECT_EQ(j["start"], 4.5);
  // Compares the dumped text because 80 and 80.0 would be equal as JSON numbers.
  EXPECT_EQ(j["length"].dump(), "80") << "whole numbers without a point";
}
