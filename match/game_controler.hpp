#pragma once
// Runs one survival level: at the start it hides the level's panels, shows the survival score,
// applies the sound switch and brings in the vehicle chosen in the garage with the camera on it.
// During the level it serves the pause, continue, retry, refresh, next, more-games and menu buttons,
// and the pause keys (Escape, a gamepad's Start) as the pause and continue buttons.
#include <string>

#include "foundation/singleton.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/text.hpp"

class GameControler : public Singleton<GameControler> {
 public:
  // Survival levels are the scenes "lv1" to "lv30".
  static constexpr int kLevelCount = 30;

  engine::Ref<engine::Text> lbScoreMenu;     // the survival score during the level
  engine::Ref<engine::Text> lbScoreWinGame;  // a second score label, updated on a win
  int Score = 0;                             // the survival score just reached (set by the win)
  engine::ObjectRef PanelgameWin;
  engine::ObjectRef PanelPause;
  engine::ObjectRef PanelLoading;
  engine::ObjectRef panelOver;
  engine::Ref<engine::Camera> mainCamera;
  engine::ObjectRef posPlayer;  // where the vehicle is placed
  engine::ObjectRef InitCar;    // the vehicle brought into the level

  void start() override;
  void update() override;

  void btnPause();
  void btnContinueGame();
  void btnTryGame();
  void btnRefrestGame();
  void btnNextGame();
  void btnMenu();
  void btnMoreGame();
  void HideOtherPanelWin() {}
  void HideOtherPanelFail() {}
  void HideOtherPanelPause() {}

 private:
  void CameraSetting();
  void reportUiEvent(const char* name);
  // Draws a survival level from 1 to 30; empty (and logged) when that scene does not exist, so the
  // caller leaves everything as it is.
  std::string drawLevel();
  bool sceneExists(const std::string& name, const char* button);

  std::string strNameCar = "player";
};
