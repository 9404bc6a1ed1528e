// The three endings of an arena run, each a second after its cause: the fail panel after a death, and
// after the flag the frozen game, the credited kill score and coin bonus and the killer win panel.
#include <array>
#include <string>

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "match/arena_fail_panel.hpp"
#include "match/arena_match.hpp"
#include "match/match_steps.hpp"
#include "match/panel_set.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"
#include "targets/stickman.hpp"
#include "vehicles/arena_vehicle.hpp"

void ArenaVehicle::startDying() {
  startRoutine(dieRoutine());
}

void ArenaVehicle::waitWinGame() {
  startRoutine(winRoutine(false));
}

void ArenaVehicle::startBonusWin() {
  startRoutine(winRoutine(true));
}

engine::Routine ArenaVehicle::dieRoutine() {
  co_await engine::WaitForSeconds{1.0f};
  ArenaFailPanel::Show("PlayerControler2");
}

engine::Routine ArenaVehicle::winRoutine(bool bonus) {
  co_await engine::WaitForSeconds{1.0f};
  engine().setTimeScale(0);
  const int score = PlayerPrefs::AddInt(PrefKeys::ScoreKill, 1);
  ArenaMatch* controller = ArenaMatch::current();
  const int hits = ProcessStatics::stickmanHits;
  const int kills = ProcessStatics::stickmanKills;
  // A killer win pays every hit and kill since the process started, the coins of the run and 100; a
  // bonus race pays the run's coins and the kills.
  const int coinBonus = bonus ? coinsThisRun + kills : hits + kills + coinsThisRun + 100;
  PlayerPrefs::AddInt(PrefKeys::Coins, coinBonus);
  if (!controller) {
    engine::Log::line("PlayerControler2: the run was won in a scene without a GameControlerKiller; kill score " +
                      std::to_string(score) + " and a coin bonus of " + std::to_string(coinBonus) +
                      " stored, no win panel to show");
    co_return;
  }
  controller->killScore = score;
  const int storedScore = PlayerPrefs::GetInt(PrefKeys::ScoreKill);
  setNumber(controller->scoreLabel, storedScore);
  setNumber(controller->winScoreLabel, storedScore);
  setNumber(controller->coinsCollectedLabel, coinsThisRun);
  setNumber(controller->hitLabel, hits);
  setNumber(controller->killLabel, kills);
  controller->coinBonus = coinBonus;
  setNumber(controller->coinBonusLabel, coinBonus);
  setNumber(controller->coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));

  PanelSet* panels = PanelSet::findOrCreate();
  const GameMode mode = panels ? panels->getGameMode() : GameMode::None;
  if (mode == GameMode::Bonus || mode == GameMode::Killer) {
    const bool bonusMode = mode == GameMode::Bonus;
    const std::array<std::string, 5> texts{std::to_string(storedScore), std::to_string(coinsThisRun),
                                           std::to_string(hits), std::to_string(kills), std::to_string(coinBonus)};
    controller->winPanel = engine::ObjectRef(
        panels->configureKillerWin(bonusMode ? MatchSteps::boundAction<&ArenaMatch::restart>(*controller)
                                             : MatchSteps::boundAction<&ArenaMatch::next>(*controller),
                                   bonusMode ? MatchSteps::boundAction<&ArenaMatch::restart>(*controller)
                                             : MatchSteps::boundAction<&ArenaMatch::retry>(*controller),
                                   MatchSteps::boundAction<&ArenaMatch::requestDoubleCoins>(*controller), texts));
    const ArenaMatch::AtStart& before = controller->atStart;
    panels->showRunGains(storedScore - before.killScore, hits - before.hits, kills - before.kills);
  }
  setShown(controller->winPanel, true);
}
