/*
 * Runs shell commands to their end through popen, and keeps longer-lived programs as forked
 * children. For a child, the constructor forks and execs, and running() polls with a non-blocking
 * waitpid that also collects the exit. Once collected, the status stays in status_, where later
 * calls to running() and stop() find it. Both stop() and the destructor ask running() first, so no
 * signal goes to a process already known to be gone.
 */
#include "tests/desktop/desktop_process.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace desktoptest {

namespace fs = std::filesystem;

CommandResult run(const std::string& command) {
  CommandResult r;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // A shell that cannot find the command still exits normally, with 127, while a shell killed by a
  // signal gives -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool onPath(const std::string& program) {
  return run("command -v " + program + " >/dev/null").status == 0;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Background::Background(std::vector<std::string> argv, const std::map<std::string, std::string>& environment,
                       const fs::path& outputFile, std::optional<int> passFd) {
  const pid_t pid = ::fork();
  // After a failed fork pid_ stays -1, so started() and running() are both false.
  if (pid < 0) return;
  if (pid == 0) {
    for (auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    // The output file may itself have been opened as descriptor 3, which does no harm because it
    // is already copied to 1 and 2. A copy made by dup2 stays open across exec.
    if (passFd) ::dup2(*passFd, 3);
    // Its own process group, so that nothing it starts outlives the test.
    ::setpgid(0, 0);
    // execvp wants a null-terminated array of pointers, and these point into argv, which lives
    // until the exec. If the exec fails the child exits with 127, so started() is still true and
    // the failure shows up as an exit status.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  pid_ = pid;
}

bool Background::running() {
  // A collected process must not be waited for again, since the system may give its id to another
  // one.
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    // Death by a signal is kept apart from ordinary exits in the shell's way: SIGKILL, 9, gives
    // 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

std::optional<int> Background::stop(int signal, std::chrono::milliseconds timeout) {
  // A process that ended earlier gives its stored status without a signal, and one that never
  // started gives nullopt.
  if (!running()) return status_;
  ::kill(pid_, signal);
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (!running()) return status_;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

Background::~Background() {
  if (!running()) return;
  if (!stop(SIGTERM, std::chrono::seconds(2))) stop(SIGKILL, std::chrono::seconds(2));
}

}  // namespace desktoptest
