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
  // Writes fail for now (a full disk): progress is kept in memory and written once they work again.
  std::string cannotSave = "Progress cannot be saved right now (is the disk full?)";
  // The file could be read but not written here (a read-only folder): the game plays without saving.
  std::string cannotSaveHere = "Progress cannot be saved here: the saved data can only be read";
  // A stored value the game could not read was about to be overwritten: the file was kept first.
  std::string unreadableKept = "Some saved data could not be read: a copy of it was kept";

  static NoticeTexts& global();
};

}  // namespace engine
