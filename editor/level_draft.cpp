/*
 * Keeps whole copies of the level in a list, with `at_` marking the current one; undo and redo
 * only move that mark. The editing methods all go through change(), which edits a copy, drops it
 * if its text is the same, and otherwise stores it as a new step or, inside a gesture, over the
 * gesture's own step. problems() puts the current level through the writer, the parser and the
 * generator to collect what they refuse.
 */
#include "editor/level_draft.hpp"

#include <algorithm>

#include "levelgen/level_writer.hpp"
#include "levelgen/scene_builder.hpp"

namespace editor {

using levelgen::LevelDescription;

// modeGiven is set before the text is taken, as change() sets it too; the saved text and later
// texts then differ only by real edits, and a fresh draft is not modified.
LevelDraft::LevelDraft(LevelDescription level) {
  level.modeGiven = true;
  history_.push_back(std::move(level));
  savedText_ = text();
}

std::string LevelDraft::text() const {
  return levelgen::levelText(level());
}

// The edit runs on a copy, so it may use references into level(). Once a change is stored,
// references taken from level() before it may dangle.
bool LevelDraft::change(const std::function<void(LevelDescription&)>& edit) {
  LevelDescription next = level();
  edit(next);
  next.name = level().name;  // the name says the mode, which a level keeps
  next.modeGiven = true;
  if (levelgen::levelText(next) == text()) return false;
  history_.resize(at_ + 1);  // a change after undo forgets what was undone
  // The first change of a gesture adds a step and later ones overwrite it, so undo goes back to
  // the level as it was before the gesture.
  if (gesture_ && gestureStepped_) {
    history_[at_] = std::move(next);
    return true;
  }
  history_.push_back(std::move(next));
  ++at_;
  if (gesture_) gestureStepped_ = true;
  // 500 steps back need 501 descriptions. At 502 the oldest goes, and `at_` drops from 501 to 500
  // to stay on the same level.
  if (history_.size() > kHistorySteps + 1) {
    history_.erase(history_.begin());
    --at_;
  }
  return true;
}

void LevelDraft::beginGesture() {
  gesture_ = true;
  gestureStepped_ = false;
}

void LevelDraft::endGesture() {
  gesture_ = false;
  gestureStepped_ = false;
}

// Ends an open gesture first; otherwise its next change would overwrite the description undo has
// just returned to.
bool LevelDraft::undo() {
  if (!canUndo()) return false;
  endGesture();
  --at_;
  return true;
}

bool LevelDraft::redo() {
  if (!canRedo()) return false;
  endGesture();
  ++at_;
  return true;
}

void LevelDraft::insertFeature(std::size_t at, const levelgen::Feature& feature) {
  change([&](LevelDescription& l) {
    l.features.insert(l.features.begin() + static_cast<std::ptrdiff_t>(std::min(at, l.features.size())), feature);
  });
}

void LevelDraft::removeFeature(std::size_t at) {
  change([&](LevelDescription& l) {
    if (at < l.features.size()) l.features.erase(l.features.begin() + static_cast<std::ptrdiff_t>(at));
  });
}

// `to` counts in the list without the moved feature: with A B C D, from 0 to 2 leaves B C D and
// then gives B C A D. The copy is needed because erase destroys the original.
void LevelDraft::moveFeature(std::size_t from, std::size_t to) {
  change([&](LevelDescription& l) {
    if (from >= l.features.size()) return;
    const levelgen::Feature f = l.features[from];
    l.features.erase(l.features.begin() + static_cast<std::ptrdiff_t>(from));
    l.features.insert(l.features.begin() + static_cast<std::ptrdiff_t>(std::min(to, l.features.size())), f);
  });
}

void LevelDraft::setFeature(std::size_t at, const levelgen::Feature& feature) {
  change([&](LevelDescription& l) {
    if (at < l.features.size()) l.features[at] = feature;
  });
}

void LevelDraft::addObstacle(const levelgen::Obstacle& obstacle) {
  change([&](LevelDescription& l) { l.obstacles.push_back(obstacle); });
}

void LevelDraft::setObstacle(std::size_t at, const levelgen::Obstacle& obstacle) {
  change([&](LevelDescription& l) {
    if (at < l.obstacles.size()) l.obstacles[at] = obstacle;
  });
}

void LevelDraft::addArenaItem(const levelgen::ArenaItem& item) {
  change([&](LevelDescription& l) { l.arena.push_back(item); });
}

void LevelDraft::setArenaItem(std::size_t at, const levelgen::ArenaItem& item) {
  change([&](LevelDescription& l) {
    if (at < l.arena.size()) l.arena[at] = item;
  });
}

void LevelDraft::addDecoration(const levelgen::Decoration& decoration) {
  change([&](LevelDescription& l) { l.decorations.push_back(decoration); });
}

void LevelDraft::removeItem(const LevelItem& item) {
  change([&](LevelDescription& l) {
    const auto index = static_cast<std::size_t>(item.index);
    auto erase = [&](auto& list) {
      if (item.index >= 0 && index < list.size()) list.erase(list.begin() + item.index);
    };
    switch (item.kind) {
      case ItemKind::Feature:
        erase(l.features);
        break;
      case ItemKind::Obstacle:
        erase(l.obstacles);
        break;
      case ItemKind::Decoration:
        erase(l.decorations);
        break;
      case ItemKind::Arena:
        erase(l.arena);
        break;
      default:
        break;
    }
  });
}

void LevelDraft::setFlag(double x) {
  change([&](LevelDescription& l) { l.flag = x; });
}

void LevelDraft::setStart(double x) {
  change([&](LevelDescription& l) { l.start = x; });
}

void LevelDraft::setTitle(const std::string& title) {
  change([&](LevelDescription& l) { l.title = title; });
}

void LevelDraft::setLength(double length) {
  change([&](LevelDescription& l) { l.length = length; });
}

std::vector<Problem> LevelDraft::problems() const {
  // The text as it would be saved, read back as any level file is: what a file would be refused
  // for, this level is refused for too.
  const std::string& name = level().name;
  const std::string prefix = name + ": ";
  // The name is passed as the place of the error, so messages can start with it; it is cut off
  // where it does.
  auto strip = [&](std::vector<Problem> list) {
    for (Problem& p : list)
      if (p.message.rfind(prefix, 0) == 0) p.message.erase(0, prefix.size());
    return list;
  };
  auto parsed = levelgen::parseLevel(nlohmann::json::parse(levelgen::describeLevel(level()).dump()), name, name);
  if (!parsed) return strip(problemsOf(parsed.error()));
  static const levelgen::Json kNoFrame = {{"objects", levelgen::Json::array()}};
  auto made = levelgen::generateFromDescription(std::move(parsed).value(), kNoFrame, name);
  if (!made) return strip(problemsOf(made.error()));
  return {};
}

// The two features add up to 60 of the road's 120, and the flag stands at 90. The start keeps its
// default.
LevelDescription newLevel(const std::string& sceneName, const std::string& title) {
  LevelDescription l;
  l.name = sceneName;
  l.title = title;
  l.modeGiven = true;
  l.length = 120;
  levelgen::Feature flat;
  flat.type = levelgen::FeatureType::Flat;
  flat.length = 20;
  levelgen::Feature hills;
  hills.type = levelgen::FeatureType::Hills;
  hills.length = 40;
  hills.height = 1;
  hills.wavelength = 14;
  l.features = {flat, hills};
  l.flag = 90;
  return l;
}

}  // namespace editor
