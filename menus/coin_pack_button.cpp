/*
 * Forwards a pack button's press to the coin-pack manager, which is looked up afresh each time,
 * and binds the scene files' names.
 */
#include "menus/coin_pack_button.hpp"

#include "menus/coin_packs.hpp"
#include "platform/content/component_registry.hpp"

void CoinPackButton::press() {
  if (CoinPacks* manager = CoinPacks::instance()) manager->requestPack(index);
}

void CoinPackButton::bind(engine::TypeBuilder<CoinPackButton>& type) {
  type.name("ButtonGetCoinInApp")
      .field("btnGetCoin", &CoinPackButton::button)
      .field("index", &CoinPackButton::index)
      .method("_OnClick", &CoinPackButton::press);
}
