#include "app/quit_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/core/application.hpp"
#include "platform/core/engine.hpp"

namespace stickdrive {

namespace {

std::atomic<int> gSignal{0};
int gEmptyInput = -1;  // /dev/null, opened beforehand: the handler may only make async-signal-safe calls

extern "C" void onQuitSignal(int sig) {
  int none = 0;
  if (!gSignal.compare_exchange_strong(none, sig)) {
    // Asked twice: the player means it.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  // A read of standard input that the signal interrupted starts again on the empty input and ends.
  if (gEmptyInput >= 0) ::dup2(gEmptyInput, STDIN_FILENO);
}

class QuitOnSignal : public engine::EngineSystem {
 public:
  void beginFrame(engine::Engine& engine) override {
    if (gSignal.load() != 0) engine.app().quit();
  }
};

}  // namespace

void catchQuitSignals() {
  gEmptyInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls start again in every thread (the store's writer, the host reader).
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

int quitSignal() {
  return gSignal.load();
}

std::unique_ptr<engine::EngineSystem> makeQuitOnSignal() {
  return std::make_unique<QuitOnSignal>();
}

}  // namespace stickdrive
