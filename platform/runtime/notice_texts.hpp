#pragma once
// What the engine itself says to the player on screen. Its own wording is short and neutral; a
// game puts its own, in the player's language, here when it registers with the engine (before the
// runtime opens the store, whose news may be the first thing shown).
#include <string>

namespace engine {

struct NoticeTexts {
  // A damaged preference file was moved aside at start and the game starts with fresh preferences.
  std::string damagedAtStart = "Saved data was damaged: it was kept aside and play starts afresh";
  // One was moved aside while the game ran, and everything it held went into a fresh file.
  std::string damagedWhilePlaying = "Saved data was damaged: it was kept aside and your progress saved anew";
  // An advert was asked for and there is no host to show one.
  std::string advertsUnavailable = "Adverts are not available here";

  static NoticeTexts& global();
};

}  // namespace engine
