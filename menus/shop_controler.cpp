#include "menus/shop_controler.hpp"

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "menus/free_coin_reward.hpp"
#include "menus/menucontroler.hpp"
#include "menus/ui_event.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/ui/text.hpp"
#include "targets/state_character.hpp"

namespace {

void setActive(const engine::ObjectRef& ref, bool active) {
  if (auto* object = ref.get()) object->setActive(active);
}

void show(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

// The rating and price lines exist for the first eighteen catalogue numbers only; a number above
// keeps the lines of the vehicle shown before it.
constexpr int kLastNumberWithLines = 17;

}  // namespace

void ShopControler::start() {
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
  id = PlayerPrefs::GetInt(PrefKeys::SavePlayerShop);
  // Only a damaged or older store holds a number outside the catalogue; opening on it would ask for
  // a display model that does not exist and leave the shop without a vehicle, so it opens on the
  // free vehicle instead. The stored number is left alone until play stores a new one.
  if (id < 0 || id > isMaKID) {
    engine::Log::line("shop: the stored vehicle " + std::to_string(id) + " (\"" + PrefKeys::SavePlayerShop +
                      "\") is not in the catalogue 0 to " + std::to_string(isMaKID) + "; showing vehicle 0");
    id = 0;
  }
  showDisplayModel();
  PriceCar();
  CheckShowHideBuyandPlayButton();
}

void ShopControler::update() {
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
}

void ShopControler::showCoins() {
  const std::string stored = std::to_string(PlayerPrefs::GetInt(PrefKeys::Coins));
  show(txtCoin, stored);
  show(txtCoinshop, stored);
}

void ShopControler::showDisplayModel() {
  const std::string path = "Playerviplock/" + strNameCar + std::to_string(id);
  const engine::GameObject* spot = posCar.get();
  const engine::Vec2 at = spot ? engine::Vec2{spot->position().x, spot->position().y} : engine::Vec2{0, 0};
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    InitCar = {};
    engine::Log::line("shop: no display model for vehicle " + std::to_string(id) + " (\"" + path +
                      "\"): " + made.error());
    return;
  }
  InitCar = engine::ObjectRef(made.value());
}

StateCharacter* ShopControler::shownModel() const {
  return Singleton<StateCharacter>::Instance();
}

void ShopControler::PriceCar() {
  if (id >= 0 && id <= kLastNumberWithLines) InforCar();
}

void ShopControler::InforCar() {
  const StateCharacter* model = shownModel();
  if (!model) return;
  show(txtPrice, "价格：" + std::to_string(model->price));
  show(txtSpeed, "速度：" + std::to_string(model->speed));
  show(txtSuspention, "悬挂：" + std::to_string(model->suspention));
  show(txtDamage, "伤害：" + std::to_string(model->damage));
}

void ShopControler::CheckShowHideBuyandPlayButton() {
  bool owned = id == 0;  // the free vehicle is always owned
  if (!owned) {
    const StateCharacter* model = shownModel();
    if (!model) {
      // No model shown: there is nothing to buy and nothing to drive.
      setActive(ButtonBuy, false);
      setActive(ButtonPlayGame, false);
      return;
    }
    owned = PlayerPrefs::GetInt(model->namePlayer) != 0;
  }
  setActive(ButtonPlayGame, owned);
  setActive(ButtonBuy, !owned);
}

void ShopControler::ButtonNeck() {
  if (auto* shown = InitCar.get()) engine().destroyImmediate(*shown);
  // A negative number steps onto vehicle 0 rather than leaving the shop with no vehicle.
  id = (id < 0 || id + 1 > isMaKID) ? 0 : id + 1;
  showDisplayModel();
  PriceCar();
  CheckShowHideBuyandPlayButton();
}

void ShopControler::ButtonPrev() {
  if (auto* shown = InitCar.get()) engine().destroyImmediate(*shown);
  id = id - 1 < 0 ? isMaKID : id - 1;
  showDisplayModel();
  PriceCar();
  CheckShowHideBuyandPlayButton();
}

void ShopControler::BuyCar() {
  StateCharacter* model = shownModel();
  if (!model) return;
  // The balance as stored at this moment: a reward granted earlier in this frame counts.
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  if (getCoin < model->price) {
    setActive(panelNotEnouhtMoney, true);
    return;
  }
  getCoin -= model->price;
  PlayerPrefs::SetInt(PrefKeys::Coins, getCoin);
  show(txtCoin, std::to_string(getCoin));
  PlayerPrefs::SetInt(model->namePlayer, 1);
  if (auto* lock = model->gameObject().child(0)) lock->setActive(false);
  setActive(ButtonBuy, false);
  setActive(ButtonPlayGame, true);
}

void ShopControler::ButtonPlay() {
  PlayerPrefs::SetInt(PrefKeys::SavePlayerShop, id);
  sendIdPlayer = id;
  if (Menucontroler::idKillerMode != 0) {
    engine().loadScene("levelselect");
  } else {
    const int race = engine().random().range(1, 19);  // race1 .. race18
    engine().loadScene("race" + std::to_string(race));
  }
  ReportUiEvent(engine(), "ButtonPlay");
}

void ShopControler::ButtonBack() {
  ReportUiEvent(engine(), "BackToSelectModel");
  engine().loadScene("menu");
}

void ShopControler::btnFreeCoin() {
  auto* host = engine().service<engine::HostBridge>();
  if (!host) return;
  // The level select asks for the same advert kind; the host keeps the latest request's callback.
  // A grant that arrives after the shop has closed still pays the player who watched the advert;
  // there is only no panel left to show it on.
  host->requestRewardedAd(FreeCoinReward::AdvertKind, [shop = engine::Ref<ShopControler>(this)] {
    if (ShopControler* s = shop.get()) {
      s->onFreeCoinsGranted();
    } else if (engine::Engine* e = engine::Engine::current()) {
      FreeCoinReward::Grant(*e);
    }
  });
}

void ShopControler::onFreeCoinsGranted() {
  setActive(panelCollectCoin, true);
  ranCoin = FreeCoinReward::Grant(engine());
  show(txtCoinReward, FreeCoinReward::RewardLine(ranCoin));
  getCoin = PlayerPrefs::GetInt(PrefKeys::Coins);
  show(txtCoin, std::to_string(getCoin));
  setActive(panelNotEnouhtMoney, false);
}

void ShopControler::btnCollectionCoin() {
  ReportUiEvent(engine(), "CollectionCoins");
  setActive(panelCollectCoin, false);
}

void ShopControler::ButtonCloseNotEnouhtMoney() {
  setActive(panelNotEnouhtMoney, false);
}

void ShopControler::ButtonGotoShop() {
  ReportUiEvent(engine(), "ButtonGotoShop");
  setActive(panelNotEnouhtMoney, false);
  setActive(PanelShop, true);
}

void ShopControler::ButtonCloseShop() {
  ReportUiEvent(engine(), "ButtonCloseShop");
  setActive(PanelShop, false);
}

void ShopControler::btnLevel(int /*levelId*/) {
  engine().loadScene("gameplay");
}

void ShopControler::Level(const std::string& nameLevel) {
  engine().loadScene("Scene/Playerviplock/" + nameLevel);
}

void ShopControler::ShowRewardedVideoGames() {}
