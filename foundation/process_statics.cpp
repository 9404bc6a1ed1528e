#include "foundation/process_statics.hpp"

#include "platform/core/statics.hpp"

void ProcessStatics::registerForInspection() {
  using nlohmann::json;
  engine::Statics::add("Menucontroler.idKillerMode", [] { return json(menuIdKillerMode); });
  engine::Statics::add("Menucontroler.checkPanelGamemode", [] { return json(menuCheckPanelGamemode); });
  engine::Statics::add("ShopControler.sendIdPlayer", [] { return json(shopSendIdPlayer); });
  engine::Statics::add("ShopFreeControler.sendIdPlayer", [] { return json(shopFreeSendIdPlayer); });
  engine::Statics::add("LevelSelectControler.sentIdMapGame", [] { return json(levelSelectSentIdMapGame); });
  engine::Statics::add("headhuman.isPlayerDie", [] { return json(headhumanIsPlayerDie); });
  engine::Statics::add("StickmanEnermies.CountHit", [] { return json(stickmanCountHit); });
  engine::Statics::add("StickmanEnermies.CountDie", [] { return json(stickmanCountDie); });
}
