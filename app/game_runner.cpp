#include "app/game_runner.hpp"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/demo.hpp"
#include "app/game_hooks.hpp"
#include "app/window_loop.hpp"
#include "game/autopilot/autopilot_commands.hpp"
#include "platform/automation/driver.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_folder.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/render/sdl/window.hpp"
#include "platform/render/software/screenshot.hpp"
#include "platform/replay/replay_system.hpp"
#include "platform/runtime/runtime.hpp"
#include "services/run_replays.hpp"

namespace stickdrive {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// An installed game finds its content beside its binary (bin/ and share/stickdrive/); a build tree
// finds the source tree's.
fs::path findContentDir(const Options& options, const char* argv0) {
  if (options.contentDir) return *options.contentDir;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  const fs::path installed = exe.parent_path().parent_path() / "share" / "stickdrive";
  if (fs::is_directory(installed / "scenes", ec)) return installed;
  return STICKDRIVE_SOURCE_CONTENT_DIR;
}

// Only web addresses are handed to the system: the game never opens files or other schemes.
void openInBrowser(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::line("not opening \"" + url + "\": only web addresses are opened");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) Log::line("could not open " + url + ": " + SDL_GetError());
}

int checkContent(const fs::path& contentDir) {
  // Checking nothing is not a pass: a mistyped folder must not look like clean content.
  std::error_code ec;
  if (!fs::is_directory(contentDir, ec)) {
    std::fprintf(stderr, "stickdrive: the content folder %s %s\n", contentDir.c_str(),
                 fs::exists(contentDir, ec) ? "is not a folder" : "does not exist");
    return 2;
  }
  engine::ComponentRegistry& registry = engine::ComponentRegistry::global();
  engine::registerEngineComponents(registry);
  registerGame(registry);
  engine::Engine scratch;
  engine::ContentLibrary library(contentDir, registry);
  if (library.sceneNames().empty()) {
    std::fprintf(stderr, "stickdrive: the content folder %s holds no scenes (scenes/*.json)\n", contentDir.c_str());
    return 2;
  }
  const auto errors = library.checkAll(scratch);
  const auto scenes = library.sceneNames().size(), templates = library.templatePaths().size();
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::printf("checked %zu scenes and %zu templates in %s: %zu error%s\n", scenes, templates, contentDir.c_str(),
              errors.size(), errors.size() == 1 ? "" : "s");
  return errors.empty() ? 0 : 1;
}

}  // namespace

int runGame(const Options& options, const char* argv0) {
  Log::setVerbose(options.verbose);
  const fs::path contentDir = findContentDir(options, argv0);
  if (options.checkContent) return checkContent(contentDir);

  std::optional<engine::replay::Replay> replay;
  // A replay runs on a store of its own in a fresh folder: re-simulating a run must not pay its coins
  // again, nor touch anything else the player owns.
  std::optional<engine::TempFolder> scratch;
  if (options.replay) {
    auto read = engine::replay::readReplay(*options.replay, STICKDRIVE_VERSION);
    if (!read) {
      std::fprintf(stderr, "stickdrive: %s\n", read.error().c_str());
      return 1;
    }
    replay = std::move(read).value();
    auto made = engine::TempFolder::make("replay");
    if (!made) {
      std::fprintf(stderr, "stickdrive: cannot replay: %s\n", made.error().c_str());
      return 1;
    }
    scratch.emplace(std::move(made).value());
  }

  engine::RuntimeOptions ro;
  ro.contentDir = contentDir;
  const fs::path dataDir = scratch ? scratch->path() : options.dataDir ? *options.dataDir : engine::defaultDataDir();
  ro.dataDir = dataDir;
  if (scratch) ro.logFile = false;
  ro.hostName = options.host;
  ro.packageId = options.packageId;
  ro.storeHost = options.storeHost;
  ro.today = options.today;
  ro.seed = options.seed;
  ro.headless = options.headless;
  ro.physicsDebug = options.physicsDebug;

  // A window, unless headless. Declared before the runtime so that it outlives the engine.
  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = true;  // shown once the stored settings are applied
    auto opened = engine::Window::open(wo);
    if (!opened) {
      std::fprintf(stderr, "stickdrive: %s\n", opened.error().c_str());
      return 1;
    }
    window = std::move(opened).value();
    auto renderer = window->createRenderer();
    if (!renderer) {
      std::fprintf(stderr, "stickdrive: %s\n", renderer.error().c_str());
      return 1;
    }
    ro.renderer = std::move(renderer).value();
  }

  // The driver's output is standard output; everything else it must say comes through it too.
  engine::EventStream events(std::cout);
  if (options.script) {
    Log::setStderrEnabled(false);
    ro.hostTransport = engine::makeDriverHostTransport(events);
  }

  auto created = engine::Runtime::create(std::move(ro), registerGame);
  if (!created) {
    std::fprintf(stderr, "stickdrive: %s\n", created.error().c_str());
    return 1;
  }
  engine::Runtime& runtime = **created;
  engine::Engine& engine = runtime.engine();
  auto& replays = RunReplays::install(runtime, STICKDRIVE_VERSION, !scratch);
  std::optional<engine::replay::PlayResult> played;
  if (scratch) {
    replays.setRecording(false);
    // Said as soon as it is known: in a window the game goes on from the run's end.
    replays.onPlayed = [&played](const engine::replay::PlayResult& r) {
      played = r;
      std::printf("%s\n", r.summary().c_str());
      std::fflush(stdout);
    };
  }
  Log::debug("content from " + contentDir.string());

  // The driver listens from the start, so the first scene's own events (its log lines, its load)
  // reach the script's output too.
  std::unique_ptr<engine::Driver> driver;
  if (options.script) {
    driver = std::make_unique<engine::Driver>(runtime, events);
    driver->setScreenshotSize(options.width, options.height);
  }
  if (driver) autopilot::addAutopilotCommands(*driver);

  if (auto loaded = engine.loadSceneNow(options.scene); !loaded) {
    std::fprintf(stderr, "stickdrive: %s\n", loaded.error().c_str());
    return 1;
  }
  if (replay) {
    // The game starts as it always does (its first scene brings the process-wide services), then the
    // run's scene loads with the run's start state.
    runtime.frame(1.0 / 60);
    if (auto started = replays.play(std::move(*replay), false); !started) {
      std::fprintf(stderr, "stickdrive: %s\n", started.error().c_str());
      return 1;
    }
  }

  // A script's exit status; the end-of-run screenshot is still taken after it.
  int scriptStatus = 0;
  if (driver) {
    if (*options.script == "-") {
      scriptStatus = driver->run(std::cin, false);
    } else {
      std::error_code ec;
      if (fs::is_directory(*options.script, ec)) {
        std::fprintf(stderr, "stickdrive: the script %s is a folder, not a file of commands\n",
                     options.script->c_str());
        return 2;
      }
      std::ifstream file(*options.script);
      if (!file) {
        std::fprintf(stderr, "stickdrive: cannot read the script %s\n", options.script->c_str());
        return 1;
      }
      scriptStatus = driver->run(file, true);
    }
  } else if (window) {
    engine.app().setUrlOpener(openInBrowser);
    restoreWindow(runtime, *window, options);
    runWindow(runtime, *window, dataDir, [&played] { return played && !played->matched; });
  } else if (scratch) {
    while (replays.playing() && !engine.app().quitRequested()) runtime.frame(1.0 / 60);
  } else if (options.demo) {
    const DemoMode mode = options.demoMode == "survival" ? DemoMode::Survival
                          : options.demoMode == "killer" ? DemoMode::Killer
                          : options.demoMode == "bonus"  ? DemoMode::Bonus
                                                         : DemoMode::Mixed;
    runDemo(runtime, options.demoLevels, std::cout, mode);
  } else {
    // Headless: a fixed number of frames (or none), then stop.
    const int frames = options.frames.value_or(0);
    for (int i = 0; i < frames && !engine.app().quitRequested(); ++i) runtime.frame(1.0 / 60);
  }
  if (options.screenshot) {
    if (auto shot = engine::saveScreenshot(engine, *options.screenshot, options.width, options.height); !shot) {
      std::fprintf(stderr, "stickdrive: %s\n", shot.error().c_str());
      return 1;
    }
  }
  if (auto closed = runtime.close(); !closed) {
    std::fprintf(stderr, "stickdrive: %s\n", closed.error().c_str());
    return 1;
  }
  if (driver) return scriptStatus;
  if (scratch) {
    if (!played) {
      std::fprintf(stderr, "stickdrive: the replay was stopped before its end\n");
      return 3;
    }
    return played->matched ? 0 : 3;
  }
  return 0;
}

}  // namespace stickdrive
