/*
 * Builds a content tree in a scratch folder, filled with a test's own JSON or with pieces of the
 * game's content. The JSON writers go through the scratch folder, while linking and copying work
 * on paths under root() and report a failure without ending the test.
 */
#include "tests/support/content_folder.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

ContentFolder::ContentFolder(std::string_view label) : folder_(label) {
  fs::create_directories(root() / "scenes");
  fs::create_directories(root() / "resources");
}

void ContentFolder::scene(const std::string& name, std::string_view json) const {
  folder_.write(fs::path("scenes") / (name + ".json"), json);
}

void ContentFolder::resource(const std::string& path, std::string_view json) const {
  folder_.write(fs::path("resources") / (path + ".json"), json);
}

void ContentFolder::linkFromGame(const fs::path& relative) const {
  const fs::path there = root() / relative;
  std::error_code ec;
  fs::create_directories(there.parent_path(), ec);
  // A symlink can't be created over an existing entry, such as the scenes folder the constructor
  // made. If the entry is itself a link, only the link goes, not what it points to.
  fs::remove_all(there, ec);
  fs::create_symlink(gameContent() / relative, there, ec);
  if (ec) ADD_FAILURE() << "cannot link " << there << " to the game's " << relative << ": " << ec.message();
}

void ContentFolder::copyFromGame(const fs::path& relative) const {
  const fs::path there = root() / relative;
  std::error_code ec;
  fs::create_directories(there.parent_path(), ec);
  fs::copy(gameContent() / relative, there, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) ADD_FAILURE() << "cannot copy the game's " << relative << " to " << there << ": " << ec.message();
}

fs::path ContentFolder::gameContent() {
  return STICKDRIVE_CONTENT_DIR;
}
