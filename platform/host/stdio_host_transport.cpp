/*
 * Exchanges messages with a host, one per line, over an input descriptor and an output stream. A
 * reader thread polls the input together with a wake pipe, cuts the bytes into lines and queues
 * the accepted ones under a mutex. The main thread collects them in batches through takeIncoming,
 * which also logs the notes and drop counts the reader left. Sending bypasses the thread and stops
 * for good after the first write error. The destructor wakes and joins the reader before closing
 * the pipe.
 */
#include "platform/host/stdio_host_transport.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/host/utf8.hpp"

namespace engine {

namespace {

// Keeps a refused message on one log line. Existing backslashes are not doubled, so the result is
// for reading and cannot be turned back reliably.
std::string escapeLineBreaks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// Writes and flushes with SIGPIPE held back on this thread, so a host that stopped reading makes
// the write fail with EPIPE instead of killing the game. A SIGPIPE raised by this write is taken
// off the pending set again; one that was already pending is left alone. Returns 0 or the errno.
int writeLine(std::FILE* out, std::string_view text) {
  sigset_t pipeOnly, previous, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  // Must be read before the write, or an earlier SIGPIPE could not be told from one the write
  // raises.
  sigpending(&pending);
  bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);

  errno = 0;
  // The flush is part of the test because a buffered write may only fail when it reaches the
  // descriptor.
  bool ok = std::fwrite("host> ", 1, 6, out) == 6 && std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
            std::fputc('\n', out) != EOF && std::fflush(out) == 0;
  // errno was cleared above, so a value here comes from these calls; EIO stands in when none was
  // set, since 0 would mean success.
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (error == EPIPE && !wasPending) {
    // A zero timeout takes the signal without waiting for one. This has to precede restoring the
    // mask, which would otherwise let the signal be delivered.
    timespec none{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &none) == -1 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return error;
}

}  // namespace

StdioHostTransport::StdioHostTransport(int inputFd, std::FILE* output) : input_(inputFd), output_(output) {
  if (input_ < 0) {
    closed_ = true;
    return;
  }
  int wake[2];
  // Without the pipe the reader could not be woken to stop, so none is started. Sending still
  // works, and the note is logged by the next takeIncoming.
  if (pipe2(wake, O_CLOEXEC) != 0) {
    notes_.push_back(std::string("host: cannot read messages from the host: ") + std::strerror(errno));
    closed_ = true;
    return;
  }
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  // Started last, when the pipe is ready and the mutex and queue, declared after the thread, are
  // already constructed.
  reader_ = std::thread([this] { readLoop(); });
}

StdioHostTransport::~StdioHostTransport() {
  if (reader_.joinable()) {
    // The byte's value does not matter: readLoop waits without a timeout and returns once the pipe
    // is readable.
    char stop = 0;
    while (write(wakeWrite_, &stop, 1) == -1 && errno == EINTR) {
    }
    reader_.join();
  }
  // Closed only after the join, as the reader polls this descriptor until it ends.
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void StdioHostTransport::send(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    Log::line("host: refused to send a message with a line break in it: \"" + escapeLineBreaks(text) + "\"");
    return;
  }
  if (outputBroken_ || output_ == nullptr) return;
  if (int error = writeLine(output_, text); error != 0) {
    outputBroken_ = true;
    Log::line(std::string("host: cannot write to the host (") + std::strerror(error) +
              "); further messages are dropped");
  }
}

std::vector<std::string> StdioHostTransport::takeIncoming() {
  std::vector<std::string> lines, notes;
  {
    std::lock_guard guard(mutex_);
    // With 100 messages waiting, one call takes 64 and the next the other 36.
    const std::size_t n = std::min(incoming_.size(), kMaxPerFrame);
    lines.assign(std::make_move_iterator(incoming_.begin()), std::make_move_iterator(incoming_.begin() + n));
    incoming_.erase(incoming_.begin(), incoming_.begin() + n);
    notes.swap(notes_);
  }
  // Logged after the lock is released, so slow log output does not hold up the reader.
  for (const std::string& text : notes) Log::line(text);
  reportDrops();
  return lines;
}

void StdioHostTransport::reportDrops() {
  const auto now = std::chrono::steady_clock::now();
  // Returning before the counters are reset lets them add up until the next line is due. A default
  // time point means no line has been written yet.
  if (lastDropLine_ != std::chrono::steady_clock::time_point{} && now - lastDropLine_ < std::chrono::seconds(1)) return;
  std::size_t full, tooLong, notUtf8;
  {
    std::lock_guard guard(mutex_);
    full = std::exchange(droppedFull_, 0);
    tooLong = std::exchange(droppedLong_, 0);
    notUtf8 = std::exchange(droppedUtf8_, 0);
  }
  if (full + tooLong + notUtf8 == 0) return;
  std::string line = "host: dropped " + std::to_string(full + tooLong + notUtf8) + " line(s) from the host:";
  if (full) line += " " + std::to_string(full) + " beyond the " + std::to_string(kMaxQueued) + " waiting;";
  if (tooLong) line += " " + std::to_string(tooLong) + " over " + std::to_string(kMaxLineBytes) + " bytes;";
  if (notUtf8) line += " " + std::to_string(notUtf8) + " not valid UTF-8;";
  // Removes the semicolon after the last reason.
  line.pop_back();
  Log::line(line);
  lastDropLine_ = now;
}

bool StdioHostTransport::inputClosed() const {
  std::lock_guard guard(mutex_);
  return closed_;
}

void StdioHostTransport::note(std::string text) {
  std::lock_guard guard(mutex_);
  notes_.push_back(std::move(text));
}

void StdioHostTransport::readLoop() {
  char buffer[8192];
  for (;;) {
    pollfd watched[2] = {{input_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      note(std::string("host: stopped reading from the host: ") + std::strerror(errno));
      break;
    }
    // Tested before the input, so a host that keeps sending cannot delay shutdown.
    if (watched[1].revents != 0) return;  // shutting down: nothing more is wanted
    if (watched[0].revents & POLLNVAL) {
      note("host: stopped reading from the host: the input is not open");
      break;
    }
    // A hang-up also leads here: read hands over what is left, then returns 0.
    ssize_t got = read(input_, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      note(std::string("host: stopped reading from the host: ") + std::strerror(errno));
      break;
    }
    if (got == 0) {
      // The host closed its end; a last line without its line break still counts.
      if (!line_.empty() || overlongBytes_ != 0) finishLine();
      note("host: the host closed its input; no more messages will arrive");
      break;
    }
    const char* at = buffer;
    const char* end = buffer + got;
    // One read can hold several lines or part of one: "ab\ncd" finishes "ab" and leaves "cd" in
    // line_ for the next read.
    while (at < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
      append(at, static_cast<size_t>((lineEnd ? lineEnd : end) - at));
      if (!lineEnd) break;
      finishLine();
      at = lineEnd + 1;
    }
  }
  // Set after the last finishLine, so whoever sees closed_ finds the final line already queued.
  std::lock_guard guard(mutex_);
  closed_ = true;
}

void StdioHostTransport::append(const char* bytes, std::size_t size) {
  if (overlongBytes_ != 0) {
    overlongBytes_ += size;
    return;
  }
  // One byte of slack for a trailing CR.
  if (line_.size() + size > kMaxLineBytes + 1) {
    // From here only the length is counted, for the log, so a line that never ends takes no more
    // memory.
    overlongBytes_ = line_.size() + size;
    line_.clear();
    return;
  }
  line_.append(bytes, size);
}

void StdioHostTransport::finishLine() {
  std::size_t overlong = overlongBytes_;
  overlongBytes_ = 0;
  std::string line;
  line.swap(line_);
  if (overlong == 0 && !line.empty() && line.back() == '\r') line.pop_back();
  // The first few bad lines of each second are logged one by one with their reason; a flood of
  // them is counted and summed up once a second.
  const auto now = std::chrono::steady_clock::now();
  // Overlong and invalid lines share this window and its allowance of ten notes.
  if (now - detailWindow_ >= std::chrono::seconds(1)) {
    detailWindow_ = now;
    detailedInWindow_ = 0;
  }
  const bool detailed = detailedInWindow_ < kDetailedDropsPerSecond;
  // A line of 4097 bytes with no CR fits the slack in append and is caught here by its size.
  if (overlong != 0 || line.size() > kMaxLineBytes) {
    if (detailed) {
      ++detailedInWindow_;
      note("host: dropped a line of " + std::to_string(overlong != 0 ? overlong : line.size()) +
           " bytes from the host (the limit is " + std::to_string(kMaxLineBytes) + ")");
    } else {
      std::lock_guard guard(mutex_);
      ++droppedLong_;
    }
    return;
  }
  if (line.empty()) return;
  if (auto bad = firstInvalidUtf8(line)) {
    if (detailed) {
      ++detailedInWindow_;
      note("host: dropped a line from the host that is not valid UTF-8 (bad byte at offset " + std::to_string(*bad) +
           ")");
    } else {
      std::lock_guard guard(mutex_);
      ++droppedUtf8_;
    }
    return;
  }
  std::lock_guard guard(mutex_);
  // A full queue drops the new line and keeps the older ones in order.
  if (incoming_.size() >= kMaxQueued) {
    ++droppedFull_;
    return;
  }
  incoming_.push_back(std::move(line));
}

}  // namespace engine
