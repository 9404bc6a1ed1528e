/*
 * Connects the engine's replay system to the game through a set of hooks. install() makes the
 * library over the replays folder, provides it to the engine, and fills the hooks before handing
 * them to the system. The helpers ahead of it answer those hooks by parsing scene, object and
 * reward names. When saving is on, each recorded run is written through the same library.
 */
#include "services/run_replays.hpp"

#include <charconv>
#include <memory>
#include <optional>

#include "foundation/process_statics.hpp"
#include "foundation/run_records.hpp"
#include "levelgen/level_description.hpp"
#include "match/run_ghost.hpp"
#include "menus/coin_packs.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/message_text.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/replay/replay_library.hpp"
#include "platform/replay/replay_system.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

// True for the prefix followed by at least one digit and nothing else: with "player", "player3"
// passes while "player" and "player3x" fail. "playervip1" fails too, since 'v' is no digit, which
// is why callers test both vehicle prefixes.
bool numbered(const std::string& scene, const std::string& prefix) {
  if (scene.size() <= prefix.size() || scene.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < scene.size(); ++i)
    if (scene[i] < '0' || scene[i] > '9') return false;
  return true;
}

// The vehicle a run drives: a survival level the garage's, a map or race the shop's.
std::string vehicleTemplate(const std::string& scene) {
  // A name that does not parse takes the arena vehicle as well, so the result is never empty.
  const auto level = levelgen::parseLevelName(scene);
  if (level && level->mode == levelgen::LevelMode::Survival)
    return "Player/player" + std::to_string(ProcessStatics::survivalVehicle);
  return "PlayerVip/playervip" + std::to_string(ProcessStatics::arenaVehicle);
}

// The spawned vehicle: a root of the scene named after its template ("player3", "playervip1").
engine::GameObject* spawnedVehicle(engine::Engine& engine) {
  for (const auto& root : engine.sceneRoots()) {
    // A destroyed root can still be listed, so it is passed over and the first live match is
    // returned.
    if (root->destroyed()) continue;
    const std::string& name = root->name();
    if (numbered(name, "playervip") || numbered(name, "player")) return root.get();
  }
  return nullptr;
}

constexpr std::string_view kCoinPackReward = "RewardGetCoin";

// The coin pack a grant's key names ("RewardGetCoin3" is pack 3), if it names one that exists.
std::optional<int> coinPackOf(const std::string& key) {
  if (!numbered(key, std::string(kCoinPackReward))) return std::nullopt;
  int index = 0;
  const char* digits = key.data() + kCoinPackReward.size();
  // numbered() accepts any count of digits, so a number too large for int gets this far and is
  // turned away by the error from from_chars.
  const auto [end, error] = std::from_chars(digits, key.data() + key.size(), index);
  if (error != std::errc() || end != key.data() + key.size() || !CoinPacks::coinsOfPack(index)) return std::nullopt;
  return index;
}

// A coin pack's grant ("RewardGetCoin3") pays without its screen, so a replay can register it again.
bool restoreReward(engine::Engine& engine, const std::string& key) {
  const auto pack = coinPackOf(key);
  auto* host = engine.service<engine::HostBridge>();
  if (!host || !pack) return false;
  const int index = *pack;
  const bool muted = host->muted();
  host->setMuted(true);  // registered again, not asked for again
  // The request drops the "Reward" prefix: key "RewardGetCoin3" is asked for as "GetCoin3". The
  // callback holds its own copy of the index, so it does not depend on this call's locals.
  host->requestRewardedAd("GetCoin" + std::to_string(index), [index] {
    if (auto coins = CoinPacks::coinsOfPack(index)) CoinPacks::addCoins(*coins);
  });
  // Puts back the state found on entry, so a host that was already muted stays muted.
  host->setMuted(muted);
  return true;
}

}  // namespace

bool RunReplays::isRunScene(const std::string& scene) {
  return levelgen::parseLevelName(scene).has_value();
}

engine::replay::ReplaySystem& RunReplays::install(engine::Runtime& runtime, const std::string& version, bool saveRuns) {
  engine::Engine& engine = runtime.engine();
  const std::filesystem::path folder = runtime.prefs().file().parent_path() / kFolder;
  auto* library = new engine::replay::ReplayLibrary(folder);
  // Owns the libraries until the process exits, which keeps the raw pointer captured by onRecorded
  // valid after install() returns.
  static std::vector<std::unique_ptr<engine::replay::ReplayLibrary>> libraries;  // one per runtime made
  libraries.emplace_back(library);
  engine.provide<engine::replay::ReplayLibrary>(library);

  engine::replay::ReplayHooks hooks;
  hooks.gameVersion = version;
  hooks.isRunScene = isRunScene;
  hooks.countsKey = [](std::string_view key) { return !RunRecords::isOwnKey(key); };
  hooks.captureContext = [](engine::Engine& e) {
    return std::map<std::string, std::string>{{"vehicle", vehicleTemplate(e.sceneName())}};
  };
  hooks.restoreReward = restoreReward;
  // A grant shaped like a coin pack's that names no pack was not recorded by this game.
  hooks.whyUnplayable = [](const engine::replay::Replay& replay) -> std::optional<std::string> {
    for (const auto& key : replay.rewardKeys)
      if (numbered(key, std::string(kCoinPackReward)) && !coinPackOf(key))
        return "it holds the host reward \"" + engine::clipForMessage(key) + "\", which names no coin pack";
    // Reward keys of other shapes raise no objection here.
    return std::nullopt;
  };
  hooks.poseSubject = spawnedVehicle;
  hooks.runStarted = [folder, version](engine::Engine& e) { RunGhost::spawnForRun(e, folder, version); };

  auto& watchTexts = engine::replay::WatchControlTexts::global();
  watchTexts.pause = "暂停";
  watchTexts.play = "继续";
  watchTexts.skip = "跳过";
  watchTexts.idle = "快进到出发";
  auto& system = engine::replay::ReplaySystem::install(runtime, std::move(hooks));
  if (saveRuns)
    system.onRecorded = [library](const engine::replay::Replay& replay) {
      std::string name = replay.fileName.empty() ? library->nextName(replay.scene) : replay.fileName;
      // Rebuilt for each recording, so a run that has become a record since the last save is kept
      // too.
      std::set<std::string> kept;
      for (const auto& run : library->runs())
        if (RunRecords::isRecordReplay(run)) kept.insert(run);
      if (auto saved = library->save(name, replay, kept); !saved) engine::Log::line("replays: " + saved.error());
    };
  return system;
}
