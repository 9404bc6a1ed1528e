#include "menus/register_menus.hpp"

#include <string>

#include "menus/menucontroler.hpp"
#include "menus/register_scene_loading_and_coin_packs.hpp"
#include "menus/shop_free_controler.hpp"
#include "platform/ui/text.hpp"

void registerMenusComponents(engine::ComponentRegistry& registry) {
  registerSceneLoadingAndCoinPacks(registry);
  registry.add<Menucontroler>("Menucontroler")
      .field("volume", &Menucontroler::volume)
      .field("unvolume", &Menucontroler::unvolume)
      .field("buttonVolume", &Menucontroler::buttonVolume)
      .field("panelQuit", &Menucontroler::panelQuit)
      .field("panelGameMode", &Menucontroler::panelGameMode)
      .method("btnPlay", &Menucontroler::btnPlay)
      .method("btnSurvivalRacingGame", &Menucontroler::btnSurvivalRacingGame)
      .method("btnKillerMode", &Menucontroler::btnKillerMode)
      .method("btnRacingBonus", &Menucontroler::btnRacingBonus)
      .method("btnBackHideGameMode", &Menucontroler::btnBackHideGameMode)
      .method("btnVolume", &Menucontroler::btnVolume)
      .method("btnLeaderBoard", &Menucontroler::btnLeaderBoard)
      .method("btnRate", &Menucontroler::btnRate)
      .method("btnQuit", &Menucontroler::btnQuit)
      .method("btnYes", &Menucontroler::btnYes)
      .method("btnNo", &Menucontroler::btnNo)
      .method("btnCloseQuit", &Menucontroler::btnCloseQuit);

  registry.add<ShopFreeControler>("ShopFreeControler")
      .field("id", &ShopFreeControler::id)
      .field("isMaKID", &ShopFreeControler::isMaKID)
      .field("posCar", &ShopFreeControler::posCar)
      .field("InitCar", &ShopFreeControler::InitCar)
      .field("txtNamePlayer", &ShopFreeControler::txtNamePlayer)
      .method("ButtonNeck", &ShopFreeControler::ButtonNeck)
      .method("ButtonPrev", &ShopFreeControler::ButtonPrev)
      .method("btnPlay", &ShopFreeControler::btnPlay)
      .method("btnBackMenu", &ShopFreeControler::btnBackMenu)
      .method("ButtonRate", &ShopFreeControler::ButtonRate)
      .method("ButtonVideoAds", &ShopFreeControler::ButtonVideoAds)
      .check([](const ShopFreeControler& g) -> engine::Result<void> {
        if (g.isMaKID < 0)
          return engine::fail("\"isMaKID\" (the highest garage catalogue number) must be 0 or more, got " +
                              std::to_string(g.isMaKID));
        return {};
      });
}
