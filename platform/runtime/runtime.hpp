#pragma once
// One running game: the engine with every engine facility plugged in (content, store, host bridge,
// physics, audio, UI, effects, rendering), built the same way for the window, headless runs, the
// automation driver, tests, tools and benchmarks. The game adds its components through a hook.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/result.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

class PhysicsDebugLayer;
class ScreenNotice;

struct RuntimeOptions {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;
  // How the host is reached: "none" or "stdio"; a transport given here wins (the driver's own).
  std::string hostName = "none";
  std::unique_ptr<HostTransport> hostTransport;
  std::string packageId = "org.stickdrive.game";
  std::string storeHost = "play.google.com";
  std::optional<CalendarDate> today;
  std::optional<std::uint64_t> seed;
  bool logFile = true;   // stickdrive.log in the data folder
  bool headless = true;  // null audio; no window
  // What the frame is drawn on (a window's renderer); the null renderer when empty.
  std::unique_ptr<Renderer> renderer;
  bool physicsDebug = false;
};

class Runtime {
 public:
  using Hook = std::function<void(ComponentRegistry&)>;

  // Registers the engine's components and then the game's (through registerGame), opens the
  // store in the data folder and connects the host. Nothing is loaded yet.
  static Result<std::unique_ptr<Runtime>> create(RuntimeOptions options, const Hook& registerGame = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Engine& engine() { return *engine_; }
  ContentLibrary& content() { return *content_; }
  PrefStore& prefs() { return *prefs_; }
  HostBridge& host() { return *host_; }
  AudioDevice& audio() { return *audio_; }
  // What the engine has to tell the player on screen, over every scene.
  ScreenNotice& notice() { return *notice_; }

  // One frame: the host's messages join the input, then the engine steps (as often as the pacing
  // says; only the last step of a frame is drawn).
  void frame(double unscaledDelta = 1.0 / 60);

  // How many engine frames one frame runs while something else sets the pace (a run watched again
  // faster, paused, or skipped to its end): asked at the start of every frame, and the steps stop
  // early once stillPacing says no. 0 steps draws the frame as it stands.
  struct FramePacing {
    std::function<int()> framesThisTick;
    std::function<bool()> stillPacing;
  };
  void setFramePacing(FramePacing pacing) { pacing_ = std::move(pacing); }
  // Commits the store and closes it; called on quit (the destructor does it too).
  Result<void> close();

  // The warnings logged while the runtime was made (the store's news at open), for whoever starts
  // listening to the log afterwards.
  const std::vector<std::string>& startWarnings() const { return startWarnings_; }

 private:
  Runtime() = default;
  // The audio device outlives the engine: sources release their voices as the engine goes.
  std::unique_ptr<AudioDevice> audio_;
  // The render system draws it: it outlives the engine too.
  std::unique_ptr<PhysicsDebugLayer> physicsDebugLayer_;
  std::unique_ptr<ScreenNotice> notice_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<HostBridge> host_;
  FramePacing pacing_;
  int logSink_ = 0;
  bool closed_ = false;
  std::vector<std::string> startWarnings_;
};

// Registers every engine component type (physics, render, UI, audio, effects).
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
