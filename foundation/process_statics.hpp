#pragma once
// The state that crosses scene loads within one process and is never stored: which mode the shop
// leads to, the vehicles and map chosen for the next run, whether the driver died, and the hit and kill
// counters of the stickman enemies. It lives here, beside the preference keys, so that the screens that
// write it and the matches that read it need not include each other. Everything reaches each field
// under this one name; registerForInspection gives each the name the driver's `print static` uses.
#include "foundation/game_mode.hpp"

namespace ProcessStatics {

inline int killerMode = 0;       // 1 after killer mode, 0 after bonus
inline int modeChosen = 0;       // 1 once a mode was chosen
inline int arenaVehicle = 0;     // the arena vehicle to drive
inline int survivalVehicle = 0;  // the survival vehicle to drive
inline int killerMap = 0;        // the killer map played
inline bool driverDied = false;  // the driver died in this run
inline int stickmanHits = 0;     // hits since the process started
inline int stickmanKills = 0;    // kills since the process started

// The vehicle the next run of a mode drives, by its catalogue number: the garage's choice for survival
// runs, the shop's for killer and bonus runs (and for no mode, as the shop's play button leads on).
void chooseVehicle(GameMode mode, int catalogueNumber);
int chosenVehicle(GameMode mode);

// Makes every field above readable by the automation driver's `print static`, under its owner's name.
void registerForInspection();

}  // namespace ProcessStatics
