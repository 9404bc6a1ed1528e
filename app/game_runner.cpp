#include "app/game_runner.hpp"

#include <SDL.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/demo.hpp"
#include "app/quit_signals.hpp"
#include "app/window_loop.hpp"
#include "editor/workshop.hpp"
#include "game/autopilot/autopilot_commands.hpp"
#include "game/autopilot/autopilot_system.hpp"
#include "game/register_game.hpp"
#include "platform/automation/driver.hpp"
#include "platform/core/log.hpp"
#include "platform/core/message_text.hpp"
#include "platform/core/temp_folder.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "platform/render/sdl/window.hpp"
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

// A level's share code goes to the system's clipboard, and a pasted one comes from it.
void useSystemClipboard(engine::Application& app) {
  app.setClipboard([](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                   [] {
                     char* text = SDL_GetClipboardText();
                     std::string pasted = text ? text : "";
                     SDL_free(text);
                     return pasted;
                   });
}

int run(const ContentCheck&, const Options&, const fs::path& contentDir) {
  // Checking nothing is not a pass: a mistyped folder must not look like clean content.
  std::error_code ec;
  if (!fs::is_directory(contentDir, ec)) {
    std::fprintf(stderr, "stickdrive: the content folder %s %s\n", contentDir.c_str(),
                 fs::exists(contentDir, ec) ? "is not a folder" : "does not exist");
    return 2;
  }
  engine::ComponentRegistry& registry = engine::ComponentRegistry::global();
  engine::registerEngineComponents(registry);
  registerGameComponents(registry);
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

// Says what went wrong, as every failure of the program does, and returns `status`.
int failed(const std::string& message, int status = 1) {
  std::fprintf(stderr, "stickdrive: %s\n", message.c_str());
  return status;
}

// What every mode starts the game with; a mode adds a window's renderer, the driver's host or a
// data folder of its own.
engine::RuntimeOptions runtimeOptions(const Options& options, const fs::path& contentDir, const fs::path& dataDir) {
  engine::RuntimeOptions ro;
  ro.contentDir = contentDir;
  ro.dataDir = dataDir;
  ro.hostName = options.host;
  ro.packageId = options.packageId;
  ro.storeHost = options.storeHost;
  ro.today = options.today;
  ro.seed = options.seed;
  ro.headless = options.headless;
  ro.physicsDebug = options.physicsDebug;
  return ro;
}

fs::path dataDirOf(const Options& options) {
  return options.dataDir ? *options.dataDir : engine::defaultDataDir();
}

// The window, hidden until the stored settings are applied, and the renderer the game draws in it.
engine::Result<std::unique_ptr<engine::Window>> openWindow(const Options& options, engine::RuntimeOptions& ro) {
  engine::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.hidden = true;
  auto opened = engine::Window::open(wo);
  if (!opened) return engine::fail(opened.error());
  auto renderer = (*opened)->createRenderer();
  if (!renderer) return engine::fail(renderer.error());
  ro.renderer = std::move(renderer).value();
  return std::move(opened).value();
}

// The game, its runs recorded into the data folder when `saveRuns` says so, nothing loaded yet.
engine::Result<std::unique_ptr<engine::Runtime>> startGame(engine::RuntimeOptions ro, bool saveRuns) {
  const fs::path contentDir = ro.contentDir;
  auto created = engine::Runtime::create(std::move(ro), registerGameComponents);
  if (!created) return created;
  (*created)->engine().addSystem(makeQuitOnSignal());
  RunReplays::install(**created, STICKDRIVE_VERSION, saveRuns);
  editor::Workshop::install(**created).setPilot(autopilot::switchPilot);
  Log::debug("content from " + contentDir.string());
  return created;
}

engine::Result<void> loadFirstScene(engine::Runtime& runtime, const Options& options) {
  return runtime.engine().loadSceneNow(options.scene);
}

// The end of every run: the screenshot asked for, then the store committed and closed. 0 when both
// went well.
int finish(engine::Runtime& runtime, const Options& options) {
  if (options.screenshot)
    if (auto shot = engine::saveScreenshot(runtime.engine(), *options.screenshot, options.width, options.height); !shot)
      return failed(shot.error());
  if (auto closed = runtime.close(); !closed) return failed(closed.error());
  if (const int signal = quitSignal())
    std::fprintf(stderr, "stickdrive: stopped by %s; everything was saved\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
  return 0;
}

// The player's game, in its window, until the window closes or the game quits.
int run(const WindowRun&, const Options& options, const fs::path& contentDir) {
  const fs::path dataDir = dataDirOf(options);
  engine::RuntimeOptions ro = runtimeOptions(options, contentDir, dataDir);
  auto window = openWindow(options, ro);  // outlives the engine that draws in it
  if (!window) return failed(window.error());
  auto game = startGame(std::move(ro), true);
  if (!game) return failed(game.error());
  engine::Runtime& runtime = **game;
  if (auto loaded = loadFirstScene(runtime, options); !loaded) return failed(loaded.error());
  runtime.engine().app().setUrlOpener(openInBrowser);
  useSystemClipboard(runtime.engine().app());
  restoreWindow(runtime, **window, options);
  runWindow(runtime, **window, dataDir, {});
  return finish(runtime, options);
}

// Automation commands from a file (stopping at the first error) or a conversation on standard input.
// Exit status: the script's, unless the end of the run failed.
int run(const ScriptRun& script, const Options& options, const fs::path& contentDir) {
  // The driver's output is standard output; everything else it must say comes through it too.
  engine::EventStream events(std::cout);
  Log::setStderrEnabled(false);
  engine::RuntimeOptions ro = runtimeOptions(options, contentDir, dataDirOf(options));
  ro.hostTransport = engine::makeDriverHostTransport(events);
  auto game = startGame(std::move(ro), true);
  if (!game) return failed(game.error());
  engine::Runtime& runtime = **game;
  // The driver listens from the start, so the first scene's own events (its log lines, its load)
  // reach the script's output too.
  engine::Driver driver(runtime, events);
  driver.setScreenshotSize(options.width, options.height);
  autopilot::addAutopilotCommands(driver);
  if (auto loaded = loadFirstScene(runtime, options); !loaded) return failed(loaded.error());
  int status = 0;
  if (script.source == "-") {
    status = driver.run(std::cin, false);
  } else {
    std::error_code ec;
    if (fs::is_directory(script.source, ec))
      return failed("the script " + script.source + " is a folder, not a file of commands", 2);
    std::ifstream file(script.source);
    if (!file) return failed("cannot read the script " + script.source);
    status = driver.run(file, true);
  }
  if (int finished = finish(runtime, options)) return finished;
  return status;
}

// A recorded run played back on a store of its own in a fresh folder (re-simulating a run must not
// pay its coins again, nor touch anything else the player owns), in the window or headless. Exit
// status 0 when the run ended in its recorded state, 3 when it did not or was stopped before its end.
int run(const ReplayRun& replay, const Options& options, const fs::path& contentDir) {
  auto recorded = engine::replay::readReplay(replay.file, STICKDRIVE_VERSION);
  if (!recorded) return failed(recorded.error());
  auto scratch = engine::TempFolder::makeOwned("replay");
  if (!scratch) return failed("cannot replay: " + scratch.error());
  engine::RuntimeOptions ro = runtimeOptions(options, contentDir, scratch->path());
  ro.logFile = false;
  std::unique_ptr<engine::Window> window;  // outlives the engine that draws in it
  if (!options.headless) {
    auto opened = openWindow(options, ro);
    if (!opened) return failed(opened.error());
    window = std::move(opened).value();
  }
  auto game = startGame(std::move(ro), false);
  if (!game) return failed(game.error());
  engine::Runtime& runtime = **game;
  auto& replays = *engine::replay::ReplaySystem::of(runtime.engine());
  replays.setRecording(false);
  std::optional<engine::replay::PlayResult> played;
  // Said as soon as it is known: in a window the game goes on from the run's end.
  replays.onPlayed = [&played](const engine::replay::PlayResult& r) {
    played = r;
    std::printf("%s\n", r.summary().c_str());
    std::fflush(stdout);
  };
  if (auto loaded = loadFirstScene(runtime, options); !loaded) return failed(loaded.error());
  // The game starts as it always does (its first scene brings the process-wide services), then the
  // run's scene loads with the run's start state.
  runtime.frame(1.0 / 60);
  if (auto started = replays.play(std::move(recorded).value(), false); !started)
    return failed("cannot play the replay " + engine::clipForMessage(replay.file.string(), 1000) + ": " +
                  started.error());
  if (window) {
    runtime.engine().app().setUrlOpener(openInBrowser);
    restoreWindow(runtime, *window, options);
    runWindow(runtime, *window, scratch->path(), [&played] { return played && !played->matched; });
  } else {
    while (replays.playing() && !runtime.engine().app().quitRequested()) runtime.frame(1.0 / 60);
  }
  if (int finished = finish(runtime, options)) return finished;
  if (!played) return failed("the replay was stopped before its end", 3);
  return played->matched ? 0 : 3;
}

// The autopilot plays levels headless and tells how it goes on standard output.
int run(const DemoRun& demo, const Options& options, const fs::path& contentDir) {
  auto game = startGame(runtimeOptions(options, contentDir, dataDirOf(options)), true);
  if (!game) return failed(game.error());
  engine::Runtime& runtime = **game;
  if (auto loaded = loadFirstScene(runtime, options); !loaded) return failed(loaded.error());
  runDemo(runtime, demo.levels, std::cout, demo.mode);
  return finish(runtime, options);
}

// Headless: a fixed number of frames (or none), then stop.
int run(const FramesRun& frames, const Options& options, const fs::path& contentDir) {
  auto game = startGame(runtimeOptions(options, contentDir, dataDirOf(options)), true);
  if (!game) return failed(game.error());
  engine::Runtime& runtime = **game;
  if (auto loaded = loadFirstScene(runtime, options); !loaded) return failed(loaded.error());
  for (int i = 0; i < frames.frames && !runtime.engine().app().quitRequested(); ++i) runtime.frame(1.0 / 60);
  return finish(runtime, options);
}

}  // namespace

int runGame(const Options& options, const char* argv0) {
  Log::setVerbose(options.verbose);
  const fs::path contentDir = findContentDir(options, argv0);
  // Replays of games that were killed left their scratch folders behind.
  engine::TempFolder::removeAbandoned("replay");
  return std::visit([&](const auto& mode) { return run(mode, options, contentDir); }, options.mode);
}

}  // namespace stickdrive
