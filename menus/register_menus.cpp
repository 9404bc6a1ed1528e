/*
 * Ties the menu classes to the text names that content uses for them: add names a class, field
 * ties a name to a data member, and method ties a name to a member function. The names are plain
 * strings beside member pointers, so renaming a C++ member leaves its text name as it was, while
 * editing a string breaks whatever still uses the old one. Where a bad value would only show up
 * later, in the middle of play, a check lambda reads the object's fields and returns an empty
 * Result or a failure with a message. The types do not depend on one another here.
 */
#include "menus/register_menus.hpp"

#include <string>

#include "menus/button_unlock.hpp"
#include "menus/level_select_controler.hpp"
#include "menus/map_record_labels.hpp"
#include "menus/menucontroler.hpp"
#include "menus/register_scene_loading_and_coin_packs.hpp"
#include "menus/shop_controler.hpp"
#include "menus/shop_free_controler.hpp"
#include "platform/ui/text.hpp"

void registerMenusComponents(engine::ComponentRegistry& registry) {
  // Fills the same registry, so a caller of this function gets the scene loaders and coin packs
  // too and must not register them a second time.
  registerSceneLoadingAndCoinPacks(registry);
  // The static idKillerMode and checkPanelGamemode are not bound: they refer to process-wide
  // storage that carries the choice of mode between scenes, so they are not settings of one
  // object. There is no check, because the code tests its object references for null before use; a
  // menu without a quit panel just shows none.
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

  // Values given for id and InitCar do not last: start replaces id with the stored choice and
  // InitCar with the model it makes. The name stem is a private constant and has no entry, so id 3
  // always asks for "PlayerFree/playerfree3".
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
        // The number is inclusive: 5 means vehicles 0 to 5, six in all. With -1, ButtonPrev on
        // vehicle 0 would wrap to -1 and ask for a model of that number. 0 is a valid catalogue of
        // one vehicle, where both arrows come back to 0.
        if (g.isMaKID < 0)
          return engine::fail("\"isMaKID\" (the highest garage catalogue number) must be 0 or more, got " +
                              std::to_string(g.isMaKID));
        // Passing does not prove that a display model exists for each number; showDisplayModel
        // finds that out, logs the failure and leaves InitCar empty.
        return {};
      });

  // Here the name stem can be set by content, unlike the garage's. The methods bound take no
  // arguments; btnLevel and Level take one and have no text name. As in the garage, start
  // overwrites id, and getCoin is read again from the store on each update.
  registry.add<ShopControler>("ShopControler")
      .field("id", &ShopControler::id)
      .field("isMaKID", &ShopControler::isMaKID)
      .field("posCar", &ShopControler::posCar)
      .field("InitCar", &ShopControler::InitCar)
      .field("strNameCar", &ShopControler::strNameCar)
      .field("txtSpeed", &ShopControler::txtSpeed)
      .field("txtSuspention", &ShopControler::txtSuspention)
      .field("txtPrice", &ShopControler::txtPrice)
      .field("txtCoin", &ShopControler::txtCoin)
      .field("txtCoinshop", &ShopControler::txtCoinshop)
      .field("txtDamage", &ShopControler::txtDamage)
      .field("txtCoinReward", &ShopControler::txtCoinReward)
      .field("ButtonBuy", &ShopControler::ButtonBuy)
      .field("ButtonPlayGame", &ShopControler::ButtonPlayGame)
      .field("getCoin", &ShopControler::getCoin)
      .field("panelNotEnouhtMoney", &ShopControler::panelNotEnouhtMoney)
      .field("PanelShop", &ShopControler::PanelShop)
      .field("panelCollectCoin", &ShopControler::panelCollectCoin)
      .method("ButtonNeck", &ShopControler::ButtonNeck)
      .method("ButtonPrev", &ShopControler::ButtonPrev)
      .method("BuyCar", &ShopControler::BuyCar)
      .method("ButtonPlay", &ShopControler::ButtonPlay)
      .method("ButtonBack", &ShopControler::ButtonBack)
      .method("btnFreeCoin", &ShopControler::btnFreeCoin)
      .method("btnCollectionCoin", &ShopControler::btnCollectionCoin)
      .method("ButtonCloseNotEnouhtMoney", &ShopControler::ButtonCloseNotEnouhtMoney)
      .method("ButtonGotoShop", &ShopControler::ButtonGotoShop)
      .method("ButtonCloseShop", &ShopControler::ButtonCloseShop)
      .method("PriceCar", &ShopControler::PriceCar)
      .method("ShowRewardedVideoGames", &ShopControler::ShowRewardedVideoGames)
      .check([](const ShopControler& s) -> engine::Result<void> {
        // start compares the stored vehicle with this limit: with 5, a stored 7 is logged and
        // vehicle 0 is shown. A limit of -1 would put even vehicle 0 outside the catalogue.
        if (s.isMaKID < 0)
          return engine::fail("\"isMaKID\" (the highest shop catalogue number) must be 0 or more, got " +
                              std::to_string(s.isMaKID));
        // The stem and the number make the template path: "playerviplock" and 2 give
        // "Playerviplock/playerviplock2", while an empty stem would ask for "Playerviplock/2". A
        // bad isMaKID returns first, so this message appears only once that is right.
        if (s.strNameCar.empty()) return engine::fail("\"strNameCar\" (the display models' name stem) is empty");
        return {};
      });

  // Some names, such as getCoin and btnFreeCoin, also stand under ShopControler, but each chain
  // points at its own class's member. Spellings differ between the two: panelColectCoin here,
  // panelCollectCoin there, so names cannot be copied across.
  registry.add<LevelSelectControler>("LevelSelectControler")
      .field("lbCoin", &LevelSelectControler::lbCoin)
      .field("lbCoinLevelselect", &LevelSelectControler::lbCoinLevelselect)
      .field("lbRewardAds", &LevelSelectControler::lbRewardAds)
      .field("ReportNotEnouhtMoney", &LevelSelectControler::ReportNotEnouhtMoney)
      .field("panelShop", &LevelSelectControler::panelShop)
      .field("panelColectCoin", &LevelSelectControler::panelColectCoin)
      .field("panelLoading", &LevelSelectControler::panelLoading)
      .field("getCoin", &LevelSelectControler::getCoin)
      .method("btnLevel1", &LevelSelectControler::btnLevel1)
      .method("btnCarShop", &LevelSelectControler::btnCarShop)
      .method("btnFreeCoin", &LevelSelectControler::btnFreeCoin)
      .method("btnCollectionCoin", &LevelSelectControler::btnCollectionCoin)
      .method("btnGotoShop", &LevelSelectControler::btnGotoShop)
      .method("btnCloseShop", &LevelSelectControler::btnCloseShop)
      .method("btnCloseReportMoney", &LevelSelectControler::btnCloseReportMoney)
      .method("ShowRewardedVideoGames", &LevelSelectControler::ShowRewardedVideoGames);

  // Only the grid reference needs a name; start is a virtual override and is not bound by text.
  registry.add<MapRecordLabels>("MapRecordLabels").field("maps", &MapRecordLabels::maps);

  registry.add<ButtonUnlock>("ButtonUnlock")
      .field("idButton", &ButtonUnlock::idButton)
      .field("Price", &ButtonUnlock::Price)
      .field("lbPrice", &ButtonUnlock::lbPrice)
      .field("namelv", &ButtonUnlock::namelv)
      .field("iconCoin", &ButtonUnlock::iconCoin)
      .field("iconLock", &ButtonUnlock::iconLock)
      .method("ButtonClickUnlock", &ButtonUnlock::ButtonClickUnlock)
      .check([](const ButtonUnlock& b) -> engine::Result<void> {
        // The map's number and its scene name go together: a killer replay rebuilds "map" + the number.
        const std::string expected = "map" + std::to_string(b.idButton);
        // The comparison is exact: idButton 4 accepts "map4" but not "Map4", "map04" or an empty
        // name. Changing one of the two fields therefore means changing the other.
        if (b.namelv != expected)
          return engine::fail("\"namelv\" must be the map's scene \"" + expected +
                              "\" (\"map\" + \"idButton\"), got \"" + b.namelv + "\"");
        // A price of 0 passes. This is reached only when the scene name matches, so a button with
        // both faults reports the name first.
        if (b.Price < 0) return engine::fail("\"Price\" must be 0 or more, got " + std::to_string(b.Price));
        return {};
      });
}
