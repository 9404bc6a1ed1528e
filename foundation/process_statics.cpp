/*
 * Publishes the process statics by name, each with a getter that turns the field into JSON and a
 * setter that checks the type before writing. Both hold a reference to the field, which is sound
 * because the fields are namespace variables that last as long as the process.
 */
#include "foundation/process_statics.hpp"

#include "platform/core/statics.hpp"

namespace {
using nlohmann::json;

// Readable and writable (a replayed run starts from the statics its recording started with).
void expose(const char* name, int& field) {
  engine::Statics::add(
      name, [&field] { return json(field); },
      [&field](const json& v) {
        // A wrong type returns false and leaves the field as it was; 2.0 is refused too, being a
        // floating-point number in JSON.
        if (!v.is_number_integer()) return false;
        field = v.get<int>();
        return true;
      });
}
void expose(const char* name, bool& field) {
  engine::Statics::add(
      name, [&field] { return json(field); },
      [&field](const json& v) {
        if (!v.is_boolean()) return false;
        field = v.get<bool>();
        return true;
      });
}
}  // namespace

void ProcessStatics::registerForInspection() {
  expose("Menucontroler.idKillerMode", menuIdKillerMode);
  expose("Menucontroler.checkPanelGamemode", menuCheckPanelGamemode);
  expose("ShopControler.sendIdPlayer", shopSendIdPlayer);
  expose("ShopFreeControler.sendIdPlayer", shopFreeSendIdPlayer);
  expose("LevelSelectControler.sentIdMapGame", levelSelectSentIdMapGame);
  expose("headhuman.isPlayerDie", headhumanIsPlayerDie);
  expose("StickmanEnermies.CountHit", stickmanCountHit);
  expose("StickmanEnermies.CountDie", stickmanCountDie);
}
