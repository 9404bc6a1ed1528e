#include "menus/shop_free_controler.hpp"

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "menus/store_page.hpp"
#include "menus/ui_event.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"

const char* ShopFreeControler::VehicleName(int catalogueNumber) {
  static const char* const names[] = {"小单车",     "大摩托",     "迷你奥迪",   "黄金车",   "运动轿车",   "牵引车头",
                                      "子弹头火箭", "炸弹机器车", "急速小四轮", "龙头四轮", "煤气罐四轮", "悍马"};
  constexpr int count = static_cast<int>(sizeof names / sizeof names[0]);
  return catalogueNumber >= 0 && catalogueNumber < count ? names[catalogueNumber] : "怪物卡车";
}

void ShopFreeControler::start() {
  // The stored choice is shown as it was written; a number with no display model is reported when
  // its model is made.
  id = PlayerPrefs::GetInt(PrefKeys::SavePlayerFree);
  showDisplayModel();
  InforPlayer();
}

void ShopFreeControler::showDisplayModel() {
  const std::string path = "PlayerFree/" + strNameCar + std::to_string(id);
  const engine::GameObject* spot = posCar.get();
  const engine::Vec2 at = spot ? engine::Vec2{spot->position().x, spot->position().y} : engine::Vec2{0, 0};
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    InitCar = {};
    engine::Log::line("garage: no display model for vehicle " + std::to_string(id) + " (\"" + path +
                      "\"): " + made.error());
    return;
  }
  InitCar = engine::ObjectRef(made.value());
}

void ShopFreeControler::InforPlayer() {
  if (auto* label = txtNamePlayer.get()) label->text = VehicleName(id);
}

void ShopFreeControler::ButtonNeck() {
  if (auto* shown = InitCar.get()) engine().destroyImmediate(*shown);
  // A negative number (only possible from a damaged store) steps onto vehicle 0 rather than leaving
  // the garage with no vehicle and arrows that do nothing.
  id = (id < 0 || id + 1 > isMaKID) ? 0 : id + 1;
  showDisplayModel();
  InforPlayer();
}

void ShopFreeControler::ButtonPrev() {
  if (auto* shown = InitCar.get()) engine().destroyImmediate(*shown);
  id = id - 1 < 0 ? isMaKID : id - 1;
  showDisplayModel();
  InforPlayer();
}

void ShopFreeControler::btnPlay() {
  PlayerPrefs::SetInt(PrefKeys::SavePlayerFree, id);
  sendIdPlayer = id;
  const int level = engine().random().range(1, 31);  // lv1 .. lv30
  ReportUiEvent(engine(), "ButtonPlay");
  engine().loadScene("lv" + std::to_string(level));
}

void ShopFreeControler::btnBackMenu() {
  ReportUiEvent(engine(), "BackToSelectModel");
  engine().loadScene("menu");
}

void ShopFreeControler::ButtonRate() {
  StorePage::Open(engine().app());
}

void ShopFreeControler::ButtonVideoAds() {
  // The garage offers no advert: every vehicle here is free.
}
