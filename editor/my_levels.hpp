#pragma once
// The levels a player has made, one description file each in the data folder's "mylevels/"
// ("mylv1.json", "mymap2.json", "myrace1.json": the file's name is the level's scene name, which says
// its mode). Files are written whole or not at all, so a crash while saving keeps the previous
// version. A file brought in from outside, or a pasted share code, is read like any level file, with
// the generator's rules and limits, and becomes a new level of this player's.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "levelgen/level_description.hpp"
#include "platform/core/result.hpp"

namespace editor {

inline constexpr const char* kMyLevelsFolder = "mylevels";
// No level a player makes comes near this; a larger file is refused unread.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;

// Reads a level file's text as the level `name` (whose prefix gives the mode the text must say).
// Refused, with the reason: text that is not JSON, nests deeper than any level, breaks a rule of
// the generator or puts something where the road cannot carry it.
engine::Result<levelgen::LevelDescription> readLevelText(std::string_view text, const std::string& name,
                                                         const std::string& where);
// The mode a level file's text says it is for ("mode"), read before anything else.
engine::Result<levelgen::LevelMode> modeOfLevelText(std::string_view text);
// A level file's text or a share code read as a level named by `nameFor` from its mode: everything
// an import checks, nothing saved.
engine::Result<levelgen::LevelDescription> readImport(std::string_view fileTextOrCode,
                                                      const std::function<std::string(levelgen::LevelMode)>& nameFor);

class MyLevels {
 public:
  explicit MyLevels(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }

  struct Entry {
    std::string scene;  // "mylv3"
    std::string title;
    levelgen::LevelMode mode = levelgen::LevelMode::Survival;
    double length = 0;  // metres from the start to the flag
    std::string error;  // why the file cannot be played (it stays on disk, untouched)
  };
  // Every level of the folder, survival levels first, each mode by number.
  std::vector<Entry> list() const;

  std::filesystem::path fileOf(const std::string& scene) const { return folder_ / (scene + ".json"); }
  bool isOwnScene(const std::string& scene) const;
  engine::Result<levelgen::LevelDescription> load(const std::string& scene) const;
  // Writes the level's file whole; a level the generator would refuse is not saved (the old file
  // stays).
  engine::Result<void> save(const levelgen::LevelDescription& level) const;
  engine::Result<void> remove(const std::string& scene) const;
  // The next free scene name of a mode ("mymap4" after mymap1..3).
  std::string freeName(levelgen::LevelMode mode) const;

  // A level file's text or a share code, saved as a new level; returns it (with its new name).
  engine::Result<levelgen::LevelDescription> importLevel(std::string_view fileTextOrCode) const;
  engine::Result<levelgen::LevelDescription> importFile(const std::filesystem::path& file) const;
  // What the player pasted: a share code, a level file's text, or the name of a level file (as a
  // file manager copies it, "file://" and all), saved as a new level.
  engine::Result<levelgen::LevelDescription> importPasted(std::string_view pasted) const;
  // Writes a level's file elsewhere (to hand to a friend).
  engine::Result<void> exportFile(const std::string& scene, const std::filesystem::path& to) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace editor
