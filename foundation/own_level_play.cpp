/*
 * Recognises the player's own levels by parsing the scene name, and chooses where retry and leave
 * lead from that. The return scene is one string shared by the whole process, and it stays set
 * until the next setReturnScene.
 */
#include "foundation/own_level_play.hpp"

#include "levelgen/level_description.hpp"

namespace OwnLevelPlay {

namespace {
std::string& returnTo() {
  static std::string scene = kListScene;
  return scene;
}
}  // namespace

bool isOwnLevel(std::string_view scene) {
  const auto name = levelgen::parseLevelName(scene);
  return name && name->own;
}

void setReturnScene(std::string scene) {
  returnTo() = std::move(scene);
}

const std::string& returnScene() {
  return returnTo();
}

std::string retryScene(std::string_view current, std::string drawn) {
  return isOwnLevel(current) ? std::string(current) : std::move(drawn);
}

std::string leaveScene(std::string_view current, std::string usual) {
  return isOwnLevel(current) ? returnScene() : std::move(usual);
}

}  // namespace OwnLevelPlay
