#include "menus/vehicle_shop.hpp"

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/ui_event.hpp"
#include "menus/free_coin_reward.hpp"
#include "menus/main_menu.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/ui/text.hpp"
#include "targets/vehicle_model.hpp"

namespace {

// The rating and price lines exist for the first eighteen catalogue numbers only; a number above
// keeps the lines of the vehicle shown before it.
constexpr int kLastNumberWithLines = 17;

}  // namespace

void VehicleShop::start() {
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
  id = PlayerPrefs::GetInt(PrefKeys::SavePlayerShop);
  // Only a damaged or older store holds a number outside the catalogue; opening on it would ask for
  // a display model that does not exist and leave the shop without a vehicle, so it opens on the
  // free vehicle instead. The stored number is left alone until play stores a new one.
  if (id < 0 || id > highestNumber) {
    engine::Log::line("shop: the stored vehicle " + std::to_string(id) + " (\"" + PrefKeys::SavePlayerShop +
                      "\") is not in the catalogue 0 to " + std::to_string(highestNumber) + "; showing vehicle 0");
    id = 0;
  }
  showDisplayModel();
  showPrice();
  showBuyOrPlay();
}

void VehicleShop::update() {
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  showCoins();
}

void VehicleShop::showCoins() {
  const std::string stored = std::to_string(PlayerPrefs::GetInt(PrefKeys::Coins));
  setText(coinLabel, stored);
  setText(coinShopCoinLabel, stored);
}

void VehicleShop::showDisplayModel() {
  const std::string path = "Playerviplock/" + templatePrefix + std::to_string(id);
  const engine::GameObject* spot = modelSpot.get();
  const engine::Vec2 at = spot ? engine::Vec2{spot->position().x, spot->position().y} : engine::Vec2{0, 0};
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    vehicle = {};
    engine::Log::line("shop: no display model for vehicle " + std::to_string(id) + " (\"" + path +
                      "\"): " + made.error());
    return;
  }
  vehicle = engine::ObjectRef(made.value());
}

VehicleModel* VehicleShop::shownModel() const {
  return VehicleModel::current();
}

void VehicleShop::showPrice() {
  if (id >= 0 && id <= kLastNumberWithLines) showRatings();
}

void VehicleShop::showRatings() {
  const VehicleModel* model = shownModel();
  if (!model) return;
  setText(priceLabel, "价格：" + std::to_string(model->price));
  setText(speedLabel, "速度：" + std::to_string(model->speed));
  setText(suspensionLabel, "悬挂：" + std::to_string(model->suspension));
  setText(damageLabel, "伤害：" + std::to_string(model->damage));
}

void VehicleShop::showBuyOrPlay() {
  bool owned = id == 0;  // the free vehicle is always owned
  if (!owned) {
    const VehicleModel* model = shownModel();
    if (!model) {
      // No model shown: there is nothing to buy and nothing to drive.
      setShown(buyButton, false);
      setShown(playButton, false);
      return;
    }
    owned = PlayerPrefs::GetInt(model->ownershipKey) != 0;
  }
  setShown(playButton, owned);
  setShown(buyButton, !owned);
}

void VehicleShop::next() {
  if (auto* shown = vehicle.get()) engine().destroyImmediate(*shown);
  // A negative number steps onto vehicle 0 rather than leaving the shop with no vehicle.
  id = (id < 0 || id + 1 > highestNumber) ? 0 : id + 1;
  showDisplayModel();
  showPrice();
  showBuyOrPlay();
}

void VehicleShop::previous() {
  if (auto* shown = vehicle.get()) engine().destroyImmediate(*shown);
  id = id - 1 < 0 ? highestNumber : id - 1;
  showDisplayModel();
  showPrice();
  showBuyOrPlay();
}

void VehicleShop::buy() {
  VehicleModel* model = shownModel();
  if (!model) return;
  // The balance as stored at this moment: a reward granted earlier in this frame counts.
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  if (balance < model->price) {
    setText(missingCoinsLabel,
            "买这辆战车还差 " + std::to_string(static_cast<long long>(model->price) - balance) + " 金币");
    setShown(notEnoughMoneyPanel, true);
    return;
  }
  balance -= model->price;
  PlayerPrefs::SetInt(PrefKeys::Coins, balance);
  setText(coinLabel, std::to_string(balance));
  PlayerPrefs::SetInt(model->ownershipKey, 1);
  if (auto* lock = model->gameObject().child(0)) lock->setActive(false);
  setShown(buyButton, false);
  setShown(playButton, true);
}

void VehicleShop::play() {
  PlayerPrefs::SetInt(PrefKeys::SavePlayerShop, id);
  ProcessStatics::arenaVehicle = id;
  if (ProcessStatics::killerMode != 0) {
    engine().loadScene("levelselect");
  } else {
    const int race = engine().random().range(1, 19);  // race1 .. race18
    engine().loadScene("race" + std::to_string(race));
  }
  reportUiEvent(engine(), "ButtonPlay");
}

void VehicleShop::back() {
  reportUiEvent(engine(), "BackToSelectModel");
  engine().loadScene("menu");
}

void VehicleShop::requestFreeCoins() {
  auto* host = engine().service<engine::HostBridge>();
  if (!host) return;
  // The level select asks for the same advert kind; the host keeps the latest request's callback.
  // A grant that arrives after the shop has closed still pays the player who watched the advert;
  // there is only no panel left to show it on.
  host->requestRewardedAd(FreeCoinReward::kAdvertKind, [shop = engine::Ref<VehicleShop>(this)] {
    if (VehicleShop* s = shop.get()) {
      s->onFreeCoinsGranted();
    } else if (engine::Engine* e = engine::Engine::current()) {
      FreeCoinReward::Grant(*e);
    }
  });
}

void VehicleShop::onFreeCoinsGranted() {
  setShown(collectCoinPanel, true);
  lastFreeCoins = FreeCoinReward::Grant(engine());
  setText(rewardLabel, FreeCoinReward::rewardLine(lastFreeCoins));
  balance = PlayerPrefs::GetInt(PrefKeys::Coins);
  setText(coinLabel, std::to_string(balance));
  setShown(notEnoughMoneyPanel, false);
}

void VehicleShop::collectFreeCoins() {
  reportUiEvent(engine(), "CollectionCoins");
  setShown(collectCoinPanel, false);
}

void VehicleShop::closeNotEnoughMoney() {
  setShown(notEnoughMoneyPanel, false);
}

void VehicleShop::openCoinShop() {
  reportUiEvent(engine(), "ButtonGotoShop");
  setShown(notEnoughMoneyPanel, false);
  setShown(coinShopPanel, true);
}

void VehicleShop::closeCoinShop() {
  reportUiEvent(engine(), "ButtonCloseShop");
  setShown(coinShopPanel, false);
}

void VehicleShop::loadLevelNumber(int /*levelId*/) {
  engine().loadScene("gameplay");
}

void VehicleShop::loadLevel(const std::string& nameLevel) {
  engine().loadScene("Scene/Playerviplock/" + nameLevel);
}

void VehicleShop::showRewardedVideo() {}

void VehicleShop::bind(engine::TypeBuilder<VehicleShop>& type) {
  type.name("ShopControler")
      .field("id", &VehicleShop::id)
      .field("isMaKID", &VehicleShop::highestNumber)
      .field("posCar", &VehicleShop::modelSpot)
      .field("InitCar", &VehicleShop::vehicle)
      .field("strNameCar", &VehicleShop::templatePrefix)
      .field("txtSpeed", &VehicleShop::speedLabel)
      .field("txtSuspention", &VehicleShop::suspensionLabel)
      .field("txtPrice", &VehicleShop::priceLabel)
      .field("txtCoin", &VehicleShop::coinLabel)
      .field("txtCoinshop", &VehicleShop::coinShopCoinLabel)
      .field("txtDamage", &VehicleShop::damageLabel)
      .field("txtCoinReward", &VehicleShop::rewardLabel)
      .field("ButtonBuy", &VehicleShop::buyButton)
      .field("ButtonPlayGame", &VehicleShop::playButton)
      .field("getCoin", &VehicleShop::balance)
      .field("panelNotEnouhtMoney", &VehicleShop::notEnoughMoneyPanel)
      .field("lbMissingCoins", &VehicleShop::missingCoinsLabel)
      .field("PanelShop", &VehicleShop::coinShopPanel)
      .field("panelCollectCoin", &VehicleShop::collectCoinPanel)
      .method("ButtonNeck", &VehicleShop::next)
      .method("ButtonPrev", &VehicleShop::previous)
      .method("BuyCar", &VehicleShop::buy)
      .method("ButtonPlay", &VehicleShop::play)
      .method("ButtonBack", &VehicleShop::back)
      .method("btnFreeCoin", &VehicleShop::requestFreeCoins)
      .method("btnCollectionCoin", &VehicleShop::collectFreeCoins)
      .method("ButtonCloseNotEnouhtMoney", &VehicleShop::closeNotEnoughMoney)
      .method("ButtonGotoShop", &VehicleShop::openCoinShop)
      .method("ButtonCloseShop", &VehicleShop::closeCoinShop)
      .method("PriceCar", &VehicleShop::showPrice)
      .method("ShowRewardedVideoGames", &VehicleShop::showRewardedVideo)
      .method("btnLevel", &VehicleShop::loadLevelNumber)
      .method("Level", &VehicleShop::loadLevel)
      .check([](const VehicleShop& s) -> engine::Result<void> {
        if (s.highestNumber < 0)
          return engine::fail("\"isMaKID\" (the highest shop catalogue number) must be 0 or more, got " +
                              std::to_string(s.highestNumber));
        if (s.templatePrefix.empty()) return engine::fail("\"strNameCar\" (the display models' name stem) is empty");
        return {};
      });
}
