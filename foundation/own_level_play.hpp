#pragma once
// A level the player made ("mylv1", "mymap2", "myrace1") plays as any level of its mode, with three
// differences: retrying replays the same level (there is no other to draw), leaving it after a win,
// a failure or from the pause panel returns to where it was started (the editor after a test drive,
// the player's list of levels otherwise), and it pays and counts nothing of the game's economy: the
// coins, the survival score and the kill score it changes are a copy made when the level loads and
// dropped when it is left (see PlayerPrefs). Its records, ghosts and replays are its own.
#include <string>
#include <string_view>

namespace OwnLevelPlay {

// The scenes a player's own level returns to.
inline constexpr const char* kEditorScene = "editor";
inline constexpr const char* kListScene = "mylevels";

bool isOwnLevel(std::string_view scene);

// Where leaving the player's own levels leads; whoever starts one sets it.
void setReturnScene(std::string scene);
const std::string& returnScene();

// The level a retry or a restart loads: the same one for the player's own level, else `drawn`.
std::string retryScene(std::string_view current, std::string drawn);
// Where next and home lead from the player's own level; from any other, `usual`.
std::string leaveScene(std::string_view current, std::string usual);

}  // namespace OwnLevelPlay
