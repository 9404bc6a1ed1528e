#pragma once
// The host line protocol on the process's standard input and output.
//
// To the host: each message is one line "host> TEXT", flushed at once. A message holding a line
// break is refused (and logged) rather than escaped: it would otherwise become two protocol lines,
// and no message of the game contains one.
// From the host: one message per line (a trailing CR is tolerated), read by a thread of the
// transport's own and queued until the main thread takes them. Lines over 4096 bytes or not valid
// UTF-8 are dropped with a log line saying why; empty lines are skipped.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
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

  int input_;
  std::FILE* output_;
  bool outputBroken_ = false;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread reader_;

  // Reader thread only.
  std::string line_;
  std::size_t overlongBytes_ = 0;  // non-zero while the rest of an overlong line is skipped

  mutable std::mutex mutex_;  // guards the three below
  std::vector<std::string> incoming_;
  std::vector<std::string> notes_;
  bool closed_ = false;
};

}  // namespace engine
