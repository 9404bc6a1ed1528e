#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine between frames.
//
//   engine::Routine waitWin() {
//     co_await engine::WaitForSeconds{1.0f};   // game time: stands still at time scale 0
//     ...
//   }
//   startRoutine(waitWin());
//
// A routine runs at once up to its first wait. It ends when its body returns, or when its owner is
// destroyed or its owner's object is deactivated.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Engine;

enum class WaitKind : std::uint8_t {
  None,         // runnable
  GameSeconds,  // until game time reaches resumeAt
  RealSeconds,  // until unscaled time reaches resumeAt
  NextFrame,    // the routine phase of the next frame
  EndOfFrame,   // after this frame's render
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double waitSeconds = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
template <WaitKind Kind>
struct Wait {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Kind;
    h.promise().waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time.
struct WaitForSeconds : detail::Wait<WaitKind::GameSeconds> {
  explicit WaitForSeconds(double s) { seconds = s; }
};
// Waits this many seconds of real time, also while the game is paused.
struct WaitForSecondsRealtime : detail::Wait<WaitKind::RealSeconds> {
  explicit WaitForSecondsRealtime(double s) { seconds = s; }
};
// Waits until the next frame.
struct WaitNextFrame : detail::Wait<WaitKind::NextFrame> {};
// Waits until this frame has been rendered.
struct WaitEndOfFrame : detail::Wait<WaitKind::EndOfFrame> {};

}  // namespace engine
