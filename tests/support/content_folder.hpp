#pragma once
// A content folder of a test's own, in a scratch folder: scenes/ and resources/ to write into, and
// any part of the game's real content brought in by link (cheap, read-only use) or by copy (for a
// test that changes it).
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/scratch_folder.hpp"

class ContentFolder {
 public:
  explicit ContentFolder(std::string_view label = "content");

  const std::filesystem::path& root() const { return folder_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return root() / relative; }

  // scenes/NAME.json, resources/PATH.json, or any file of the folder.
  void scene(const std::string& name, std::string_view json) const;
  void resource(const std::string& path, std::string_view json) const;
  void write(const std::filesystem::path& relative, std::string_view text) const { folder_.write(relative, text); }

  // The game's own content/RELATIVE (a file or a folder; empty for the whole content) at the same
  // place here.
  void linkFromGame(const std::filesystem::path& relative) const;
  void copyFromGame(const std::filesystem::path& relative) const;

  // The game's own content folder, as shipped in the source tree.
  static std::filesystem::path gameContent();

 private:
  ScratchFolder folder_;
};
