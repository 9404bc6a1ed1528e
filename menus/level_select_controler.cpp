#include "menus/level_select_controler.hpp"

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "menus/free_coin_reward.hpp"
#include "menus/ui_event.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_source.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/ui/text.hpp"

namespace {

void setActive(const engine::ObjectRef& ref, bool active) {
  if (auto* object = ref.get()) object->setActive(active);
}

void show(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

constexpr int kFirstMap = 1;
const char* const kFirstMapScene = "map1";

}  // namespace

void LevelSelectControler::start() {
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
}

void LevelSelectControler::update() {
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
}

void LevelSelectControler::showCoins() {
  const std::string stored = std::to_string(PlayerPrefs::GetInt(PrefKeys::Coins));
  show(lbCoin, stored);
  show(lbCoinLevelselect, stored);
}

bool LevelSelectControler::MapExists(engine::Engine& engine, const std::string& scene, const std::string& who) {
  const engine::SceneSource* source = engine.sceneSource();
  if (source && source->sceneExists(scene)) return true;
  // Covering the screen and asking for a scene that is not there would leave the player under the
  // loading cover on a screen that never changes; the screen stays as it is instead.
  engine::Log::line("level select: " + who + " starts the map \"" + scene +
                    "\", which does not exist; staying on this screen");
  return false;
}

void LevelSelectControler::StartMap(engine::Engine& engine, int mapNumber, const std::string& scene) {
  sentIdMapGame = mapNumber;
  if (LevelSelectControler* screen = Instance()) setActive(screen->panelLoading, true);
  engine.loadScene(scene);
}

void LevelSelectControler::btnLevel1() {
  if (!MapExists(engine(), kFirstMapScene, "the first-map button")) return;
  StartMap(engine(), kFirstMap, kFirstMapScene);
}

void LevelSelectControler::btnCarShop() {
  engine().loadScene("carshop");
}

void LevelSelectControler::btnFreeCoin() {
  auto* host = engine().service<engine::HostBridge>();
  if (!host) return;
  // The shop asks for the same advert kind; the host keeps the latest request's callback. A grant
  // after this screen has closed still pays, with no panel left to show it on.
  host->requestRewardedAd(FreeCoinReward::AdvertKind, [screen = engine::Ref<LevelSelectControler>(this)] {
    if (LevelSelectControler* s = screen.get()) {
      s->onFreeCoinsGranted();
    } else if (engine::Engine* e = engine::Engine::current()) {
      FreeCoinReward::Grant(*e);
    }
  });
}

void LevelSelectControler::onFreeCoinsGranted() {
  ranCoin = FreeCoinReward::Grant(engine());
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  show(lbCoin, std::to_string(getCoin));
  show(lbRewardAds, FreeCoinReward::RewardLine(ranCoin));
  setActive(panelColectCoin, true);
  setActive(ReportNotEnouhtMoney, false);
}

void LevelSelectControler::btnCollectionCoin() {
  ReportUiEvent(engine(), "CollectionCoins");
  setActive(panelColectCoin, false);
}

void LevelSelectControler::btnGotoShop() {
  ReportUiEvent(engine(), "ButtonGotoShop");
  setActive(panelShop, true);
  setActive(ReportNotEnouhtMoney, false);
}

void LevelSelectControler::btnCloseShop() {
  ReportUiEvent(engine(), "ButtonCloseShop");
  setActive(panelShop, false);
}

void LevelSelectControler::btnCloseReportMoney() {
  setActive(ReportNotEnouhtMoney, false);
}

void LevelSelectControler::ShowRewardedVideoGames() {}
