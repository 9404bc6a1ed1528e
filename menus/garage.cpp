/*
 * Runs the garage screen around one value, the catalogue number shown. Starting reads it from the
 * store and the arrows step it; both then build the matching display model and name from it.
 * Paging does not save the choice: it reaches the store and the process statics in play(), just
 * before a random level is loaded.
 */
#include "menus/garage.hpp"

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/ui_event.hpp"
#include "menus/store_page.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"

// The table holds 12 names, for numbers 0 to 11. Anything else, such as -1 or 12, gets the
// fallback name, so a bad stored number never reads outside the array.
const char* Garage::vehicleName(int catalogueNumber) {
  static const char* const names[] = {"小单车",     "大摩托",     "迷你奥迪",   "黄金车",   "运动轿车",   "牵引车头",
                                      "子弹头火箭", "炸弹机器车", "急速小四轮", "龙头四轮", "煤气罐四轮", "悍马"};
  constexpr int count = static_cast<int>(sizeof names / sizeof names[0]);
  return catalogueNumber >= 0 && catalogueNumber < count ? names[catalogueNumber] : "怪物卡车";
}

void Garage::start() {
  // The stored choice is shown as it was written; a number with no display model is reported when
  // its model is made.
  id = PlayerPrefs::GetInt(PrefKeys::SavePlayerFree);
  showDisplayModel();
  showName();
}

void Garage::showDisplayModel() {
  // Number 3 gives the path "PlayerFree/playerfree3".
  const std::string path = "PlayerFree/" + templatePrefix + std::to_string(id);
  const engine::GameObject* spot = modelSpot.get();
  const engine::Vec2 at = spot ? engine::Vec2{spot->position().x, spot->position().y} : engine::Vec2{0, 0};
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    // The reference is emptied so that the next arrow press finds no model to destroy. The number
    // stays as it is, so paging carries on from it.
    vehicle = {};
    engine::Log::line("garage: no display model for vehicle " + std::to_string(id) + " (\"" + path +
                      "\"): " + made.error());
    return;
  }
  vehicle = engine::ObjectRef(made.value());
}

void Garage::showName() {
  setText(nameLabel, vehicleName(id));
}

void Garage::next() {
  // The old model has to go first, because showDisplayModel() overwrites the reference kept to it.
  if (auto* shown = vehicle.get()) engine().destroyImmediate(*shown);
  // A negative number (only possible from a damaged store) steps onto vehicle 0 rather than leaving
  // the garage with no vehicle and arrows that do nothing.
  id = (id < 0 || id + 1 > highestNumber) ? 0 : id + 1;
  showDisplayModel();
  showName();
}

void Garage::previous() {
  if (auto* shown = vehicle.get()) engine().destroyImmediate(*shown);
  // Wraps from the first vehicle to the last: with a highest number of 5, 0 gives 5 and 3 gives 2.
  id = id - 1 < 0 ? highestNumber : id - 1;
  showDisplayModel();
  showName();
}

void Garage::play() {
  PlayerPrefs::SetInt(PrefKeys::SavePlayerFree, id);
  ProcessStatics::survivalVehicle = id;
  const int level = engine().random().range(1, 31);  // lv1 .. lv30
  reportUiEvent(engine(), "ButtonPlay");
  engine().loadScene("lv" + std::to_string(level));
}

void Garage::backToMenu() {
  reportUiEvent(engine(), "BackToSelectModel");
  engine().loadScene("menu");
}

void Garage::rate() {
  StorePage::Open(engine().app());
}

void Garage::watchVideoAd() {
  // The garage offers no advert: every vehicle here is free.
}

void Garage::bind(engine::TypeBuilder<Garage>& type) {
  type.name("ShopFreeControler")
      .field("id", &Garage::id)
      .field("isMaKID", &Garage::highestNumber)
      .field("posCar", &Garage::modelSpot)
      .field("InitCar", &Garage::vehicle)
      .field("txtNamePlayer", &Garage::nameLabel)
      .method("ButtonNeck", &Garage::next)
      .method("ButtonPrev", &Garage::previous)
      .method("btnPlay", &Garage::play)
      .method("btnBackMenu", &Garage::backToMenu)
      .method("ButtonRate", &Garage::rate)
      .method("ButtonVideoAds", &Garage::watchVideoAd)
      .check([](const Garage& g) -> engine::Result<void> {
        // previous() wraps to this number, so a negative one would become the catalogue number
        // shown. 0 is allowed: both arrows then stay on vehicle 0.
        if (g.highestNumber < 0)
          return engine::fail("\"isMaKID\" (the highest garage catalogue number) must be 0 or more, got " +
                              std::to_string(g.highestNumber));
        return {};
      });
}
