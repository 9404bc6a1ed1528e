/*
 * Registers the process-wide statics under the names used for inspection, and maps a mode to its
 * vehicle variable. Getters and setters hold references to the variables, so they work on the live
 * values.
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
        // Returning false leaves the field untouched: 3 is taken, 3.0 and "3" are refused.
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
  expose("Menucontroler.idKillerMode", killerMode);
  expose("Menucontroler.checkPanelGamemode", modeChosen);
  expose("ShopControler.sendIdPlayer", arenaVehicle);
  expose("ShopFreeControler.sendIdPlayer", survivalVehicle);
  expose("LevelSelectControler.sentIdMapGame", killerMap);
  expose("headhuman.isPlayerDie", driverDied);
  expose("StickmanEnermies.CountHit", stickmanHits);
  expose("StickmanEnermies.CountDie", stickmanKills);
}

// The conditional yields the variable itself, so the assignment lands in one of the two;
// chosenVehicle must split the modes the same way.
void ProcessStatics::chooseVehicle(GameMode mode, int catalogueNumber) {
  (mode == GameMode::Survival ? survivalVehicle : arenaVehicle) = catalogueNumber;
}

int ProcessStatics::chosenVehicle(GameMode mode) {
  return mode == GameMode::Survival ? survivalVehicle : arenaVehicle;
}
