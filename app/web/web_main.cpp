// stickdrive in a web page: the window mode's frame, run from the page's animation frames, with the
// content packaged beside the game, the data folder kept in the browser's IndexedDB and the page as
// the host. The page passes options as the program's arguments (index.html reads them from its
// address: ?scene=lv3&seed=7). Exported to the page (platform/web/page_api.js wraps them):
// stickdrive_state, stickdrive_query and stickdrive_events.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/window_loop.hpp"
#include "game/autopilot/autopilot_commands.hpp"
#include "game/register_game.hpp"
#include "platform/automation/driver.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sdl/window.hpp"
#include "platform/replay/replay_system.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/web/main_loop.hpp"
#include "platform/web/page_storage.hpp"
#include "services/run_replays.hpp"

namespace stickdrive {

namespace {

using engine::Log;

// Where the page's files are in Emscripten's file system (app/web/CMakeLists.txt packs them).
constexpr const char* kContentDir = "/content";
constexpr const char* kFontFile = "/fonts/stickdrive.ttf";
constexpr const char* kDataDir = "/data";
// The page reads what happened now and then; past this much unread the oldest goes.
constexpr std::size_t kMaxUnreadEvents = 1 << 20;

struct WebGame {
  Options options;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Runtime> runtime;
  std::ostringstream eventText;
  engine::EventStream events{eventText};
  std::unique_ptr<engine::Driver> driver;
  std::unique_ptr<WindowLoop> frame;
  engine::replay::ReplaySystem* replays = nullptr;
  std::optional<engine::replay::PlayResult> played;  // the last replay the page asked for
  std::string unread;                                // events taken from the stream and not yet read by the page
  std::string reply;                                 // the last answer handed to the page, alive until the next
  int queries = 0;
};

WebGame* g_game = nullptr;

std::string takeEventText(WebGame& game) {
  std::string text = game.eventText.str();
  game.eventText.str({});
  game.eventText.clear();
  return text;
}

void keepUnread(WebGame& game) {
  game.unread += takeEventText(game);
  if (game.unread.size() > kMaxUnreadEvents) {
    const auto cut = game.unread.find('\n', game.unread.size() - kMaxUnreadEvents / 2);
    game.unread.erase(0, cut == std::string::npos ? game.unread.size() : cut + 1);
  }
}

// Only web addresses leave the game, in a new tab.
void openInPage(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::line("not opening \"" + url + "\": only web addresses are opened");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) Log::line("could not open " + url + ": " + SDL_GetError());
}

// The page's own hooks (index.html sets them): the game runs, or could not start and why.
EM_JS(void, tell_page_started, (), {
  if (Module['stickdrive'] && Module['stickdrive'].onStarted) Module['stickdrive'].onStarted();
});
EM_JS(void, tell_page_failed, (const char* why), {
  if (Module['stickdrive'] && Module['stickdrive'].onFailed) Module['stickdrive'].onFailed(UTF8ToString(why));
});

void failStart(const std::string& why) {
  std::fprintf(stderr, "stickdrive: %s\n", why.c_str());
  tell_page_failed(why.c_str());
}

// The data folder is in: everything else can start.
void start() {
  WebGame& game = *g_game;
  engine::WindowOptions wo;
  wo.width = game.options.width;
  wo.height = game.options.height;
  auto opened = engine::Window::open(wo);
  if (!opened) return failStart(opened.error());
  game.window = std::move(opened).value();
  engine::SdlRenderer::Options looks;
  looks.fontPath = kFontFile;
  auto renderer = game.window->createRenderer(looks);
  if (!renderer) return failStart(renderer.error());

  engine::RuntimeOptions ro;
  ro.contentDir = kContentDir;
  ro.dataDir = kDataDir;
  ro.logFile = false;  // the page's console is the log
  ro.hostName = game.options.host == "none" ? "page" : game.options.host;
  ro.packageId = game.options.packageId;
  ro.storeHost = game.options.storeHost;
  ro.today = game.options.today;
  ro.seed = game.options.seed;
  ro.headless = false;
  ro.physicsDebug = game.options.physicsDebug;
  ro.renderer = std::move(renderer).value();
  auto created = engine::Runtime::create(std::move(ro), registerGameComponents);
  if (!created) return failStart(created.error());
  game.runtime = std::move(created).value();
  engine::Runtime& runtime = *game.runtime;
  game.replays = &RunReplays::install(runtime, STICKDRIVE_VERSION, true);
  game.replays->onPlayed = [](const engine::replay::PlayResult& r) {
    g_game->played = r;
    std::printf("%s\n", r.summary().c_str());
  };
  // The driver answers the page's questions (stickdrive_query) and tells it what happens.
  game.driver = std::make_unique<engine::Driver>(runtime, game.events);
  autopilot::addAutopilotCommands(*game.driver);
  runtime.engine().app().setUrlOpener(openInPage);
  if (auto loaded = runtime.engine().loadSceneNow(game.options.scene); !loaded) return failStart(loaded.error());
  game.window->show();
  game.frame = std::make_unique<WindowLoop>(runtime, *game.window, kDataDir);
  engine::web::startMainLoop(
      [] {
        const bool goOn = g_game->frame->step();
        keepUnread(*g_game);
        return goOn;
      },
      [] {
        if (auto closed = g_game->runtime->close(); !closed)
          std::fprintf(stderr, "stickdrive: %s\n", closed.error().c_str());
      });
  tell_page_started();
}

}  // namespace

}  // namespace stickdrive

using stickdrive::g_game;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* stickdrive_state() {
  if (!g_game) return "{}";
  nlohmann::json state = nlohmann::json::object();
  const engine::web::FrameTimes t = engine::web::frameTimes();
  state["frames"] = t.frames;
  state["frameMs"] = {
      {"last", t.lastMs}, {"mean", t.meanMs}, {"p95", t.p95Ms}, {"worst", t.worstMs}, {"counted", t.counted}};
  const engine::web::StoreWork store = engine::web::storeWork();
  state["storeWrites"] = {{"count", store.writes},
                          {"meanMs", store.writes ? store.totalMs / store.writes : 0.0},
                          {"worstMs", store.worstMs}};
  state["running"] = g_game && g_game->runtime != nullptr;
  if (g_game && g_game->runtime) {
    engine::Engine& e = g_game->runtime->engine();
    state["scene"] = e.sceneName();
    state["frame"] = e.time().frameCount;
    state["timeScale"] = e.timeScale();
    const engine::Vec2 window = g_game->window->windowSize(), output = g_game->window->outputSize();
    state["window"] = {window.x, window.y};
    state["output"] = {output.x, output.y};
    if (g_game->replays) state["replayPlaying"] = g_game->replays->playing();
    const engine::Input& input = e.input();
    state["controls"] = {{"gas", input.controlHeld("gas")}, {"brake", input.controlHeld("brake")}};
    // The player's vehicle, in either kind of run.
    for (const char* type : {"PlayerControler", "PlayerControler2"}) {
      if (engine::Component* vehicle = e.findFirstByTypeName(type)) {
        const engine::Vec3 p = vehicle->gameObject().position();
        state["vehicle"] = {{"type", type}, {"position", {p.x, p.y}}};
        break;
      }
    }
  }
  if (g_game->played) {
    state["replay"] = {{"matched", g_game->played->matched},
                       {"frames", g_game->played->frames},
                       {"summary", g_game->played->summary()}};
  }
  g_game->reply = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return g_game->reply.c_str();
}

// One automation command; its answers, one JSON object a line. What happened before it stays for
// stickdrive_events.
EMSCRIPTEN_KEEPALIVE const char* stickdrive_query(const char* command) {
  if (!g_game) return "";
  g_game->reply.clear();
  if (!g_game->driver || !command) return g_game->reply.c_str();
  stickdrive::keepUnread(*g_game);
  auto done = g_game->driver->execute(command, ++g_game->queries);
  g_game->reply = stickdrive::takeEventText(*g_game);
  if (!done) g_game->reply += nlohmann::json({{"event", "error"}, {"message", done.error()}}).dump() + "\n";
  return g_game->reply.c_str();
}

// What happened since the last call, one JSON object a line.
EMSCRIPTEN_KEEPALIVE const char* stickdrive_events() {
  if (!g_game) return "";
  stickdrive::keepUnread(*g_game);
  g_game->reply = std::exchange(g_game->unread, {});
  return g_game->reply.c_str();
}

// Watches a recorded run (a file in the page's file system) as the win panel's replay does: on a
// scratch copy of the store, which is put back when it ends. Its result shows in stickdrive_state.
// Returns why it cannot start, or nothing.
EMSCRIPTEN_KEEPALIVE const char* stickdrive_play_replay(const char* file) {
  if (!g_game || !g_game->replays || !file) return "the game has not started";
  auto replay = engine::replay::readReplay(file, STICKDRIVE_VERSION);
  g_game->reply = replay ? "" : replay.error();
  if (replay) {
    g_game->played.reset();
    if (auto started = g_game->replays->play(std::move(replay).value(), true); !started)
      g_game->reply = started.error();
  }
  return g_game->reply.c_str();
}

// A fresh window of frame times, for a stretch of play the page measures.
EMSCRIPTEN_KEEPALIVE void stickdrive_reset_frame_times() {
  engine::web::resetFrameTimes();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = stickdrive::parseOptions(args);
  if (!parsed) {
    stickdrive::failStart(parsed.error());
    return 2;
  }
  g_game = new stickdrive::WebGame;
  g_game->options = *parsed;
  engine::Log::setVerbose(g_game->options.verbose);
  // Nothing opens the store before its folder is read in from the browser's storage.
  engine::web::loadDataFolder(stickdrive::kDataDir, stickdrive::start);
  return 0;  // the page runs the game from here on
}
