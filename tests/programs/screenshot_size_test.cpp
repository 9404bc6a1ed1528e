// The real program's screenshots take the size `--size` asks for, whether written at the end of the run
// (`--screenshot`) or by the automation driver's `screenshot` command in the middle of a script.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/scratch_folder.hpp"

namespace fs = std::filesystem;

namespace {

int run(const std::string& arguments) {
  const std::string command =
      std::string("timeout -s KILL 60 ") + STICKDRIVE_BINARY + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Width and height from a PNG's header chunk; {0, 0} when the file is no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {0, 0};
  const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(signature.begin(), signature.end(), head.begin()) || std::string(&head[12], &head[16]) != "IHDR")
    return {0, 0};
  auto word = [&](int at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  return {word(16), word(20)};
}

TEST(ScreenshotSize, TheDriversScreenshotTakesTheSizeOfTheOptionAsTheEndShotDoes) {
  ScratchFolder scratch{"shot-size"};
  const fs::path script =
      scratch.write("shots.txt", "frames 2\nscreenshot " + (scratch / "driver.png").string() + "\n");
  const std::string common = "--headless --data-dir " + (scratch / "data").string() + " --scene menu";
  ASSERT_EQ(
      run(common + " --size 320x200 --script " + script.string() + " --screenshot " + (scratch / "end.png").string()),
      0);
  EXPECT_EQ(pngSize(scratch / "driver.png"), std::make_pair(320u, 200u));
  EXPECT_EQ(pngSize(scratch / "end.png"), std::make_pair(320u, 200u));

  // Without the option both keep the default size.
  ASSERT_EQ(run(common + " --script " + script.string()), 0);
  EXPECT_EQ(pngSize(scratch / "driver.png"), std::make_pair(1280u, 720u));
}

}  // namespace
