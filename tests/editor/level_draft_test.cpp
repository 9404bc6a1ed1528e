// The level being edited: every change one step of undo, a gesture one step however long, undo and
// redo over a long edit giving back each description byte for byte, and problems on their items.
#include "editor/level_draft.hpp"

#include <gtest/gtest.h>

#include <random>

using editor::ItemKind;
using editor::LevelDraft;
using editor::LevelItem;
using levelgen::Feature;
using levelgen::FeatureType;

namespace {

Feature feature(FeatureType type) {
  return levelgen::newFeature(type);
}

// One random edit of the kinds the editor makes.
void randomEdit(LevelDraft& draft, std::mt19937& random) {
  const auto& level = draft.level();
  const std::size_t n = level.features.size();
  // Gives an index from 0 to size - 1. A size of 0 would wrap around to a huge upper bound, so
  // every caller checks for an empty list first or passes n + 1.
  auto pick = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
  // Two of the nine cases insert a feature and one removes, so the level tends to grow and the
  // other edits have something to work on.
  switch (random() % 9) {
    case 0:
    case 1:
      // n + 1 places, because a feature may also go in after the last one.
      draft.insertFeature(pick(n + 1), feature(static_cast<FeatureType>(random() % 10)));
      break;
    case 2:
      if (n) draft.removeFeature(pick(n));
      break;
    case 3:
      if (n > 1) draft.moveFeature(pick(n), pick(n));
      break;
    case 4:
      if (n) {
        // A copy, changed and then written to a place picked anew. It often lands on another
        // feature, which then changes its type as well as its size.
        Feature f = level.features[pick(n)];
        f.height = 0.5 + (random() % 20) / 10.0;
        f.length = 4 + random() % 30;
        draft.setFeature(pick(n), f);
      }
      break;
    case 5: {
      draft.addObstacle(levelgen::newObstacle(static_cast<levelgen::ObstacleType>(random() % 6), 5 + random() % 80));
      break;
    }
    case 6:
      draft.setFlag(20 + random() % 90);
      break;
    case 7:
      draft.setTitle("第" + std::to_string(random() % 100) + "关");
      break;
    case 8:
      if (!level.obstacles.empty())
        draft.removeItem({ItemKind::Obstacle, static_cast<int>(pick(level.obstacles.size()))});
      break;
  }
}

}  // namespace

// Keeps the text after each change that took effect, then walks the whole history back and forth
// against that list. The seed is fixed, so a failure can be run again.
TEST(LevelDraft, UndoAndRedoOverALongEditGiveBackEveryDescriptionByteForByte) {
  LevelDraft draft(editor::newLevel("mymap1", "长路"));
  std::mt19937 random(25);
  std::vector<std::string> texts = {draft.text()};
  for (int i = 0; i < 400; ++i) {
    randomEdit(draft, random);
    // An edit may change nothing, such as removing from an empty list, and then makes no step of
    // undo. Recording it would put the list out of line with the history.
    if (draft.text() != texts.back()) texts.push_back(draft.text());
  }
  ASSERT_GT(texts.size(), 300u) << "most edits change the level";
  // One text more than there are steps, for the level before the first edit. Beyond that the
  // oldest steps would be gone and the undo below could not reach `texts[0]`.
  ASSERT_LE(texts.size(), LevelDraft::kHistorySteps + 1);
  // Counts down without taking an unsigned index below zero: with three texts the body sees 1,
  // then 0. The last text is skipped because the draft already stands there.
  for (std::size_t i = texts.size() - 1; i-- > 0;) {
    ASSERT_TRUE(draft.undo());
    ASSERT_EQ(draft.text(), texts[i]) << "undo to step " << i;
  }
  EXPECT_FALSE(draft.canUndo());
  for (std::size_t i = 1; i < texts.size(); ++i) {
    ASSERT_TRUE(draft.redo());
    ASSERT_EQ(draft.text(), texts[i]) << "redo to step " << i;
  }
  // A redo with nothing left to redo answers false.
  EXPECT_FALSE(draft.redo());
}

TEST(LevelDraft, AGestureIsOneStepAndAChangeAfterUndoForgetsWhatWasUndone) {
  LevelDraft draft(editor::newLevel("mylv1", "坡"));
  const std::string start = draft.text();
  EXPECT_FALSE(draft.change([](auto&) {})) << "a change that changes nothing is no step";
  EXPECT_FALSE(draft.canUndo());
  draft.beginGesture();
  for (int i = 1; i <= 30; ++i) {
    // A copy each time, so the draft changes through `setFeature` alone and each move passes
    // through the history.
    Feature hills = draft.level().features[1];
    hills.height = 1 + i * 0.1;
    draft.setFeature(1, hills);
  }
  draft.endGesture();
  // The last of the thirty moves stands: 1 + 30 * 0.1 = 4.
  EXPECT_DOUBLE_EQ(draft.level().features[1].height, 4);
  ASSERT_TRUE(draft.undo());
  EXPECT_EQ(draft.text(), start) << "thirty moves of a handle, one undo";
  EXPECT_FALSE(draft.canUndo());
  // Redo brings the whole drag back, and undoing it again leaves a step waiting for the new change
  // to forget.
  ASSERT_TRUE(draft.redo());
  ASSERT_TRUE(draft.undo());
  draft.setFlag(70);
  EXPECT_FALSE(draft.canRedo()) << "the drag was undone and a new change made";
  EXPECT_EQ(draft.level().name, "mylv1");
}

TEST(LevelDraft, HistoryKeepsItsNewestSteps) {
  LevelDraft draft(editor::newLevel("mylv1", "旗"));
  // Values next to each other differ (20, 21.1, 20.2, 21.3), so each call is a step of its own and
  // the history is overfilled by 50.
  for (std::size_t i = 0; i < LevelDraft::kHistorySteps + 50; ++i)
    draft.setFlag(20 + static_cast<double>(i % 2) + i * 0.1);
  std::size_t undone = 0;
  while (draft.undo()) ++undone;
  EXPECT_EQ(undone, LevelDraft::kHistorySteps);
}

TEST(LevelDraft, ReordersFeatures) {
  LevelDraft draft(editor::newLevel("mylv1", "序"));
  draft.insertFeature(2, feature(FeatureType::Ramp));
  ASSERT_EQ(draft.level().features.size(), 3u);
  // The second index is the place the feature has after the move. Ramp goes from last to first
  // here, and moving 0 to 2 makes it last again, with nothing to adjust for its own removal.
  draft.moveFeature(2, 0);
  EXPECT_EQ(draft.level().features[0].type, FeatureType::Ramp);
  EXPECT_EQ(draft.level().features[1].type, FeatureType::Flat);
  EXPECT_EQ(draft.level().features[2].type, FeatureType::Hills);
  draft.moveFeature(0, 2);
  EXPECT_EQ(draft.level().features[2].type, FeatureType::Ramp);
}

TEST(LevelDraft, ProblemsAreShownOnTheirItems) {
  LevelDraft draft(editor::newLevel("mymap1", "错"));
  // The streamed message is evaluated only when the check fails, so `front()` is not called on an
  // empty list.
  EXPECT_TRUE(draft.problems().empty()) << draft.problems().front().message;
  Feature gap = feature(FeatureType::Gap);
  gap.width = 8;
  draft.insertFeature(1, gap);  // from 20 m to 28 m
  // In the middle of the pit, a fault that stays unreported while the ramp below is wrong.
  draft.addObstacle(levelgen::newObstacle(levelgen::ObstacleType::Stone, 24));
  Feature ramp = feature(FeatureType::Ramp);
  ramp.height = 20;
  draft.insertFeature(3, ramp);
  auto problems = draft.problems();
  ASSERT_FALSE(problems.empty());
  // The stone is still over the pit, yet the ramp alone is named: its height is refused before
  // obstacles are held against the road.
  for (const auto& p : problems) EXPECT_EQ(p.item, (LevelItem{ItemKind::Feature, 3})) << p.message;
  EXPECT_EQ(problems[0].message, "features[3] (ramp): \"height\" must be from 0.2 to 12, got 20");
  // Takes out the ramp, the latest step, and the stone's problem comes to light.
  ASSERT_TRUE(draft.undo());
  problems = draft.problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].item, (LevelItem{ItemKind::Obstacle, 0}));
  EXPECT_NE(problems[0].message.find("stands over the pit of features[1]"), std::string::npos);
  // The stone has not moved, but the flag's problem now takes its place as the single one
  // reported.
  draft.setFlag(200);
  problems = draft.problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].item.kind, ItemKind::Flag) << problems[0].message;
}

TEST(LevelDraft, EveryNewThingTheEditorPlacesIsOneTheGeneratorTakes) {
  // Walks the types by number up to the one named here. A type declared after it would go untried
  // until the bound is moved; the same holds for the two loops below.
  for (int t = 0; t <= static_cast<int>(FeatureType::Freehand); ++t) {
    const auto type = static_cast<FeatureType>(t);
    // A new draft for each type, so no problem carries over. Hole is tried in a killer map, the
    // others in a survival level.
    LevelDraft draft(editor::newLevel(type == FeatureType::Hole ? "mymap1" : "mylv1", "新"));
    draft.insertFeature(1, levelgen::newFeature(type));
    EXPECT_TRUE(draft.problems().empty()) << levelgen::featureName(type) << ": " << draft.problems().front().message;
  }
  for (int t = 0; t <= static_cast<int>(levelgen::ObstacleType::Bulk); ++t) {
    LevelDraft draft(editor::newLevel("mylv1", "新"));
    draft.addObstacle(levelgen::newObstacle(static_cast<levelgen::ObstacleType>(t), 30));
    EXPECT_TRUE(draft.problems().empty()) << t << ": " << draft.problems().front().message;
  }
  for (int t = 0; t <= static_cast<int>(levelgen::ArenaItemType::Boxes); ++t) {
    LevelDraft draft(editor::newLevel("myrace1", "新"));
    draft.addArenaItem(levelgen::newArenaItem(static_cast<levelgen::ArenaItemType>(t), 40));
    EXPECT_TRUE(draft.problems().empty()) << t << ": " << draft.problems().front().message;
  }
  // The same sort of item that passes in a race is refused in a survival level, and with one
  // problem, not several.
  LevelDraft survival(editor::newLevel("mylv1", "新"));
  survival.addArenaItem(levelgen::newArenaItem(levelgen::ArenaItemType::Stickmen, 40));
  ASSERT_EQ(survival.problems().size(), 1u);
  EXPECT_NE(survival.problems()[0].message.find("belongs to killer maps and bonus races"), std::string::npos);
}
