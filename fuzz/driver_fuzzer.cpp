// Command lines into the automation driver of a whole headless game, as `--script` reads them. Each
// input runs in a fresh game on a fresh store. Inputs that would only take long for a good reason
// (hours of frames), or write files where they say (`screenshot`), are left out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_scratch.hpp"
#include "game/headless_game.hpp"
#include "platform/automation/driver.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double kMostFrames = 300;

std::string_view firstWords(std::string_view line, std::string_view& second) {
  auto skip = [](std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  };
  auto word = [](std::string_view& s) {
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != '\r') ++end;
    std::string_view w = s.substr(0, end);
    s.remove_prefix(end);
    return w;
  };
  skip(line);
  std::string_view first = word(line);
  skip(line);
  second = word(line);
  return first;
}

// Whether the script only asks for what a fuzz run can do in moments, in its own folder.
bool quickAndContained(std::string_view script) {
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    std::string_view second;
    const std::string_view command = firstWords(line, second);
    if (command == "screenshot") return false;
    if (command == "frames" || command == "wait") {
      const double n = std::strtod(std::string(second).c_str(), nullptr);
      if (!(std::fabs(n) <= (command == "frames" ? kMostFrames : kMostFrames / 60))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!quickAndContained(script)) return -1;
  const fs::path data_dir = fuzz::scratch("driver") / "data";
  std::error_code ec;
  fs::remove_all(data_dir, ec);
  std::ostringstream out;
  engine::EventStream events(out);
  HeadlessGameSettings settings;
  settings.contentDir = fuzz::shippedContent();
  settings.dataDir = data_dir;
  settings.host = engine::makeDriverHostTransport(events);
  auto game = HeadlessGame::start(std::move(settings));
  if (!game) std::abort();
  std::istringstream in(script);
  engine::Driver driver(game->runtime(), events);
  driver.run(in, false);
  return 0;
}
