#include "app/window_loop.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "app/options.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl/window.hpp"
#include "platform/runtime/runtime.hpp"

namespace stickdrive {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// What the window shows right now, read back from the renderer before the frame is presented.
void saveWindowScreenshot(engine::Runtime& runtime, const fs::path& dataDir) {
  engine::Engine& engine = runtime.engine();
  auto* render = engine.system<engine::RenderSystem>();
  std::optional<engine::Image> image = render ? render->renderer().capture() : std::nullopt;
  if (!image) {
    Log::line("screenshot: this renderer cannot read its frame back");
    return;
  }
  const fs::path file = dataDir / "screenshots" / ("stickdrive-" + std::to_string(engine.time().frameCount) + ".png");
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (auto written = engine::writePng(*image, file); !written) {
    Log::line("screenshot: " + written.error());
    return;
  }
  engine::Vec2 view{0, 0};
  if (auto* camera = engine.findFirst<engine::Camera>()) view = camera->gameObject().position().xy();
  char where[96];
  std::snprintf(where, sizeof where, "view at x %.2f, y %.2f", view.x, view.y);
  Log::debug("screenshot saved to " + file.string() + " (scene " + engine.sceneName() + ", " + where + ")");
}

}  // namespace

void restoreWindow(engine::Runtime& runtime, engine::Window& window, const Options& options) {
  engine::WindowSettings defaults;
  defaults.width = options.width;
  defaults.height = options.height;
  const engine::WindowSettings stored = engine::WindowSettings::load(runtime.prefs(), defaults);
  if (!options.sizeGiven) window.setWindowedSize(stored.width, stored.height);
  if (stored.fullscreen) window.setFullscreen(true);
  window.show();
}

WindowLoop::WindowLoop(engine::Runtime& runtime, engine::Window& window, fs::path dataDir)
    : runtime_(runtime), window_(window), dataDir_(std::move(dataDir)), saved_(engine::WindowSettings::of(window)) {}

bool WindowLoop::step() {
  engine::Engine& engine = runtime_.engine();
  if (engine.app().quitRequested() || !window_.pollEvents(engine)) return false;
  // Every frame is 1/60 s, whatever the clock says: the limiter keeps 60 a second, a stall (a
  // dragged window) is one ordinary frame, and a run is the same run when it is replayed.
  runtime_.frame(1.0 / 60);
  const engine::Input& input = engine.input();
  if (input.keyPressedThisFrame(engine::Key::F3))
    if (auto* physics = engine.system<engine::PhysicsWorld>()) physics->setDebugDraw(!physics->debugDraw());
  if (input.keyPressedThisFrame(engine::Key::F12)) saveWindowScreenshot(runtime_, dataDir_);
  // F11 or the window manager changed them: kept for the next start.
  if (const auto now = engine::WindowSettings::of(window_); now != saved_) {
    now.save(runtime_.prefs());
    saved_ = now;
  }
  window_.present();
  return true;
}

void runWindow(engine::Runtime& runtime, engine::Window& window, const fs::path& dataDir,
               const std::function<bool()>& stop) {
  WindowLoop loop(runtime, window, dataDir);
  while (loop.step()) {
    window.waitNextFrame();
    if (stop && stop()) break;
  }
}

}  // namespace stickdrive
