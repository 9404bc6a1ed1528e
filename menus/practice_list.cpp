/*
 * Opens the list of won survival levels and starts the one picked. Opening decides afresh which
 * tiles show, and play checks the level again by itself, since its number arrives from the scene's
 * control.
 */
#include "menus/practice_list.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/run_records.hpp"
#include "foundation/sound_switch.hpp"
#include "foundation/ui_event.hpp"
#include "match/match_steps.hpp"
#include "match/survival_match.hpp"
#include "menus/garage.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"

void PracticeList::open() {
  shown_ = 0;
  if (engine::GameObject* grid = tiles.get()) {
    for (int n = 1; n <= SurvivalMatch::kLevelCount; ++n) {
      const std::string level = "lv" + std::to_string(n);
      engine::GameObject* tile = grid->find(level);
      // A level without a tile in the grid is passed over and not counted.
      if (!tile) continue;
      const std::string best = RunRecords::bestText(level);
      // A record alone is not enough: the level's scene must exist too, so a tile never offers a
      // level that cannot be loaded.
      const bool won = !best.empty() && MatchSteps::sceneExists(engine(), level);
      tile->setActive(won);
      if (!won) continue;
      ++shown_;
      if (engine::GameObject* label = tile->find("Best"))
        if (auto* text = label->getComponent<engine::Text>()) text->text = best;
    }
  }
  // Also covers a missing grid, where the count is still 0 and the note appears.
  setShown(emptyNote, shown_ == 0);
  setShown(panel, true);
}

void PracticeList::close() {
  setShown(panel, false);
}

void PracticeList::play(int level) {
  const std::string scene = "lv" + std::to_string(level);
  // The range is tested before the record is looked up, so level 0 is refused without a lookup for
  // "lv0".
  if (level < 1 || level > SurvivalMatch::kLevelCount || !RunRecords::best(scene)) {
    engine::Log::line("PracticeList: \"" + scene + "\" is not a won survival level; nothing to practise");
    return;
  }
  // Checked before anything is stored, so a refused start leaves the saved vehicle as it was.
  if (!MatchSteps::canLeaveTo(engine(), scene, "PracticeList")) return;
  // The vehicle the garage shows, as its own play button would take it.
  if (const Garage* garage = engine().findFirst<Garage>()) {
    // The choice goes both to the stored preferences and to ProcessStatics; without a garage, both
    // keep their earlier vehicle.
    PlayerPrefs::SetInt(PrefKeys::SavePlayerFree, garage->id);
    ProcessStatics::survivalVehicle = garage->id;
  }
  reportUiEvent(engine(), "ButtonPlay");
  engine().loadScene(scene);
}

void PracticeList::bind(engine::TypeBuilder<PracticeList>& type) {
  type.name("PracticeList")
      .field("panel", &PracticeList::panel)
      .field("tiles", &PracticeList::tiles)
      .field("emptyNote", &PracticeList::emptyNote)
      .method("btnPractice", &PracticeList::open)
      .method("btnClosePractice", &PracticeList::close)
      .method("btnPracticeLevel", &PracticeList::play);
}
