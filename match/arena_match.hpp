#pragma once
// Runs one match of killer mode ("map" scenes) or of the racing bonus ("race" scenes): at the start it
// shows the stored kill score and coins, applies the sound switch and brings in the vehicle chosen in
// the shop with the camera on it. It serves the match's buttons (pause, continue, replay, a new race,
// next, menu) and the advert that doubles a won run's coin bonus. The vehicle, the stickmen and the run
// endings write its score fields and labels.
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

class ArenaMatch : public SceneSingleton<ArenaMatch> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<ArenaMatch>& type);

  // Bonus races are the scenes "race1" to "race18".
  static constexpr int kRaceCount = 18;
  // The advert kind of the doubled coin bonus; the host grants it by sending "Reward" + this back.
  static constexpr const char* kDoubleCoinsAdvert = "btnX2CoinReward";

  engine::Ref<engine::Text> scoreLabel;     // the stored kill score during the match
  engine::Ref<engine::Text> winScoreLabel;  // the kill score on the scene's own win panel
  engine::Ref<engine::Text> coinsLabel;     // the stored coins during the match
  engine::Ref<engine::Text> coinBonusLabel;
  engine::Ref<engine::Text> killLabel;
  engine::Ref<engine::Text> hitLabel;
  engine::Ref<engine::Text> coinsCollectedLabel;
  int killScore = 0;  // the kill score last written to the store
  int coins = 0;      // the coin total last written after a pick-up or a kill
  int coinBonus = 0;  // the coin bonus of the last won run; the advert pays twice this
  // The lifetime numbers as this run found them, so that a win can show what the run itself added.
  struct AtStart {
    int killScore = 0, hits = 0, kills = 0;
  } atStart;
  engine::ObjectRef winPanel;
  engine::ObjectRef pausePanel;
  engine::ObjectRef loadingPanel;
  engine::ObjectRef failPanel;
  engine::ObjectRef doubleCoinsPanel;
  engine::Ref<engine::Camera> mainCamera;
  engine::ObjectRef spawnPoint;  // where the vehicle is placed
  engine::ObjectRef vehicle;     // the vehicle brought into the match
  bool isBonusRace = false;      // a racing bonus scene: its own win bonus, no coins per kill

  void start() override;
  // The pause keys (Escape, a gamepad's Start) as the pause and continue buttons.
  void update() override;

  void pause();
  void resume();
  void retry();
  void restart();
  void next();
  void backToMenu();
  void requestDoubleCoins();
  void closeDoubleCoinsPanel();
  void moreGames();

  // The grant of the doubled-coin advert: one shared function working on the scene's current
  // controller, so a grant that arrives after a scene change still pays into the store.
  static void grantDoubleCoins();

 private:
  // Hides the pause, fail and win panels that are set, before the match is left or replayed.
  void hideRunPanels();
  // True when the scene exists; otherwise says so and the button leaves everything as it is.
  bool canLeaveTo(const std::string& name, const char* button) const;

  std::string templatePrefix = "playervip";
};
