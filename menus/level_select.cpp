/*
 * Drives the level-select screen from the stored coin balance, which is read again on every
 * update, so coins that other code writes to the store appear without a call to this screen.
 * Starting a map takes two static steps that the unlock buttons share: mapExists() first, then
 * startMap(), which records the number, shows the loading cover and requests the scene. The
 * free-coin advert pays through a callback that may run after the screen is gone.
 */
#include "menus/level_select.hpp"

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/ui_event.hpp"
#include "menus/free_coin_reward.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_source.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/ui/text.hpp"

namespace {

// Number and scene name must agree, because a replay rebuilds the name as "map" + number: 1 gives
// "map1".
constexpr int kFirstMap = 1;
const char* const kFirstMapScene = "map1";

}  // namespace

void LevelSelect::start() {
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
}

void LevelSelect::update() {
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
}

// Both labels take the stored value directly, not the balance field, so they do not depend on that
// field being fresh.
void LevelSelect::showCoins() {
  const std::string stored = std::to_string(PlayerPrefs::GetInt(PrefKeys::Coins));
  setText(coinLabel, stored);
  setText(coinShopCoinLabel, stored);
}

bool LevelSelect::mapExists(engine::Engine& engine, const std::string& scene, const std::string& who) {
  const engine::SceneSource* source = engine.sceneSource();
  // Without a scene source no map can be confirmed, so it counts as missing.
  if (source && source->sceneExists(scene)) return true;
  // Covering the screen and asking for a scene that is not there would leave the player under the
  // loading cover on a screen that never changes; the screen stays as it is instead.
  engine::Log::line("level select: " + who + " starts the map \"" + scene +
                    "\", which does not exist; staying on this screen");
  return false;
}

void LevelSelect::startMap(engine::Engine& engine, int mapNumber, const std::string& scene) {
  // Nothing is checked here, so callers run mapExists() first.
  ProcessStatics::killerMap = mapNumber;
  if (LevelSelect* screen = current()) setShown(screen->loadingPanel, true);
  engine.loadScene(scene);
}

void LevelSelect::playFirstMap() {
  if (!mapExists(engine(), kFirstMapScene, "the first-map button")) return;
  startMap(engine(), kFirstMap, kFirstMapScene);
}

void LevelSelect::openVehicleShop() {
  engine().loadScene("carshop");
}

void LevelSelect::requestFreeCoins() {
  auto* host = engine().service<engine::HostBridge>();
  if (!host) return;
  // The shop asks for the same advert kind; the host keeps the latest request's callback. A grant
  // after this screen has closed still pays, with no panel left to show it on.
  host->requestRewardedAd(FreeCoinReward::kAdvertKind, [screen = engine::Ref<LevelSelect>(this)] {
    // The callback holds a reference, not a bare this, so a closed screen reads as null here. With
    // neither a screen nor a current engine, nothing is paid.
    if (LevelSelect* s = screen.get()) {
      s->onFreeCoinsGranted();
    } else if (engine::Engine* e = engine::Engine::current()) {
      FreeCoinReward::Grant(*e);
    }
  });
}

void LevelSelect::onFreeCoinsGranted() {
  // The grant writes the store, so it must come before the balance is read back: 200 stored and a
  // draw of 73 show 273. The coin shop's label follows at the next update.
  lastFreeCoins = FreeCoinReward::Grant(engine());
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  setText(coinLabel, std::to_string(balance));
  setText(rewardLabel, FreeCoinReward::rewardLine(lastFreeCoins));
  setShown(collectCoinPanel, true);
  setShown(notEnoughMoneyReport, false);
}

void LevelSelect::collectFreeCoins() {
  reportUiEvent(engine(), "CollectionCoins");
  // The coins were stored when the advert was granted, so this press only closes the panel.
  setShown(collectCoinPanel, false);
}

void LevelSelect::openCoinShop() {
  reportUiEvent(engine(), "ButtonGotoShop");
  setShown(coinShopPanel, true);
  setShown(notEnoughMoneyReport, false);
}

void LevelSelect::closeCoinShop() {
  reportUiEvent(engine(), "ButtonCloseShop");
  setShown(coinShopPanel, false);
}

void LevelSelect::closeNotEnoughMoney() {
  setShown(notEnoughMoneyReport, false);
}

void LevelSelect::showRewardedVideo() {}

// The missing-coins label is bound here but filled by the unlock button, just before it opens the
// report.
void LevelSelect::bind(engine::TypeBuilder<LevelSelect>& type) {
  type.name("LevelSelectControler")
      .field("lbCoin", &LevelSelect::coinLabel)
      .field("lbCoinLevelselect", &LevelSelect::coinShopCoinLabel)
      .field("lbRewardAds", &LevelSelect::rewardLabel)
      .field("ReportNotEnouhtMoney", &LevelSelect::notEnoughMoneyReport)
      .field("lbMissingCoins", &LevelSelect::missingCoinsLabel)
      .field("panelShop", &LevelSelect::coinShopPanel)
      .field("panelColectCoin", &LevelSelect::collectCoinPanel)
      .field("panelLoading", &LevelSelect::loadingPanel)
      .field("getCoin", &LevelSelect::balance)
      .method("btnLevel1", &LevelSelect::playFirstMap)
      .method("btnCarShop", &LevelSelect::openVehicleShop)
      .method("btnFreeCoin", &LevelSelect::requestFreeCoins)
      .method("btnCollectionCoin", &LevelSelect::collectFreeCoins)
      .method("btnGotoShop", &LevelSelect::openCoinShop)
      .method("btnCloseShop", &LevelSelect::closeCoinShop)
      .method("btnCloseReportMoney", &LevelSelect::closeNotEnoughMoney)
      .method("ShowRewardedVideoGames", &LevelSelect::showRewardedVideo);
}
