/*
 * Records runs of the game and plays them back through the live engine, then compares the state a
 * replayed run ends in with the recorded one. Clearing a run scene begins a recording; clearing
 * the replay's scene restores its start state. After that the per-frame calls carry the work:
 * input and poses go into current_ while recording, and recorded input comes out of it while
 * playing. Both modes share current_ and the start and end frames, so they must exclude each
 * other: play stops a recording first, and none begins while playing_ is set.
 */
#include "platform/replay/replay_system.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/message_text.hpp"
#include "platform/core/statics.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/render_system.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine::replay {

namespace {

// A skipped watch's engine frames per window frame: a minute of run in about six frames.
constexpr int kSkipFramesPerTick = 600;

// Pads with zeros, so day 7 becomes 07; applyStart reads the text back through parseIsoDate.
std::string isoDate(const CalendarDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// The labels of the objects kept across loads, in tree order: they carry texts from earlier runs.
template <class F>
void forEachKeptText(Engine& engine, F&& f) {
  for (const auto& root : engine.keptRoots()) {
    if (root->destroyed()) continue;
    std::vector<Text*> texts;
    root->getComponentsInChildren<Text>(texts, true);
    for (Text* t : texts)
      if (!t->destroyed()) f(*t);
  }
}

// Each value is kept as JSON text, the form writeStatics parses. Statics that cannot be written
// are left out, since a replay could not restore them.
std::vector<std::pair<std::string, std::string>> readStatics() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, reader] : Statics::all())
    if (Statics::writable(name)) out.emplace_back(name, reader().dump());
  return out;
}

void writeStatics(const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [name, text] : values) {
    // With exceptions turned off, text that is not JSON comes back as a discarded value. One bad
    // static is then logged and the others are still set.
    const auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !Statics::write(name, value))
      Log::line("replay: the static " + clipForMessage(name) + " could not be set to " + clipForMessage(text));
  }
}

// Where a part lies below the tracked root: the names down from it ("" for the root).
std::string relativePath(const GameObject& root, const GameObject& part) {
  // Built from the part upwards, each parent put in front: a Wheel under an Axle under the root
  // starts as "Wheel", becomes "Axle/Wheel", and the walk stops before adding the root's own name.
  std::string path;
  for (const GameObject* o = &part; o && o != &root; o = o->parent())
    path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

}  // namespace

std::string PlayResult::summary() const {
  if (skipped) return "the watcher skipped to the end of the run; not checked";
  if (matched) return "the replayed run ended in its recorded state " + actual.hex();
  std::string ending;
  if (!endedAt)
    ending = "the game did not end the replayed run, recorded as ending in frame " + std::to_string(frames);
  else if (*endedAt != frames)
    ending = "it ended in frame " + std::to_string(*endedAt) + ", recorded in frame " + std::to_string(frames);
  // matched needs both an equal state and an equal end frame, so equal states at this point mean
  // the end frame is missing or different, and `ending` has been filled in above.
  if (actual == expected)
    return "the replayed run reached its recorded state " + actual.hex() + " but did not end as recorded: " + ending;
  std::string s = "the replayed run did not end in its recorded state: " + actual.hex() + " instead of " +
                  expected.hex() + " (" + expected.differences(actual) + " differ)";
  if (!ending.empty()) s += "; " + ending;
  return s;
}

ReplaySystem& ReplaySystem::install(Runtime& runtime, ReplayHooks hooks) {
  Engine& e = runtime.engine();
  // A second call returns the system already there and drops the hooks it was given.
  if (auto* existing = e.service<ReplaySystem>()) return *existing;
  auto& system = static_cast<ReplaySystem&>(e.addSystem(std::make_unique<ReplaySystem>(runtime, std::move(hooks))));
  e.provide<ReplaySystem>(&system);
  // These callbacks refer to the system by reference and the overlay is a pointer into it, while
  // the engine owns the system; they may be used only as long as it lives.
  runtime.setFramePacing({[&system] { return system.framesThisTick(); }, [&system] { return system.watching(); }});
  if (auto* render = e.system<RenderSystem>()) render->addOverlay(&system.controls_);
  return system;
}

ReplaySystem* ReplaySystem::of(Engine& engine) {
  return engine.service<ReplaySystem>();
}

ReplaySystem::ReplaySystem(Runtime& runtime, ReplayHooks hooks) : engine_(runtime.engine()), hooks_(std::move(hooks)) {
  // The observer captures this, so the destructor has to take it off again.
  engine_.input().setObserver([this](std::uint64_t frame, const InputEvent& e) { observe(frame, e); });
}

ReplaySystem::~ReplaySystem() {
  engine_.input().setObserver({});
  // The bar stays on the render system's list: the two go with the engine, which draws no more.
  if (saved_ && saved_->store) engine_.provide<PrefStore>(saved_->store);
}

// Gives 0 both outside a run and in the frame whose scene clear began it; a caller that must tell
// the two apart also asks inRun().
std::uint32_t ReplaySystem::runFrame() const {
  if (!inRun()) return 0;
  return static_cast<std::uint32_t>(engine_.time().frameCount - startFrame_);
}

double ReplaySystem::runSeconds() const {
  return inRun() ? engine_.time().time - startTime_ : 0;
}

std::optional<PrefValue> ReplaySystem::startValue(const std::string& key) const {
  if (!inRun()) return std::nullopt;
  auto it = startPrefs_.find(key);
  if (it == startPrefs_.end()) return std::nullopt;
  return it->second;
}

void ReplaySystem::observe(std::uint64_t frame, const InputEvent& event) {
  // Input arriving after endRun in the same frame is not recorded: the run's length is already
  // settled, and only the closing hash is still to come.
  if (!recording_ || endFrame_) return;
  current_.inputs.push_back({static_cast<std::uint32_t>(frame - startFrame_), event});
}

// ---------------------------------------------------------------- start state

void ReplaySystem::captureStart(Engine& engine, Replay& r) {
  r.gameVersion = hooks_.gameVersion;
  r.scene = engine.sceneName();
  r.today = isoDate(engine.app().today());
  if (auto* ui = engine.system<UiSystem>()) r.screen = ui->screenSize(engine);
  r.timeScale = engine.timeScale();
  if (hooks_.captureContext) r.context = hooks_.captureContext(engine);
  if (auto* store = engine.service<PrefStore>()) r.prefs = store->entries();
  r.statics = readStatics();
  forEachKeptText(engine, [&](Text& t) { r.keptTexts.emplace_back(t.gameObject().path(), t.text); });
  if (auto* host = engine.service<HostBridge>()) r.rewardKeys = host->rewardKeys();
  for (const auto& root : engine.keptRoots())
    if (!root->destroyed()) r.keptRoots.push_back(root->name());
  r.held = engine.input().held();
}

// Puts the engine into the recorded start state. It runs when the replay's scene has been cleared.
// Things that cannot be restored are logged and the replay goes on, so a mismatch shows up in the
// final comparison rather than stopping it here.
void ReplaySystem::applyStart(Engine& engine, const Replay& r) {
  if (auto d = parseIsoDate(r.today)) engine.app().fixToday(d);
  if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(r.screen);
  engine.setTimeScale(r.timeScale);
  if (auto* store = engine.service<PrefStore>()) {
    // This empties whichever store the engine provides at the moment. In a sandboxed replay that
    // is the scratch store play() has put in place; without the sandbox it is the game's own
    // store, and the recorded entries replace its contents.
    store->deleteAll();
    for (const auto& [key, value] : r.prefs) store->set(key, value);
  }
  // The process-wide objects are those of the recording: one this game has and the recording had not
  // (a service its first scene brought) goes; one it lacks cannot be made, and is reported.
  std::vector<std::string> expected = r.keptRoots;
  // Walks a copy, because destroying a root may change the engine's list. Each match uses up one
  // expected name, so names are matched by number too: with two roots of one name recorded and
  // three here, the third is destroyed.
  for (const auto& root : std::vector(engine.keptRoots())) {
    if (root->destroyed()) continue;
    auto it = std::find(expected.begin(), expected.end(), root->name());
    if (it != expected.end()) {
      expected.erase(it);
    } else {
      engine.destroyImmediate(*root);
    }
  }
  for (const auto& name : expected)
    Log::line("replay: the recording had the kept object \"" + clipForMessage(name) +
              "\", which this game has not; the replay may differ");
  writeStatics(r.statics);
  std::size_t i = 0;
  bool sameLabels = true;
  // Labels are paired by position and the path must agree as well. A label missing in the middle
  // shifts the later ones, whose texts are then left alone unless the paths happen to agree; one
  // missing at the end is caught by comparing i with the recorded count.
  forEachKeptText(engine, [&](Text& t) {
    if (i < r.keptTexts.size() && r.keptTexts[i].first == t.gameObject().path())
      t.text = r.keptTexts[i].second;
    else
      sameLabels = false;
    ++i;
  });
  if (!sameLabels || i != r.keptTexts.size())
    Log::line("replay: the labels kept across scenes are not those of the recording; the replay may differ");
  if (auto* host = engine.service<HostBridge>()) {
    // The binary search needs rewardKeys() to return its keys sorted. The hook is asked only for
    // keys that are not there already.
    const auto have = host->rewardKeys();
    for (const auto& key : r.rewardKeys)
      if (!std::binary_search(have.begin(), have.end(), key) &&
          !(hooks_.restoreReward && hooks_.restoreReward(engine, key)))
        Log::line("replay: the host reward " + clipForMessage(key) +
                  " had a callback in the recording and has none here");
  }
  if (hooks_.restoreContext) hooks_.restoreContext(engine, r.context);
  engine.input().restoreHeld(r.held);
  // Reseeding comes last, so that random numbers drawn by the restoring steps and hooks above
  // cannot shift the sequence the run starts with.
  engine.random().reseed(r.seed);
}

// ---------------------------------------------------------------- recording

void ReplaySystem::beginRecording(Engine& engine) {
  current_ = Replay{};
  captureStart(engine, current_);
  // A seed of the run's own, drawn from the game's generator: the run replays from it alone.
  current_.seed = engine.random().next();
  // The generator restarts from the drawn seed before the run goes on, just as applyStart does
  // with the stored one. Without this the recorded run would continue the old sequence, which no
  // replay could reproduce.
  engine.random().reseed(current_.seed);
  startPrefs_ = std::map<std::string, PrefValue>(current_.prefs.begin(), current_.prefs.end());
  startFrame_ = engine.time().frameCount;
  startTime_ = engine.time().time;
  endFrame_.reset();
  lastScreen_ = current_.screen;
  subject_ = {};
  parts_.clear();
  recording_ = true;
}

void ReplaySystem::stopRecording() {
  recording_ = false;
  endFrame_.reset();
  subject_ = {};
  parts_.clear();
}

// Only notes the frame and the outcome, and the first call wins. The recording is closed in
// endFrame, so its hash includes whatever the rest of this frame still changes. During a replay
// the noted frame is what finishPlaying compares with the recorded length.
void ReplaySystem::endRun(const std::string& outcome) {
  if (!inRun() || endFrame_) return;
  endFrame_ = runFrame();
  endOutcome_ = outcome;
}

void ReplaySystem::samplePoses(Engine& engine) {
  PoseTrack& track = current_.poses;
  // The subject is chosen once a run. parts_ stays filled even if the subject is destroyed later,
  // which keeps the number of poses per sample fixed; the indexing of track.poses depends on that.
  if (!subject_ && parts_.empty() && hooks_.poseSubject) {
    if (GameObject* s = hooks_.poseSubject(engine)) {
      subject_ = ObjectRef(s);
      // The root and every part with a body of its own: the rest move with them.
      std::vector<Rigidbody2D*> bodies;
      s->getComponentsInChildren<Rigidbody2D>(bodies, true);
      track.parts.clear();
      for (Rigidbody2D* b : bodies) {
        track.parts.push_back(relativePath(*s, b->gameObject()));
        parts_.emplace_back(&b->gameObject());
      }
      // Makes the subject itself part 0, with the path "", whether or not it has a body.
      if (bodies.empty() || &bodies.front()->gameObject() != s) {
        track.parts.insert(track.parts.begin(), "");
        parts_.insert(parts_.begin(), ObjectRef(s));
      }
    }
  }
  if (parts_.empty()) return;
  const std::uint32_t frame = runFrame();
  // Samples fall on frames 1, 1 + interval, 1 + 2 * interval and so on. Frame 0 is ruled out first
  // because frame - 1 would wrap round. With an interval of 5, frame 11 is sampled and `due` is 3,
  // for frames 1, 6 and 11; a subject first seen in frame 9 gets all three samples at frame 11.
  if (frame == 0 || (frame - 1) % track.interval != 0) return;
  const std::size_t due = (frame - 1) / track.interval + 1;  // samples there should be after this one
  const std::size_t n = parts_.size();
  std::vector<PoseTrack::Pose> now(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (GameObject* o = parts_[i].get()) {
      now[i] = {o->position().x, o->position().y, o->rotation()};
    } else if (track.samples() > 0) {
      now[i] = track.poses[(track.samples() - 1) * n + i];  // a lost part stays where it was last
    }
  }
  // A subject that appeared late fills the samples before it with its first pose.
  while (track.samples() < due) track.poses.insert(track.poses.end(), now.begin(), now.end());
}

void ReplaySystem::finishRecording(Engine& engine) {
  current_.frames = *endFrame_;
  current_.outcome = endOutcome_;
  current_.gameSeconds = engine.time().time - startTime_;
  current_.endHash = hashState(engine, hooks_.countsKey);
  // current_ is moved out and reset, and the recording stopped, before onRecorded is called, so
  // the callback finds no recording under way. The shared pointer in last_ keeps the finished run
  // alive.
  auto done = std::make_shared<const Replay>(std::move(current_));
  current_ = Replay{};
  stopRecording();
  last_ = done;
  if (onRecorded) onRecorded(*done);
}

// ---------------------------------------------------------------- playing

Result<void> ReplaySystem::play(Replay replay, bool sandbox, bool loadNow) {
  // The refusals down to whyUnplayable come before anything is changed, so a refused replay leaves
  // a recording under way untouched.
  if (playing_) return fail("a replay is already playing");
  Engine& engine = engine_;
  if (replay.gameVersion != hooks_.gameVersion)
    return fail("it was recorded by stickdrive " + clipForMessage(replay.gameVersion) + "; this is stickdrive " +
                hooks_.gameVersion);
  if (engine.sceneSource() && !engine.sceneSource()->sceneExists(replay.scene))
    return fail("its scene \"" + clipForMessage(replay.scene) + "\" does not exist");
  if (hooks_.whyUnplayable)
    if (auto why = hooks_.whyUnplayable(replay)) return fail(*why);
  stopRecording();
  current_ = std::move(replay);
  playing_ = true;
  started_ = false;
  sandbox_ = sandbox;
  nextInput_ = nextScreen_ = 0;
  endFrame_.reset();
  watchPaused_ = skipping_ = false;
  watchSpeed_ = 1;
  // A run that began with something held, or that holds no input at all, has no idle start.
  const HeldInput& held = current_.held;
  const bool heldAtStart = !held.keys.empty() || !held.controls.empty() || !held.pointers.empty() || !held.pads.empty();
  // Frame of the first input, up to which a watch may be hurried along; 0 turns that off.
  idleUntil_ = heldAtStart || current_.inputs.empty() ? 0 : current_.inputs.front().frame;
  hostWhileWatching_.clear();
  controls_.setState(false, 1);
  controls_.setShown(sandbox);
  if (sandbox) {
    saved_ = std::make_unique<Saved>();
    saved_->store = engine.service<PrefStore>();
    saved_->statics = readStatics();
    saved_->random = engine.random();
    saved_->today = engine.app().fixedToday();
    if (saved_->store) {
      const auto scratch = saved_->store->file().parent_path() / "replays" / "watching.sqlite";
      std::error_code ec;
      // The -wal and -shm files are SQLite's companions to a database. Left over from an earlier
      // watch, they could be taken as belonging to the new scratch store, so all three go
      // together.
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(scratch.string() + suffix, ec);
      auto opened = PrefStore::open(scratch);
      if (!opened) {
        playing_ = false;
        saved_.reset();
        return fail("cannot make a scratch store to watch the run on: " + opened.error());
      }
      saved_->scratch = std::move(opened).value();
      engine.provide<PrefStore>(saved_->scratch.get());
    }
  }
  if (auto* host = engine.service<HostBridge>()) host->setMuted(true);
  engine.input().holdExternal(true);
  if (loadNow) {
    // A failed load ends through finishPlaying, which lifts the input hold and the mute and undoes
    // the sandbox. onPlayed is therefore called in this case too.
    if (auto loaded = engine.loadSceneNow(current_.scene); !loaded) {
      finishPlaying(engine);
      return loaded;
    }
  } else {
    engine.loadScene(current_.scene);
  }
  return {};
}

void ReplaySystem::feed(Engine& engine, std::uint32_t upTo) {
  // The cursor only moves forward, so calling this again with the same frame pushes nothing twice.
  while (nextInput_ < current_.inputs.size() && current_.inputs[nextInput_].frame <= upTo)
    engine.input().pushReplayed(current_.inputs[nextInput_++].event);
  while (nextScreen_ < current_.screens.size() && current_.screens[nextScreen_].frame <= upTo)
    if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(current_.screens[nextScreen_++].size);
}

void ReplaySystem::finishPlaying(Engine& engine) {
  PlayResult result;
  result.expected = current_.endHash;
  result.frames = current_.frames;
  result.endedAt = endFrame_;
  result.skipped = skipping_;
  if (started_ && !skipping_) {
    // The hash has to be taken before the sandbox is undone below, while the replayed run's store
    // and statics are still in place. A skipped run, or one that never started, is not hashed and
    // stays unmatched.
    result.actual = hashState(engine, hooks_.countsKey);
    result.matched = result.actual == result.expected && endFrame_ == current_.frames;
  }
  playing_ = false;
  controls_.setShown(false);
  watchPaused_ = skipping_ = false;
  watchSpeed_ = 1;
  started_ = false;
  endFrame_.reset();
  engine.input().holdExternal(false);
  // What the host and the window sent meanwhile: the host's grants are delivered now, the rest was
  // meant for frames that have passed.
  for (auto& event : std::exchange(hostWhileWatching_, {})) engine.input().push(std::move(event));
  for (auto& event : engine.input().takeHeldBack())
    if (std::holds_alternative<HostMessage>(event)) engine.input().push(std::move(event));
  // The replayed hands let go; what the player holds now waits for its release.
  engine.input().endHeld();
  if (auto* host = engine.service<HostBridge>()) host->setMuted(false);
  if (auto* ui = engine.system<UiSystem>()) ui->setScreenSize(std::nullopt);
  if (saved_) {
    // The engine gets its own store back before the scratch store is destroyed, otherwise it would
    // be left with a dangling pointer. The file's path is copied out first because the scratch
    // object is gone by the time the files are removed.
    if (saved_->store) engine.provide<PrefStore>(saved_->store);
    if (saved_->scratch) {
      const auto file = saved_->scratch->file();
      (void)saved_->scratch->close();
      saved_->scratch.reset();
      std::error_code ec;
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
    }
    writeStatics(saved_->statics);
    engine.random() = saved_->random;
    engine.app().fixToday(saved_->today);
    saved_.reset();
  }
  Log::line("replay of " + clipForMessage(current_.scene) + ": " + result.summary());
  // Called last, with playing_ cleared and the saved state restored, so the callback may start
  // another replay.
  if (onPlayed) onPlayed(result);
}

// ---------------------------------------------------------------- watching again

int ReplaySystem::framesThisTick() {
  if (!watching()) return 1;
  const Vec2 screen = [&] {
    if (auto* render = engine_.system<RenderSystem>()) return render->renderer().outputSize();
    return Vec2{1280, 720};
  }();
  for (auto& event : engine_.input().takeHeldBack()) {
    if (std::holds_alternative<HostMessage>(event))
      hostWhileWatching_.push_back(std::move(event));
    else
      apply(controls_.actionOf(event, screen));
  }
  const bool idle = watchForwardingIdle();
  controls_.setState(watchPaused_, watchSpeed_, idle);
  // A skipped watch runs to its end in a few frames, drawing none of it.
  if (skipping_) return kSkipFramesPerTick;
  if (watchPaused_) return 0;
  if (idle) {
    // Frames left before the lead-in to the first input. The idle check has just held, so this is
    // above zero and the unsigned subtraction cannot wrap. Capping with it stops the fast stretch
    // exactly there: with a first input at frame 300, a lead of 60 and the run at frame 230, at
    // most 10 frames are run.
    const std::uint32_t left = idleUntil_ - kIdleLeadFrames - runFrame();
    return static_cast<int>(std::min<std::uint32_t>(std::max<std::uint32_t>(kIdleFramesPerTick, watchSpeed_), left));
  }
  return watchSpeed_;
}

bool ReplaySystem::watchForwardingIdle() const {
  return watching() && !skipping_ && idleUntil_ > kIdleLeadFrames && runFrame() + kIdleLeadFrames < idleUntil_;
}

void ReplaySystem::apply(WatchControls::Action action) {
  using Action = WatchControls::Action;
  const auto& speeds = WatchControls::kSpeeds;
  const auto at = std::find(speeds.begin(), speeds.end(), watchSpeed_) - speeds.begin();
  switch (action) {
    case Action::None:
      return;
    case Action::TogglePause:
      watchPaused_ = !watchPaused_;
      return;
    case Action::Speed1:
    case Action::Speed2:
    case Action::Speed4:
      // The action's distance from Speed1 is the index into kSpeeds, so the speed actions must be
      // declared in a row and in the order of that table.
      watchSpeed_ = speeds[static_cast<std::size_t>(action) - static_cast<std::size_t>(Action::Speed1)];
      watchPaused_ = false;
      return;
    case Action::Faster:
      watchSpeed_ = speeds[std::min<std::size_t>(static_cast<std::size_t>(at) + 1, speeds.size() - 1)];
      watchPaused_ = false;
      return;
    case Action::Slower:
      watchSpeed_ = speeds[at > 0 ? static_cast<std::size_t>(at) - 1 : 0];
      watchPaused_ = false;
      return;
    case Action::Skip:
      skipping_ = true;
      watchPaused_ = false;
      return;
  }
}

// ---------------------------------------------------------------- the frame

void ReplaySystem::sceneCleared(Engine& engine) {
  if (playing_) {
    // Clears of other scenes are ignored until the replay's own scene comes up, as a requested
    // load may not have happened yet.
    if (!started_ && engine.sceneName() == current_.scene) {
      applyStart(engine, current_);
      startPrefs_ = std::map<std::string, PrefValue>(current_.prefs.begin(), current_.prefs.end());
      startFrame_ = engine.time().frameCount;
      startTime_ = engine.time().time;
      started_ = true;
      // Input for frame 1 must be waiting before that frame begins; endFrame supplies the later
      // frames, each one ahead.
      feed(engine, 1);
    } else if (started_) {
      // The replayed game left its scene before the run's end: the replay is over.
      finishPlaying(engine);
    }
    return;
  }
  stopRecording();
  if (recordingEnabled_ && hooks_.isRunScene && hooks_.isRunScene(engine.sceneName())) beginRecording(engine);
}

void ReplaySystem::sceneLoaded(Engine& engine) {
  // Frame 0 is the frame in which the run's scene was cleared, so a load later in the run does not
  // report a second start.
  if (inRun() && runFrame() == 0 && hooks_.runStarted) hooks_.runStarted(engine);
}

void ReplaySystem::lateUpdate(Engine& engine) {
  if (!recording_ || endFrame_) return;
  // An overlong run is dropped whole rather than cut short, since claimsAnImpossibleRun would
  // refuse a longer one when the file is read.
  if (runFrame() >= kLongestRunFrames) {
    Log::line("replay: the run in " + current_.scene + " has gone on for " + std::to_string(kLongestRunFrames) +
              " frames, longer than a replay keeps; it is not recorded");
    stopRecording();
    current_ = Replay{};
    return;
  }
  samplePoses(engine);
  if (auto* ui = engine.system<UiSystem>()) {
    const Vec2 size = ui->screenSize(engine);
    if (size.x != lastScreen_.x || size.y != lastScreen_.y) {
      // The change is stored under the frame in which it was noticed, and feed applies it before
      // that same frame runs.
      current_.screens.push_back({runFrame(), size});
      lastScreen_ = size;
    }
  }
}

void ReplaySystem::endFrame(Engine& engine) {
  if (recording_) {
    if (endFrame_) finishRecording(engine);
    return;
  }
  if (!playing_ || !started_) return;
  const std::uint32_t frame = runFrame();
  // The replay is closed at the end of the recorded last frame, the same point at which
  // finishRecording took its hash. For a run of 100 frames, the end of frame 99 feeds the input
  // for 100, and the end of frame 100 finishes.
  if (frame >= current_.frames) {
    finishPlaying(engine);
    return;
  }
  feed(engine, frame + 1);
  // Outside events that came in this frame wait; only the recording speaks to the game.
}

}  // namespace engine::replay
