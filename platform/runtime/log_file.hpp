#pragma once
// The game's log in the data folder (stickdrive.log). It is kept for looking back at what happened,
// not for ever: past kLimitBytes it is renamed stickdrive.log.1 (replacing the one before) and a
// fresh one begins, at start or while the game runs, so the two never hold more than twice the limit.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace engine {

class LogFile {
 public:
  static constexpr std::uintmax_t kLimitBytes = 1 << 20;

  explicit LogFile(std::filesystem::path file, std::uintmax_t limit = kLimitBytes);
  bool ok() const { return out_.good(); }
  void write(std::string_view line);

 private:
  void rotateIfFull();
  std::filesystem::path file_;
  std::uintmax_t limit_;
  std::uintmax_t size_ = 0;
  std::ofstream out_;
};

}  // namespace engine
