#pragma once
// Programs started by the desktop tests (their folders are ScratchFolders): a command run to its end with its output
// kept, and a background process (an X server, the game) that is stopped by its own id when the test ends.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktoptest {

struct CommandResult {
  int status = -1;     // the exit status, or -1 when it did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs a shell command to its end.
CommandResult run(const std::string& command);

// Whether a program is on PATH.
bool onPath(const std::string& program);

std::string readFile(const std::filesystem::path& file);

class Background {
 public:
  // Starts argv[0] (looked up on PATH) with extra environment variables; its output goes to
  // `outputFile`. `passFd`, when set, is a pipe end the child keeps open as descriptor 3.
  Background(std::vector<std::string> argv, const std::map<std::string, std::string>& environment,
             const std::filesystem::path& outputFile, std::optional<int> passFd = std::nullopt);
  // Stops the process (SIGTERM, then SIGKILL after two seconds) if it still runs.
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  bool started() const { return pid_ > 0; }
  // Sends a signal and waits up to `timeout` for the exit; the exit status, or nullopt.
  std::optional<int> stop(int signal, std::chrono::milliseconds timeout);
  bool running();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace desktoptest
