/*
 * Publishes the killer and bonus match controller as a component type of its own, next to the
 * survival one. The two registrations share no code although many of their keys are equal, so a
 * key added to one does not appear in the other. Both are run by registerMatchComponents on the
 * same registry, where the type name keeps them apart.
 */
#include "match/register_game_controler_killer.hpp"

#include "match/game_controler_killer.hpp"

void registerGameControlerKiller(engine::ComponentRegistry& registry) {
  // The HideOtherPanel handlers of the survival controller have no key here, so a button wired to
  // one of them cannot be moved to this component unchanged. The bonus match has no separate type:
  // isBonusGame is an ordinary field of this one.
  registry.add<GameControlerKiller>("GameControlerKiller")
      .field("lbScoreMenu", &GameControlerKiller::lbScoreMenu)
      .field("lbScoreWinGame", &GameControlerKiller::lbScoreWinGame)
      .field("lbCoinsMenu", &GameControlerKiller::lbCoinsMenu)
      .field("lbCoinBonus", &GameControlerKiller::lbCoinBonus)
      .field("lbKill", &GameControlerKiller::lbKill)
      .field("lbHitBody", &GameControlerKiller::lbHitBody)
      .field("lbCoinCollect", &GameControlerKiller::lbCoinCollect)
      .field("Score", &GameControlerKiller::Score)
      .field("Coins", &GameControlerKiller::Coins)
      .field("CoinBonus", &GameControlerKiller::CoinBonus)
      .field("PanelgameWin", &GameControlerKiller::PanelgameWin)
      .field("PanelPause", &GameControlerKiller::PanelPause)
      .field("PanelLoading", &GameControlerKiller::PanelLoading)
      .field("panelOver", &GameControlerKiller::panelOver)
      .field("panelRewardX2Coin", &GameControlerKiller::panelRewardX2Coin)
      .field("mainCamera", &GameControlerKiller::mainCamera)
      .field("posPlayer", &GameControlerKiller::posPlayer)
      .field("InitCar", &GameControlerKiller::InitCar)
      .field("isBonusGame", &GameControlerKiller::isBonusGame)
      .method("btnPause", &GameControlerKiller::btnPause)
      .method("btnContinueGame", &GameControlerKiller::btnContinueGame)
      .method("btnTryGame", &GameControlerKiller::btnTryGame)
      .method("btnRefrestGame", &GameControlerKiller::btnRefrestGame)
      .method("btnNextGame", &GameControlerKiller::btnNextGame)
      .method("btnMenu", &GameControlerKiller::btnMenu)
      .method("btnX2CoinReward", &GameControlerKiller::btnX2CoinReward)
      .method("ClosePanelRewardx2Coin", &GameControlerKiller::ClosePanelRewardx2Coin)
      .method("btnMoreGame", &GameControlerKiller::btnMoreGame);
}
