#pragma once
// The whole game without a window or sound, as the tests, the tools, the benchmarks and the fuzzers
// run it: the engine with every game component registered, a content folder, a store in a data folder
// (a scratch folder of its own unless one is named), a fixed seed so that a run repeats exactly, and
// today's date fixed when asked. Nothing is loaded yet. The program itself starts the same engine from
// its command line (app/).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/result.hpp"
#include "platform/core/temp_folder.hpp"
#include "platform/host/host_transport.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/runtime.hpp"

struct HeadlessGameSettings {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // empty: a fresh scratch folder, removed with the game
  std::uint64_t seed = 1;
  std::optional<engine::CalendarDate> today;    // empty: the real date
  std::unique_ptr<engine::HostTransport> host;  // empty: no host, every request dropped
  // What the world is drawn on; empty: nothing is drawn.
  std::unique_ptr<engine::Renderer> renderer;
};

class HeadlessGame {
 public:
  static engine::Result<HeadlessGame> start(HeadlessGameSettings settings);

  engine::Runtime& runtime() { return *runtime_; }
  engine::Engine& engine() { return runtime_->engine(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Runs `n` frames of 1/60 s, as a headless run does.
  void frames(int n);

 private:
  HeadlessGame() = default;

  // Declared first so that it goes last, after the store in it has closed.
  std::optional<engine::TempFolder> scratch_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Runtime> runtime_;
};
