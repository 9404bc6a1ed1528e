#include "platform/runtime/log_file.hpp"

#include <system_error>

namespace engine {

LogFile::LogFile(std::filesystem::path file, std::uintmax_t limit) : file_(std::move(file)), limit_(limit) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  size_ = ec ? 0 : size;
  rotateIfFull();
  if (!out_.is_open()) out_.open(file_, std::ios::app);
}

void LogFile::write(std::string_view line) {
  out_ << line << '\n' << std::flush;
  size_ += line.size() + 1;
  rotateIfFull();
}

void LogFile::rotateIfFull() {
  if (size_ < limit_) return;
  out_.close();
  std::error_code ec;
  std::filesystem::rename(file_, file_.string() + ".1", ec);
  // A log that cannot be renamed is started again rather than grown without end.
  out_.open(file_, ec ? std::ios::trunc : std::ios::app);
  size_ = 0;
}

}  // namespace engine
