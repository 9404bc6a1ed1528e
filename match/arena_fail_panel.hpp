#pragma once
// The fail panel of a killer or bonus run, as the driver's head and the arena vehicle both open it a
// second after a death: in Bonus mode its retry starts a new race, in Killer mode it replays the map;
// the panel goes into the match controller's failPanel and is shown. In any other mode the scene's
// own failPanel is shown, with no panel request.
namespace ArenaFailPanel {

// `who` names the caller in the log line written when there is no match controller to show it on.
void Show(const char* who);

}  // namespace ArenaFailPanel
