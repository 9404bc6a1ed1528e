// The three endings of an arena run, each a second after its cause: the fail panel after a death, and
// after the flag the frozen game, the credited kill score and coin bonus and the killer win panel.
#include <array>
#include <string>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "match/arena_fail_panel.hpp"
#include "match/arena_match.hpp"
#include "match/panel_set.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"
#include "targets/stickman.hpp"
#include "vehicles/arena_vehicle.hpp"

namespace {

void show(const engine::Ref<engine::Text>& label, int value) {
  if (engine::Text* t = label.get()) t->text = std::to_string(value);
}

template <void (ArenaMatch::*Handler)()>
PanelSet::Action bound(ArenaMatch& controller) {
  return [target = engine::Ref<ArenaMatch>(&controller)] {
    if (ArenaMatch* c = target.get()) (c->*Handler)();
  };
}

}  // namespace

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
  ArenaMatch* controller = ArenaMatch::Instance();
  const int hits = Stickman::CountHit;
  const int kills = Stickman::CountDie;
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
  show(controller->scoreLabel, storedScore);
  show(controller->winScoreLabel, storedScore);
  show(controller->coinsCollectedLabel, coinsThisRun);
  show(controller->hitLabel, hits);
  show(controller->killLabel, kills);
  controller->coinBonus = coinBonus;
  show(controller->coinBonusLabel, coinBonus);
  show(controller->coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));

  PanelSet* panels = PanelSet::Instance();
  const GameMode mode = panels ? panels->getGameMode() : GameMode::None;
  if (mode == GameMode::Bonus || mode == GameMode::Killer) {
    const bool bonusMode = mode == GameMode::Bonus;
    const std::array<std::string, 5> texts{std::to_string(storedScore), std::to_string(coinsThisRun),
                                           std::to_string(hits), std::to_string(kills), std::to_string(coinBonus)};
    controller->winPanel = engine::ObjectRef(panels->configureKillerWin(
        bonusMode ? bound<&ArenaMatch::restart>(*controller) : bound<&ArenaMatch::next>(*controller),
        bonusMode ? bound<&ArenaMatch::restart>(*controller) : bound<&ArenaMatch::retry>(*controller),
        bound<&ArenaMatch::requestDoubleCoins>(*controller), texts));
  }
  if (engine::GameObject* panel = controller->winPanel.get()) panel->setActive(true);
}
