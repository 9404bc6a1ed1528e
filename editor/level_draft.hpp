#pragma once
// The level the editor works on: its description, every change to it kept for undo and redo, and
// what is wrong with it as the generator sees it.
//
// A change is a function that edits the description; one call of change() is one step back for
// undo. A gesture (dragging a handle, drawing a stretch) makes many changes as the pointer moves and
// is still one step: begin it, change as often as wanted, end it. Undo and redo give back each
// earlier description exactly, so its text is the same byte for byte.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "editor/level_item.hpp"
#include "levelgen/level_description.hpp"

namespace editor {

class LevelDraft {
 public:
  // How many steps back undo reaches; older ones are forgotten.
  static constexpr std::size_t kHistorySteps = 500;

  explicit LevelDraft(levelgen::LevelDescription level);

  const levelgen::LevelDescription& level() const { return history_[at_]; }
  levelgen::LevelMode mode() const { return level().mode(); }
  // The description's file text.
  std::string text() const;

  // Applies one edit; true if it changed anything (an edit that changes nothing is no step).
  bool change(const std::function<void(levelgen::LevelDescription&)>& edit);
  void beginGesture();
  void endGesture();
  bool inGesture() const { return gesture_; }

  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < history_.size(); }
  bool undo();
  bool redo();
  // Changes since the last save (markSaved).
  bool modified() const { return savedText_ != text(); }
  void markSaved() { savedText_ = text(); }

  // The usual edits, each one step.
  void insertFeature(std::size_t at, const levelgen::Feature& feature);
  void removeFeature(std::size_t at);
  // Moves the feature at `from` so that it ends up at `to`; the others keep their order.
  void moveFeature(std::size_t from, std::size_t to);
  void setFeature(std::size_t at, const levelgen::Feature& feature);
  void addObstacle(const levelgen::Obstacle& obstacle);
  void setObstacle(std::size_t at, const levelgen::Obstacle& obstacle);
  void addArenaItem(const levelgen::ArenaItem& item);
  void setArenaItem(std::size_t at, const levelgen::ArenaItem& item);
  void addDecoration(const levelgen::Decoration& decoration);
  // Removes an obstacle, arena item or decoration (features: removeFeature).
  void removeItem(const LevelItem& item);
  void setFlag(double x);
  void setStart(double x);
  void setTitle(const std::string& title);
  void setLength(double length);

  // What the generator would refuse, each on its item (none: the level can be played and saved).
  std::vector<Problem> problems() const;

 private:
  std::vector<levelgen::LevelDescription> history_;
  std::size_t at_ = 0;
  bool gesture_ = false;
  bool gestureStepped_ = false;  // the open gesture has made its step already
  std::string savedText_;
};

// A new level of a mode as the editor starts it: a short road with a flag, ready to drive.
levelgen::LevelDescription newLevel(const std::string& sceneName, const std::string& title);

}  // namespace editor
