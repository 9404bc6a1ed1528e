/*
 * Forwards a button press, with its pack number, to the shared InAppManager.
 */
#include "menus/button_get_coin_in_app.hpp"

#include "menus/in_app_manager.hpp"

void ButtonGetCoinInApp::_OnClick() {
  if (InAppManager* manager = InAppManager::Instance.get()) manager->ClickGetCoin(index);
}
