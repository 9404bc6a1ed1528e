/*
 * Gives each ScratchFolder object a directory of its own and clears it away in the destructor. The
 * constructor throws if the directory can't be made; the destructor works through error codes, so
 * a failed clean-up stays silent.
 */
#include "tests/support/scratch_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace fs = std::filesystem;

std::string safeFileName(std::string_view text) {
  std::string safe(text);
  // Works byte by byte, so a UTF-8 character of three bytes becomes three underscores.
  for (char& c : safe) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return safe;
}

ScratchFolder::ScratchFolder(std::string_view label) {
  static std::atomic<int> counter{0};
  // Null when no test is running, for example in a suite's shared set-up.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
  // Only the last path part is made safe, so the temporary folder's own slashes survive. A first
  // folder labelled "game" in process 4321 becomes stickdrive-game-4321-0-Suite.Name.
  path_ =
      fs::temp_directory_path() / safeFileName("stickdrive-" + std::string(label) + "-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++) + "-" + testName);
  std::error_code ignored;
  fs::remove_all(path_, ignored);  // left by a crashed run of a process with the same number
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // Tests take permissions away to make writes fail; give them back so everything can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Comes before the increment that enters a folder, so a closed one can be opened in time.
    // Symlinks are skipped because the change would land on their target, such as linked game
    // content.
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

fs::path ScratchFolder::write(const fs::path& relative, std::string_view text) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) ADD_FAILURE() << "cannot write " << file;
  return file;
}
