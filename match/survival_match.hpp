#pragma once
// Runs one survival level: at the start it hides the level's panels, shows the survival score,
// applies the sound switch and brings in the vehicle chosen in the garage with the camera on it.
// During the level it serves the pause, continue, retry, refresh, next, more-games and menu buttons,
// and the pause keys (Escape, a gamepad's Start) as the pause and continue buttons.
#include <string>

#include "foundation/scene_singleton.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/text.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class SurvivalMatch : public SceneSingleton<SurvivalMatch> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SurvivalMatch>& type);

  // Survival levels are the scenes "lv1" to "lv30".
  static constexpr int kLevelCount = 30;

  engine::Ref<engine::Text> scoreLabel;     // the survival score during the level
  engine::Ref<engine::Text> winScoreLabel;  // a second score label, updated on a win
  int score = 0;                            // the survival score just reached (set by the win)
  engine::ObjectRef winPanel;
  engine::ObjectRef pausePanel;
  engine::ObjectRef loadingPanel;
  engine::ObjectRef failPanel;
  engine::Ref<engine::Camera> mainCamera;
  engine::ObjectRef spawnPoint;  // where the vehicle is placed
  engine::ObjectRef vehicle;     // the vehicle brought into the level

  void start() override;
  void update() override;

  void pause();
  void resume();
  void retry();
  void restart();
  void next();
  void backToMenu();
  void moreGames();
  void keepOtherPanelsOnWin() {}
  void keepOtherPanelsOnFail() {}
  void keepOtherPanelsOnPause() {}

 private:
  // Draws a survival level, "lv1" to "lv30".
  std::string drawLevel();
  // True when the scene exists; otherwise logged under the button's content name.
  bool canLeaveTo(const std::string& scene, const char* button) const;

  std::string templatePrefix = "player";
};
