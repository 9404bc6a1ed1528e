// The three endings of an arena run, each a second after its cause: the fail panel after a death, and
// after the flag the frozen game, the credited kill score and coin bonus and the killer win panel.
#include <array>
#include <string>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "match/arena_fail_panel.hpp"
#include "match/canvas_panel_single.hpp"
#include "match/game_controler_killer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"
#include "targets/stickman_enermies.hpp"
#include "vehicles/player_controler2.hpp"

namespace {

// An empty label reference is skipped, so a scene may leave out any of these labels.
void show(const engine::Ref<engine::Text>& label, int value) {
  if (engine::Text* t = label.get()) t->text = std::to_string(value);
}

// Wraps a controller method as a button action. The handler is a template argument, so the action
// holds just a reference, looked up again at the press; if it comes back empty, the press does
// nothing.
template <void (GameControlerKiller::*Handler)()>
CanvasPanelSingle::Action bound(GameControlerKiller& controller) {
  return [target = engine::Ref<GameControlerKiller>(&controller)] {
    if (GameControlerKiller* c = target.get()) (c->*Handler)();
  };
}

}  // namespace

// Neither this nor the two win starters check whether the run is over. reachFlag, fallIntoHole and
// hitBomb settle that with beginEnding() first; a new caller must too, or two endings could run.
void PlayerControler2::WaitDie() {
  startRoutine(dieRoutine());
}

void PlayerControler2::waitWinGame() {
  startRoutine(winRoutine(false));
}

void PlayerControler2::WaitWinBonusGame() {
  startRoutine(winRoutine(true));
}

engine::Routine PlayerControler2::dieRoutine() {
  co_await engine::WaitForSeconds{1.0f};
  ArenaFailPanel::Show("PlayerControler2");
}

engine::Routine PlayerControler2::winRoutine(bool bonus) {
  co_await engine::WaitForSeconds{1.0f};
  engine().setTimeScale(0);
  // Comes on top of the kFlagScore that reachFlag has already added to the same key.
  const int score = PlayerPrefs::AddInt(PrefKeys::ScoreKill, 1);
  GameControlerKiller* controller = GameControlerKiller::Instance();
  // Read after the wait, so hits and kills made during that second still count.
  const int hits = StickmanEnermies::CountHit;
  const int kills = StickmanEnermies::CountDie;
  // A killer win pays every hit and kill since the process started, the coins of the run and 100; a
  // bonus race pays the run's coins and the kills.
  const int coinBonus = bonus ? coinsCount + kills : hits + kills + coinsCount + 100;
  // With 7 hits, 3 kills and 10 coins a killer win adds 120 and a bonus race 13. pickUpCoin has
  // already stored each coin as it was taken, so the run's coins are paid here a second time.
  // Storing before the controller check keeps the reward in a scene without one.
  PlayerPrefs::AddInt(PrefKeys::Coins, coinBonus);
  if (!controller) {
    engine::Log::line("PlayerControler2: the run was won in a scene without a GameControlerKiller; kill score " +
                      std::to_string(score) + " and a coin bonus of " + std::to_string(coinBonus) +
                      " stored, no win panel to show");
    co_return;
  }
  controller->Score = score;
  const int storedScore = PlayerPrefs::GetInt(PrefKeys::ScoreKill);
  show(controller->lbScoreMenu, storedScore);
  show(controller->lbScoreWinGame, storedScore);
  show(controller->lbCoinCollect, coinsCount);
  show(controller->lbHitBody, hits);
  show(controller->lbKill, kills);
  controller->CoinBonus = coinBonus;
  show(controller->lbCoinBonus, coinBonus);
  show(controller->lbCoinsMenu, PlayerPrefs::GetInt(PrefKeys::Coins));

  CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
  // The panel's mode picks the buttons, while the `bonus` argument has picked the sum above; the
  // two come from different objects and must agree.
  const GameMode mode = panels ? panels->getGameMode() : GameMode::None;
  if (mode == GameMode::Bonus || mode == GameMode::Killer) {
    const bool bonusMode = mode == GameMode::Bonus;
    const std::array<std::string, 5> texts{std::to_string(storedScore), std::to_string(coinsCount),
                                           std::to_string(hits), std::to_string(kills), std::to_string(coinBonus)};
    // In bonus mode the first two buttons both call btnRefrestGame; in killer mode they call
    // btnNextGame and btnTryGame. The texts go by position: score, coins, hits, kills, bonus.
    controller->PanelgameWin = engine::ObjectRef(
        panels->SetGameWinKillerCallMethod(bonusMode ? bound<&GameControlerKiller::btnRefrestGame>(*controller)
                                                     : bound<&GameControlerKiller::btnNextGame>(*controller),
                                           bonusMode ? bound<&GameControlerKiller::btnRefrestGame>(*controller)
                                                     : bound<&GameControlerKiller::btnTryGame>(*controller),
                                           bound<&GameControlerKiller::btnX2CoinReward>(*controller), texts));
  }
  // In any other mode PanelgameWin was not replaced, so the panel it already held, if any, is
  // shown.
  if (engine::GameObject* panel = controller->PanelgameWin.get()) panel->setActive(true);
}
