/*
 * Drives a killer or bonus match from its start to the load of the next scene. The start takes a
 * snapshot of the lifetime numbers and brings in the vehicle; after that each frame only turns the
 * pause keys into the same calls the buttons make. Pausing stores whichever panel it shows in
 * pausePanel, so the keys, the resume and the clean-up all work on that one. The ways out pick a
 * scene, hide panels, clear the driver's death flag and hand over to MatchSteps::leaveFor, which
 * starts time again.
 */
#include "match/arena_match.hpp"

#include "foundation/null_safe_ui.hpp"
#include "foundation/own_level_play.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_switch.hpp"
#include "foundation/ui_event.hpp"
#include "match/level_pause_keys.hpp"
#include "match/match_steps.hpp"
#include "match/panel_set.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/host/host_bridge.hpp"

namespace {

// Killer and bonus runs use the shared panels; any other mode falls back to the scene's own.
bool UsesSharedPanels(GameMode mode) {
  return mode == GameMode::Killer || mode == GameMode::Bonus;
}

// None also stands for a missing panel set, so a caller that gets Killer or Bonus back knows that
// there is one.
GameMode CurrentMode() {
  PanelSet* panels = PanelSet::findOrCreate();
  return panels ? panels->getGameMode() : GameMode::None;
}

}  // namespace

void ArenaMatch::start() {
  // A fresh run: a driver who died in an earlier run (survival leaves the flag set) must not keep this
  // run's gun silent.
  ProcessStatics::driverDied = false;
  // A missing panel is only logged; the match starts without it.
  if (!winPanel) engine::Log::line("GameControlerKiller on \"" + gameObject().path() + "\": PanelgameWin is not set");
  if (!pausePanel) engine::Log::line("GameControlerKiller on \"" + gameObject().path() + "\": PanelPause is not set");
  setShown(winPanel, false);
  setShown(pausePanel, false);
  // Taken before the vehicle comes in, so that nothing this run adds is part of it: with a stored
  // kill score of 120 here and 150 at the win, the run's own gain is 30.
  atStart = {PlayerPrefs::GetInt(PrefKeys::ScoreKill), ProcessStatics::stickmanHits, ProcessStatics::stickmanKills};
  setNumber(scoreLabel, atStart.killScore);
  setNumber(coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));
  SoundSwitch::Apply();
  // For arenaVehicle 3 the template path is "PlayerVip/playervip3". When it cannot be copied,
  // vehicle stays empty and the match goes on without one.
  vehicle =
      MatchSteps::bringInVehicle(*this, "PlayerVip/" + templatePrefix + std::to_string(ProcessStatics::arenaVehicle),
                                 spawnPoint, mainCamera, "GameControlerKiller");
}

void ArenaMatch::hideRunPanels() {
  setShown(pausePanel, false);
  setShown(failPanel, false);
  setShown(winPanel, false);
}

bool ArenaMatch::canLeaveTo(const std::string& scene, const char* button) const {
  return MatchSteps::canLeaveTo(engine(), scene, std::string("GameControlerKiller.") + button);
}

void ArenaMatch::update() {
  // Any of these panels keeps the keys from pausing. An open pause panel is tested before them, so
  // the keys can still resume from it.
  const bool resultShown = PanelShown(winPanel) || PanelShown(failPanel) || PanelShown(doubleCoinsPanel);
  HandleLevelPauseKeys(
      engine().input(), pausePanel, resultShown, engine().timeScale(), [this] { pause(); }, [this] { resume(); });
}

void ArenaMatch::pause() {
  // Time stays at 0 until resume() or leaveFor() sets it back to 1, so a new way out of the pause
  // panel has to do the same.
  engine().setTimeScale(0);
  const GameMode mode = CurrentMode();
  if (UsesSharedPanels(mode)) {
    // Needs no null check, since a shared mode can only have come from an existing panel set.
    PanelSet* panels = PanelSet::findOrCreate();
    // The same retry button means a newly drawn race in Bonus mode and the chosen map again in
    // Killer mode.
    auto retry = mode == GameMode::Bonus ? MatchSteps::boundAction<&ArenaMatch::restart>(*this)
                                         : MatchSteps::boundAction<&ArenaMatch::retry>(*this);
    // The shared panel replaces the scene's own in this field, which update() reads to know that
    // the match is paused and resume() hides.
    pausePanel =
        engine::ObjectRef(panels->configurePause(MatchSteps::boundAction<&ArenaMatch::resume>(*this), std::move(retry),
                                                 MatchSteps::boundAction<&ArenaMatch::backToMenu>(*this)));
  }
  setShown(pausePanel, true);
  reportUiEvent(engine(), "BtnPause");
  SoundSwitch::PlayClick();
}

void ArenaMatch::resume() {
  SoundSwitch::PlayClick();
  engine().setTimeScale(1);
  reportUiEvent(engine(), "btnContinueGame");
  setShown(pausePanel, false);
}

// With killerMap 7 the scene proposed is "map7". Unlike the other ways out, this one never
// refuses: a missing map turns into a reload of the current scene.
void ArenaMatch::retry() {
  // The map being played comes from the level select. A match entered some other way (a map loaded by
  // name) has no such map number; it replays the scene it is in rather than leave the button dead.
  std::string map = OwnLevelPlay::retryScene(engine().sceneName(), "map" + std::to_string(ProcessStatics::killerMap));
  if (!MatchSteps::sceneExists(engine(), map)) {
    engine::Log::line("GameControlerKiller.btnTryGame: there is no scene \"" + map +
                      "\" for the chosen map; replaying \"" + engine().sceneName() + "\"");
    map = engine().sceneName();
  }
  // The shared panels live on an object kept across scene loads, so one left showing would still
  // be up in the next scene.
  hideRunPanels();
  ProcessStatics::driverDied = false;
  MatchSteps::leaveFor(engine(), map, "btnTryGame", loadingPanel);
}

void ArenaMatch::restart() {
  // The upper bound is one past the last race because the draw leaves it out: range(1, 19) gives 1
  // to 18. The race just played can come up again.
  const std::string race = OwnLevelPlay::retryScene(
      engine().sceneName(), "race" + std::to_string(engine().random().range(1, kRaceCount + 1)));
  // Checked before anything changes, so a refused press leaves the panels, the death flag and the
  // time scale as they were.
  if (!canLeaveTo(race, "btnRefrestGame")) return;
  hideRunPanels();
  ProcessStatics::driverDied = false;
  MatchSteps::leaveFor(engine(), race, "BtnRefrestGame", loadingPanel);
}

void ArenaMatch::backToMenu() {
  const std::string menu = OwnLevelPlay::leaveScene(engine().sceneName(), "menu");
  if (!canLeaveTo(menu, "btnMenu")) return;
  hideRunPanels();
  ProcessStatics::driverDied = false;
  // No loading cover is passed here, unlike in the other ways out.
  MatchSteps::leaveFor(engine(), menu, "btnMenu");
}

void ArenaMatch::next() {
  const std::string next = OwnLevelPlay::leaveScene(engine().sceneName(), "levelselect");
  if (!canLeaveTo(next, "btnNextGame")) return;
  setShown(winPanel, false);
  ProcessStatics::driverDied = false;
  MatchSteps::leaveFor(engine(), next, "btnNextGame", loadingPanel);
}

void ArenaMatch::requestDoubleCoins() {
  auto* host = engine().service<engine::HostBridge>();
  if (!host) {
    engine::Log::line("GameControlerKiller.btnX2CoinReward: no host bridge to ask for the advert");
    return;
  }
  // The callback is a static function and holds no pointer to this match, which may be gone when
  // the advert ends. No coins are paid until it runs.
  host->requestRewardedAd(kDoubleCoinsAdvert, &ArenaMatch::grantDoubleCoins);
}

// Uses the match that is current when the grant arrives, and that match's coinBonus: a bonus of 50
// adds 100 coins. With no match running it logs and adds nothing.
void ArenaMatch::grantDoubleCoins() {
  ArenaMatch* controller = current();
  if (!controller) {
    engine::Log::line("GameControlerKiller: the doubled coins were granted, but no killer or bonus match is running");
    return;
  }
  const int reward = 2 * controller->coinBonus;
  // Preparing the shared notice also hides the win panel's double-coins button. Without a panel
  // set, the scene's own doubleCoinsPanel is shown instead.
  if (PanelSet* panels = PanelSet::findOrCreate()) {
    controller->doubleCoinsPanel = engine::ObjectRef(panels->configureRewardNotice(std::to_string(reward)));
  }
  setShown(controller->doubleCoinsPanel, true);
  // Added to the store before the label is set, because the label reads the new total back from
  // there.
  PlayerPrefs::AddInt(PrefKeys::Coins, reward);
  setNumber(controller->coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));
}

void ArenaMatch::closeDoubleCoinsPanel() {
  setShown(doubleCoinsPanel, false);
}

void ArenaMatch::moreGames() {
  SoundSwitch::PlayClick();
}

// The quoted names are what scene files refer to. The C++ members can be renamed freely, but
// changing a string cuts off the content that uses it.
void ArenaMatch::bind(engine::TypeBuilder<ArenaMatch>& type) {
  type.name("GameControlerKiller")
      .field("lbScoreMenu", &ArenaMatch::scoreLabel)
      .field("lbScoreWinGame", &ArenaMatch::winScoreLabel)
      .field("lbCoinsMenu", &ArenaMatch::coinsLabel)
      .field("lbCoinBonus", &ArenaMatch::coinBonusLabel)
      .field("lbKill", &ArenaMatch::killLabel)
      .field("lbHitBody", &ArenaMatch::hitLabel)
      .field("lbCoinCollect", &ArenaMatch::coinsCollectedLabel)
      .field("Score", &ArenaMatch::killScore)
      .field("Coins", &ArenaMatch::coins)
      .field("CoinBonus", &ArenaMatch::coinBonus)
      .field("PanelgameWin", &ArenaMatch::winPanel)
      .field("PanelPause", &ArenaMatch::pausePanel)
      .field("PanelLoading", &ArenaMatch::loadingPanel)
      .field("panelOver", &ArenaMatch::failPanel)
      .field("panelRewardX2Coin", &ArenaMatch::doubleCoinsPanel)
      .field("mainCamera", &ArenaMatch::mainCamera)
      .field("posPlayer", &ArenaMatch::spawnPoint)
      .field("InitCar", &ArenaMatch::vehicle)
      .field("isBonusGame", &ArenaMatch::isBonusRace)
      .method("btnPause", &ArenaMatch::pause)
      .method("btnContinueGame", &ArenaMatch::resume)
      .method("btnTryGame", &ArenaMatch::retry)
      .method("btnRefrestGame", &ArenaMatch::restart)
      .method("btnNextGame", &ArenaMatch::next)
      .method("btnMenu", &ArenaMatch::backToMenu)
      .method("btnX2CoinReward", &ArenaMatch::requestDoubleCoins)
      .method("ClosePanelRewardx2Coin", &ArenaMatch::closeDoubleCoinsPanel)
      .method("btnMoreGame", &ArenaMatch::moreGames);
}
