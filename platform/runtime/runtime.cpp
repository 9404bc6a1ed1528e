#include "platform/runtime/runtime.hpp"

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/audio/audio_components.hpp"
#include "platform/audio/open_audio_device.hpp"
#include "platform/core/log.hpp"
#include "platform/fx/register.hpp"
#include "platform/host/host_transport.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/register.hpp"
#include "platform/render/null/null_renderer.hpp"
#include "platform/render/register.hpp"
#include "platform/render/render_system.hpp"
#include "platform/runtime/log_file.hpp"
#include "platform/runtime/notice_texts.hpp"
#include "platform/runtime/physics_debug_layer.hpp"
#include "platform/runtime/screen_notice.hpp"
#include "platform/ui/register.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {

namespace {
// Hands the frame's store writes to the store's writer at the very end of every frame. A failure
// is an earlier write's, whose changes are kept and tried again; the store reports a lasting one
// once every few seconds, and each message names the file.
// While writes fail (a full disk), the player is told on screen each time the store reports it (at
// most every few seconds), so the notice stays up as long as the failure lasts.
class StoreCommitSystem : public EngineSystem {
 public:
  StoreCommitSystem(PrefStore& store, ScreenNotice& notice) : store_(store), notice_(notice) {}
  void endFrame(Engine& engine) override {
    if (auto r = store_.commit(); !r) {
      Log::line(r.error());
      notice_.show(NoticeTexts::global().cannotSave, engine.time().unscaledTime);
    }
  }

 private:
  PrefStore& store_;
  ScreenNotice& notice_;
};

// Tells the player on screen when the store had to set a damaged file aside, at open or later on
// the writer's thread: the store keeps the news for the game thread, which asks for it at the start
// of each frame, before anything is drawn; each piece of news is shown once.
class StoreNoticeSystem : public EngineSystem {
 public:
  StoreNoticeSystem(PrefStore& store, ScreenNotice& notice) : store_(store), notice_(notice) {}
  void beginFrame(Engine& engine) override {
    const double now = engine.time().unscaledTime;
    notice_.advance(now);
    const NoticeTexts& texts = NoticeTexts::global();
    for (PrefStore::News news : store_.takeNews())
      notice_.show(news == PrefStore::News::CannotSaveHere ? texts.cannotSaveHere : texts.unreadableKept, now);
    const std::vector<PrefStore::SetAside> news = store_.takeSetAside();
    if (news.empty()) return;
    // Two in one frame make one notice: the one that lost the player's progress, when either did.
    const bool lost = std::any_of(news.begin(), news.end(), [](const PrefStore::SetAside& n) { return n.atOpen; });
    notice_.show(lost ? texts.damagedAtStart : texts.damagedWhilePlaying, now);
  }

 private:
  PrefStore& store_;
  ScreenNotice& notice_;
};
}  // namespace

void registerEngineComponents(ComponentRegistry& registry) {
  registerPhysicsComponents(registry);
  registerRenderComponents(registry);
  registerUiComponents(registry);
  registerAudioComponents(registry);
  registerFxComponents(registry);
}

Result<std::unique_ptr<Runtime>> Runtime::create(RuntimeOptions options, const Hook& registerGame) {
  std::unique_ptr<Runtime> rt(new Runtime());
  auto& registry = ComponentRegistry::global();
  registerEngineComponents(registry);
  if (registerGame) registerGame(registry);

  std::error_code ec;
  if (!std::filesystem::is_directory(options.contentDir, ec))
    return fail("the content folder " + options.contentDir.string() +
                (std::filesystem::exists(options.contentDir, ec) ? " is not a folder" : " does not exist"));
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) return fail("cannot create the data folder " + options.dataDir.string() + ": " + ec.message());

  if (options.logFile) {
    auto file = std::make_shared<LogFile>(options.dataDir / "stickdrive.log");
    if (file->ok()) rt->logSink_ = Log::addSink([file](std::string_view line) { file->write(line); });
  }

  // What opening the store had to say (a damaged file set aside) is said before anyone who listens
  // later (the driver) is there: it is kept for them.
  const int startSink = Log::addSink([raw = rt.get()](Log::Level level, std::string_view line) {
    if (level == Log::Level::Warning) raw->startWarnings_.emplace_back(line);
  });
  auto store = PrefStore::open(options.dataDir / "prefs.sqlite");
  Log::removeSink(startSink);
  if (!store) return fail(store.error());
  rt->prefs_ = std::move(store).value();

  std::unique_ptr<HostTransport> transport = std::move(options.hostTransport);
  if (!transport) {
    auto made = makeHostTransport(options.hostName);
    if (!made) return fail(made.error());
    transport = std::move(made).value();
  }
  rt->host_ = std::make_unique<HostBridge>(std::move(transport));

  rt->engine_ = std::make_unique<Engine>();
  Engine& e = *rt->engine_;
  rt->content_ = std::make_unique<ContentLibrary>(options.contentDir, registry);
  e.setSceneSource(rt->content_.get());
  e.provide<ContentLibrary>(rt->content_.get());
  e.provide<PrefStore>(rt->prefs_.get());
  e.provide<HostBridge>(rt->host_.get());
  e.provide<Runtime>(rt.get());
  e.setHostHandler([host = rt->host_.get()](const std::string& text) { host->deliver(text); });

  e.app().setPackageId(options.packageId);
  e.app().setStoreHost(options.storeHost);
  e.app().fixToday(options.today);
  e.random().reseed(options.seed ? *options.seed : std::random_device{}());

  // Systems run in the order of the frame: UI input, physics, drawing, then the store's commit.
  e.addSystem(std::make_unique<UiSystem>());
  auto& physics = static_cast<PhysicsWorld&>(e.addSystem(std::make_unique<PhysicsWorld>(e)));
  physics.setDebugDraw(options.physicsDebug);
  std::unique_ptr<Renderer> renderer = std::move(options.renderer);
  if (!renderer) renderer = std::make_unique<HeadlessRenderer>();
  auto& render = static_cast<RenderSystem&>(e.addSystem(std::make_unique<RenderSystem>(std::move(renderer))));
  rt->physicsDebugLayer_ = std::make_unique<PhysicsDebugLayer>(physics);
  render.addWorld(rt->physicsDebugLayer_.get());
  rt->notice_ = std::make_unique<ScreenNotice>();
  render.addOverlay(rt->notice_.get());
  e.addSystem(std::make_unique<StoreNoticeSystem>(*rt->prefs_, *rt->notice_));
  // With no host an advert button would do nothing visible: each press says why.
  rt->host_->setUnansweredListener([notice = rt->notice_.get(), &e](std::string_view) {
    notice->show(NoticeTexts::global().advertsUnavailable, e.time().unscaledTime);
  });
  rt->audio_ = openAudioDevice({options.contentDir / "sounds", options.headless});
  installAudio(e, *rt->audio_);
  e.addSystem(std::make_unique<StoreCommitSystem>(*rt->prefs_, *rt->notice_));
  return rt;
}

Runtime::~Runtime() {
  if (auto r = close(); !r) Log::line(r.error());
  engine_.reset();
  if (logSink_) Log::removeSink(logSink_);
}

void Runtime::frame(double unscaledDelta) {
  for (auto& message : host_->transport().takeIncoming()) engine_->input().push(HostMessage{message});
  const int steps = pacing_.framesThisTick ? pacing_.framesThisTick() : 1;
  auto* render = engine_->system<RenderSystem>();
  if (steps <= 0) {
    if (render) render->render(*engine_);
    return;
  }
  for (int i = 0; i < steps; ++i) {
    const bool last = i + 1 == steps;
    if (render) render->setDrawing(last);
    engine_->step(unscaledDelta);
    if (!last && pacing_.stillPacing && !pacing_.stillPacing()) break;
  }
  if (render) render->setDrawing(true);
}

Result<void> Runtime::close() {
  // The store answers every close with how its last write went, so a failure is never lost by
  // closing twice.
  closed_ = true;
  if (!prefs_) return {};
  return prefs_->close();
}

}  // namespace engine
