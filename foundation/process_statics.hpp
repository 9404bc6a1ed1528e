#pragma once
// The state that crosses scene loads within one process and is never stored: which mode the shop
// leads to, the vehicles and map chosen for the next run, whether the driver died, and the hit and kill
// counters of the stickman enemies. It lives here, beside the preference keys, so that the screens that
// write it and the matches that read it need not include each other; each owning class exposes its
// field under its own name (e.g. `Garage::sendIdPlayer`) as a reference to these.
namespace ProcessStatics {

inline int menuIdKillerMode = 0;           // MainMenu.idKillerMode: 1 after killer mode, 0 after bonus
inline int menuCheckPanelGamemode = 0;     // MainMenu.checkPanelGamemode: 1 once a mode was chosen
inline int shopSendIdPlayer = 0;           // VehicleShop.sendIdPlayer: the arena vehicle to drive
inline int shopFreeSendIdPlayer = 0;       // Garage.sendIdPlayer: the survival vehicle to drive
inline int levelSelectSentIdMapGame = 0;   // LevelSelect.sentIdMapGame: the killer map played
inline bool headhumanIsPlayerDie = false;  // DriverHead.isPlayerDie: the driver died in this run
inline int stickmanCountHit = 0;           // Stickman.CountHit: hits since the process started
inline int stickmanCountDie = 0;           // Stickman.CountDie: kills since the process started

// Makes every field above readable by the automation driver's `print static`, under its owner's name.
void registerForInspection();

}  // namespace ProcessStatics
