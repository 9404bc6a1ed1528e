/*
 * Creates the folder through the engine's TempFolder and reports a folder or file that cannot be
 * made as a failure of the current test.
 */
#include "tests/support/scratch_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// Label "game" in test Suite.Name gives "game-Suite.Name"; GoogleTest has no current test outside
// a running one, hence the fallback name.
engine::TempFolder makeFor(std::string_view label) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
  auto made = engine::TempFolder::make(std::string(label) + "-" + testName);
  if (!made) {
    // Nothing a test does means anything without its folder.
    ADD_FAILURE() << made.error();
    std::abort();
  }
  return std::move(made).value();
}
}  // namespace

ScratchFolder::ScratchFolder(std::string_view label) : folder_(makeFor(label)) {}

fs::path ScratchFolder::write(const fs::path& relative, std::string_view text) const {
  const fs::path file = folder_ / relative;
  fs::create_directories(file.parent_path());
  // Binary mode keeps line ends as given on every platform.
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Catches a failed open as well, since writing to an unopened stream sets its fail state.
  if (!out) ADD_FAILURE() << "cannot write " << file;
  return file;
}
