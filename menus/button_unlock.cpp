#include "menus/button_unlock.hpp"

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "menus/level_select_controler.hpp"
#include "menus/ui_event.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"

namespace {

void setActive(const engine::ObjectRef& ref, bool active) {
  if (auto* object = ref.get()) object->setActive(active);
}

// The lock visuals are the button's first three children: coin icon, lock icon, price label.
constexpr std::size_t kLockVisuals = 3;

}  // namespace

void ButtonUnlock::start() {
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  if (PlayerPrefs::GetInt(namelv) != 0) {
    setActive(iconCoin, false);
    setActive(iconLock, false);
    if (auto* label = lbPrice.get()) label->gameObject().setActive(false);
  } else if (auto* label = lbPrice.get()) {
    label->text = std::to_string(Price);
  }
}

void ButtonUnlock::update() {
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
}

void ButtonUnlock::ButtonClickUnlock() {
  ReportUiEvent(engine(), "StartGamePlay" + namelv);
  // A map that cannot be loaded is neither sold nor started.
  if (!LevelSelectControler::MapExists(engine(), namelv, "the unlock button of map " + std::to_string(idButton)))
    return;
  if (PlayerPrefs::GetInt(namelv) == 1) {
    startLevel();
    return;
  }
  // The balance as stored at this moment: a reward granted earlier in this frame counts.
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  LevelSelectControler* screen = LevelSelectControler::Instance();
  if (getCoin < Price) {
    if (screen) setActive(screen->ReportNotEnouhtMoney, true);
    return;
  }
  for (std::size_t i = 0; i < kLockVisuals; ++i)
    if (auto* visual = gameObject().child(i)) visual->setActive(false);
  getCoin -= Price;
  PlayerPrefs::SetInt(PrefKeys::Coins, getCoin);
  if (screen)
    if (auto* label = screen->lbCoin.get()) label->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::Coins));
  PlayerPrefs::SetInt(namelv, 1);
  startLevel();
}

void ButtonUnlock::startLevel() {
  LevelSelectControler::StartMap(engine(), idButton, namelv);
}
