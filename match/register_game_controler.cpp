/*
 * Publishes the survival match controller to the component registry under text names: fields that
 * can be filled in and handlers that can be called without compiled references to the class. It
 * creates no controller itself, and registerMatchComponents calls it with the registry to fill.
 */
#include "match/register_game_controler.hpp"

#include "match/game_controler.hpp"

void registerGameControler(engine::ComponentRegistry& registry) {
  // Each string is a key looked up as written, odd spellings included. Renaming a C++ member
  // leaves its key as it was, while changing a string breaks whatever still uses the old one.
  registry.add<GameControler>("GameControler")
      .field("lbScoreMenu", &GameControler::lbScoreMenu)
      .field("lbScoreWinGame", &GameControler::lbScoreWinGame)
      .field("Score", &GameControler::Score)
      .field("PanelgameWin", &GameControler::PanelgameWin)
      .field("PanelPause", &GameControler::PanelPause)
      .field("PanelLoading", &GameControler::PanelLoading)
      .field("panelOver", &GameControler::panelOver)
      .field("mainCamera", &GameControler::mainCamera)
      .field("posPlayer", &GameControler::posPlayer)
      .field("InitCar", &GameControler::InitCar)
      .method("btnPause", &GameControler::btnPause)
      .method("btnContinueGame", &GameControler::btnContinueGame)
      .method("btnTryGame", &GameControler::btnTryGame)
      .method("btnRefrestGame", &GameControler::btnRefrestGame)
      .method("btnNextGame", &GameControler::btnNextGame)
      .method("btnMenu", &GameControler::btnMenu)
      .method("btnMoreGame", &GameControler::btnMoreGame)
      .method("HideOtherPanelWin", &GameControler::HideOtherPanelWin)
      .method("HideOtherPanelFail", &GameControler::HideOtherPanelFail)
      .method("HideOtherPanelPause", &GameControler::HideOtherPanelPause);
}
