#include "menus/level_unlock_button.hpp"

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/ui_event.hpp"
#include "menus/level_select.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"

namespace {

// The lock visuals are the button's first three children: coin icon, lock icon, price label.
constexpr std::size_t kLockVisuals = 3;

}  // namespace

void LevelUnlockButton::start() {
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  if (PlayerPrefs::GetInt(mapScene) != 0) {
    setShown(iconCoin, false);
    setShown(iconLock, false);
    if (auto* label = priceLabel.get()) label->gameObject().setActive(false);
  } else if (auto* label = priceLabel.get()) {
    label->text = std::to_string(price);
  }
}

void LevelUnlockButton::update() {
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
}

void LevelUnlockButton::press() {
  reportUiEvent(engine(), "StartGamePlay" + mapScene);
  // A map that cannot be loaded is neither sold nor started.
  if (!LevelSelect::mapExists(engine(), mapScene, "the unlock button of map " + std::to_string(mapNumber))) return;
  if (PlayerPrefs::GetInt(mapScene) == 1) {
    startLevel();
    return;
  }
  // The balance as stored at this moment: a reward granted earlier in this frame counts.
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  LevelSelect* screen = LevelSelect::current();
  if (balance < price) {
    if (screen) {
      setText(screen->missingCoinsLabel,
              "开启这一关还差 " + std::to_string(static_cast<long long>(price) - balance) + " 金币");
      setShown(screen->notEnoughMoneyReport, true);
    }
    return;
  }
  for (std::size_t i = 0; i < kLockVisuals; ++i)
    if (auto* visual = gameObject().child(i)) visual->setActive(false);
  balance -= price;
  PlayerPrefs::SetInt(PrefKeys::Coins, balance);
  if (screen) setNumber(screen->coinLabel, PlayerPrefs::GetInt(PrefKeys::Coins));
  PlayerPrefs::SetInt(mapScene, 1);
  startLevel();
}

void LevelUnlockButton::startLevel() {
  LevelSelect::startMap(engine(), mapNumber, mapScene);
}

void LevelUnlockButton::bind(engine::TypeBuilder<LevelUnlockButton>& type) {
  type.name("ButtonUnlock")
      .field("idButton", &LevelUnlockButton::mapNumber)
      .field("Price", &LevelUnlockButton::price)
      .field("lbPrice", &LevelUnlockButton::priceLabel)
      .field("namelv", &LevelUnlockButton::mapScene)
      .field("iconCoin", &LevelUnlockButton::iconCoin)
      .field("iconLock", &LevelUnlockButton::iconLock)
      .method("ButtonClickUnlock", &LevelUnlockButton::press)
      .check([](const LevelUnlockButton& b) -> engine::Result<void> {
        // The map's number and its scene name go together: a killer replay rebuilds "map" + the number.
        const std::string expected = "map" + std::to_string(b.mapNumber);
        if (b.mapScene != expected)
          return engine::fail("\"namelv\" must be the map's scene \"" + expected +
                              "\" (\"map\" + \"idButton\"), got \"" + b.mapScene + "\"");
        if (b.price < 0) return engine::fail("\"Price\" must be 0 or more, got " + std::to_string(b.price));
        return {};
      });
}
