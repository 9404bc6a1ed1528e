#pragma once
// Records every run and plays recorded runs back, exactly.
//
// Recording. When a scene the game calls a run loads, the system notes the start state (see
// replay.hpp), gives the random generator a fresh seed of its own drawing, and from then on keeps
// every input event that reaches the game (the input's observer) with its frame, the UI's screen size
// and the poses of the game's chosen object (the vehicle). The game ends the run with endRun() when it
// asks for a win or fail panel; at the end of that frame the state is hashed and the finished replay
// handed to onRecorded. Leaving the scene any other way drops the run.
//
// Playing. play() loads the replay's scene; when the old scene is gone the start state is put back
// (store, statics, kept labels, rewards, input held, seed, date, screen size, time scale); then each
// frame gets exactly the recorded events, while outside events (window, host) wait aside. After the
// recorded number of frames the state is hashed and compared. A sandboxed play (watching a run again
// inside a game) runs on a scratch copy of the store and, when it ends, puts back the game's store,
// statics, random generator and date, so watching changes nothing the player owns; the host hears
// nothing while a replay plays. While a run is watched again the watcher's bar (WatchControls)
// pauses it, plays it ×2 or ×4, or skips it to its end; a skipped watch's result is not checked.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/application.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/replay/replay.hpp"
#include "platform/replay/watch_controls.hpp"

namespace engine {
class Engine;
class GameObject;
class PrefStore;
class Runtime;
}  // namespace engine

namespace engine::replay {

// What the game tells the replays about itself.
struct ReplayHooks {
  std::string gameVersion;
  std::function<bool(const std::string& scene)> isRunScene;
  // Which store keys are part of the hashed state (all when empty).
  KeyFilter countsKey;
  // Game state outside the store and statics that a run depends on (mode, vehicle).
  std::function<std::map<std::string, std::string>(Engine&)> captureContext;
  std::function<void(Engine&, const std::map<std::string, std::string>&)> restoreContext;
  // Registers the callback of a host reward the run had but this game lacks; false if it cannot.
  std::function<bool(Engine&, const std::string& rewardKey)> restoreReward;
  // Why the game cannot play a replay at all (a value it cannot use), or nothing when it can.
  std::function<std::optional<std::string>(const Replay&)> whyUnplayable;
  // The object whose parts' poses are kept (the vehicle), once it exists.
  std::function<GameObject*(Engine&)> poseSubject;
  // A run has begun (recorded or played), after its scene went live.
  std::function<void(Engine&)> runStarted;
};

struct PlayResult {
  bool matched = false;
  StateHash expected, actual;
  std::uint32_t frames = 0;
  std::optional<std::uint32_t> endedAt;  // the frame the game ended the run in during the replay
  bool skipped = false;                  // the watcher skipped to the end: not checked
  // "the replayed run ended in its recorded state 1f2e…" or what differed: the parts of the state,
  // the frame it ended in, or both.
  std::string summary() const;
};

class ReplaySystem : public EngineSystem {
 public:
  // Adds the system to the runtime's engine (and finds it there as a service).
  static ReplaySystem& install(Runtime& runtime, ReplayHooks hooks);
  static ReplaySystem* of(Engine& engine);

  explicit ReplaySystem(Runtime& runtime, ReplayHooks hooks);
  ~ReplaySystem() override;

  const ReplayHooks& hooks() const { return hooks_; }

  // ---- recording ----
  void setRecording(bool on) { recordingEnabled_ = on; }
  // A run is under way (being recorded or played back).
  bool inRun() const { return recording_ || (playing_ && started_); }
  bool recording() const { return recording_; }
  // The game asks for a win or fail panel: the run ends with this frame. Only the first call counts.
  void endRun(const std::string& outcome);
  bool runEnded() const { return endFrame_.has_value(); }
  // Game seconds since the run began.
  double runSeconds() const;
  // The stored value at the run's start (the store keeps changing during it).
  std::optional<PrefValue> startValue(const std::string& key) const;
  const std::string& runScene() const { return current_.scene; }
  // The name the game gives the file of the run being recorded (handed back in Replay::fileName).
  void setRunFileName(std::string name) { current_.fileName = std::move(name); }
  std::function<void(const Replay&)> onRecorded;
  const std::shared_ptr<const Replay>& lastRecorded() const { return last_; }

  // ---- playing ----
  // Starts playing at the end of this frame (or at once between frames: call between frames with
  // loadNow). sandbox: watching inside a game (see above). A refusal says why in words that follow
  // "cannot play the replay FILE: ".
  Result<void> play(Replay replay, bool sandbox, bool loadNow = false);
  bool playing() const { return playing_; }
  std::function<void(const PlayResult&)> onPlayed;
  // The frame of the run being played or recorded (1 = its first).
  std::uint32_t runFrame() const;

  // ---- watching again: the watcher's bar ----
  bool watching() const { return playing_ && sandbox_; }
  bool watchPaused() const { return watchPaused_; }
  int watchSpeed() const { return watchSpeed_; }
  // The start of the watched run before its first input (the player not yet touching anything) goes
  // by at kIdleFramesPerTick, up to kIdleLeadFrames before that input; the bar's controls still work.
  static constexpr int kIdleFramesPerTick = 8;
  static constexpr std::uint32_t kIdleLeadFrames = 30;
  bool watchForwardingIdle() const;
  bool watchSkipping() const { return skipping_; }
  const WatchControls& watchControls() const { return controls_; }
  // Engine frames this window frame runs (the runtime's pacing): the watcher's input is read here.
  int framesThisTick();

  // ---- the frame ----
  void sceneCleared(Engine& engine) override;
  void sceneLoaded(Engine& engine) override;
  void lateUpdate(Engine& engine) override;
  void endFrame(Engine& engine) override;

 private:
  void beginRecording(Engine& engine);
  void captureStart(Engine& engine, Replay& into);
  void applyStart(Engine& engine, const Replay& from);
  void feed(Engine& engine, std::uint32_t upToFrame);
  void samplePoses(Engine& engine);
  void finishRecording(Engine& engine);
  void finishPlaying(Engine& engine);
  void stopRecording();
  void observe(std::uint64_t frame, const InputEvent& event);
  void apply(WatchControls::Action action);

  Engine& engine_;  // the runtime's; kept so the system can let go of it while the engine is torn down
  ReplayHooks hooks_;
  bool recordingEnabled_ = true;

  bool recording_ = false;
  Replay current_;  // the run being recorded, or the one being played
  std::map<std::string, PrefValue> startPrefs_;
  std::uint64_t startFrame_ = 0;
  double startTime_ = 0;
  std::optional<std::uint32_t> endFrame_;
  std::string endOutcome_;
  Vec2 lastScreen_{0, 0};
  ObjectRef subject_;
  std::vector<ObjectRef> parts_;
  std::shared_ptr<const Replay> last_;

  bool playing_ = false;
  bool started_ = false;  // the replay's scene has loaded
  bool sandbox_ = false;
  std::size_t nextInput_ = 0, nextScreen_ = 0;
  struct Saved {
    PrefStore* store = nullptr;
    std::unique_ptr<PrefStore> scratch;
    std::vector<std::pair<std::string, std::string>> statics;
    Random random;
    std::optional<CalendarDate> today;
  };
  std::unique_ptr<Saved> saved_;

  WatchControls controls_;
  bool watchPaused_ = false;
  int watchSpeed_ = 1;
  std::uint32_t idleUntil_ = 0;  // the watched run's first frame with an input (0: none to wait for)
  bool skipping_ = false;
  std::vector<InputEvent> hostWhileWatching_;  // the host's messages, delivered when the watch ends
};

}  // namespace engine::replay
