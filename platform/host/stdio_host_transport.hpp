#pragma once
// The host line protocol on the process's standard input and output.
//
// To the host: each message is one line "host> TEXT", flushed at once. A message holding a line
// break is refused (and logged) rather than escaped: it would otherwise become two protocol lines,
// and no message of the game contains one.
// From the host: one message per line (a trailing CR is tolerated), read by a thread of the
// transport's own and queued until the main thread takes them. Lines over 4096 bytes, not valid
// UTF-8, or beyond a full queue are dropped and counted, and the log says so at most once a second;
// empty lines are skipped.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/host/host_transport.hpp"

namespace engine {

class StdioHostTransport final : public HostTransport {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;
  // A flooding host cannot grow memory or stall a frame: at most this many messages wait, the rest
  // are dropped and counted; a frame takes at most kMaxPerFrame of them and leaves the rest queued.
  static constexpr std::size_t kMaxQueued = 1024;
  static constexpr std::size_t kMaxPerFrame = 64;
  static constexpr int kDetailedDropsPerSecond = 10;

  // Neither the input descriptor nor the output stream is owned; both must outlive the transport.
  // A negative descriptor means the host never sends anything.
  explicit StdioHostTransport(int inputFd = STDIN_FILENO, std::FILE* output = stdout);
  ~StdioHostTransport() override;
  StdioHostTransport(const StdioHostTransport&) = delete;
  StdioHostTransport& operator=(const StdioHostTransport&) = delete;

  void send(std::string_view text) override;
  // Also writes the reader's log lines: the log belongs to the main thread.
  std::vector<std::string> takeIncoming() override;

  // True once the host has closed its end (or reading failed); every line it sent before is
  // already queued.
  bool inputClosed() const;

 private:
  void readLoop();
  void append(const char* bytes, std::size_t size);
  void finishLine();
  void note(std::string text);  // a log line for the main thread
  void reportDrops();           // main thread: at most one line a second about dropped lines

  int input_;
  std::FILE* output_;
  bool outputBroken_ = false;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread reader_;

  // Reader thread only.
  std::string line_;
  std::size_t overlongBytes_ = 0;  // non-zero while the rest of an overlong line is skipped
  std::chrono::steady_clock::time_point detailWindow_{};
  int detailedInWindow_ = 0;

  mutable std::mutex mutex_;  // guards the members below
  std::deque<std::string> incoming_;
  std::vector<std::string> notes_;
  bool closed_ = false;
  std::size_t droppedFull_ = 0, droppedLong_ = 0, droppedUtf8_ = 0;  // since the last line about them

  // Main thread only.
  std::chrono::steady_clock::time_point lastDropLine_{};
};

}  // namespace engine
