/*
 * Writes a file through a temporary neighbour that is renamed over the target, and reads one back
 * within a size limit. The order in writeWholeFile matters: write, sync, close, rename, then sync
 * the folder. A failure up to the rename leaves the target as it was.
 */
#include "platform/core/whole_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

std::string failure(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Writes everything, across short writes and interrupted calls.
bool writeAll(int fd, std::string_view bytes) {
  // One call may take only a part: if 4 of 10 bytes are accepted, the next turn offers the other
  // 6.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Result<void> writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path temporary = file.string() + ".saving";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(failure("cannot write", temporary));
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // Taken before close(), which may overwrite errno.
  const std::string problem = written ? "" : failure("cannot write", temporary);
  // close() stands first in the test so that the descriptor is released even after a failed write.
  if (::close(fd) != 0 || !written) {
    std::filesystem::remove(temporary, ec);
    return fail(problem.empty() ? failure("cannot write", temporary) : problem);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    // Built before the removal below, which can change errno.
    const std::string why = failure("cannot replace", file);
    std::filesystem::remove(temporary, ec);
    return fail(why);
  }
  // The rename itself is only lasting once the folder's entry is on the disk.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return {};
}

Result<std::string> readWholeFile(const std::filesystem::path& file, std::size_t most) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return fail(file.string() + (std::filesystem::exists(file, ec) ? ": not a file" : ": it does not exist"));
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail(file.string() + ": cannot be read: " + ec.message());
  // Checked before the buffer is allocated; a file of exactly `most` bytes is accepted.
  if (size > most)
    return fail(file.string() + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(most) +
                " it may hold");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(file.string() + ": cannot be read");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since its size was taken yields fewer bytes, and the zero padding is cut
  // off. Reaching the end early sets no bad bit, so this counts as a shorter result.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return fail(file.string() + ": cannot be read");
  return bytes;
}

}  // namespace engine
