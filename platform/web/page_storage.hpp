#pragma once
// The game's data folder in a browser: a folder of Emscripten's file system kept in the page's
// IndexedDB. Its contents are read in before the game opens anything there; after a change they are
// written back within kSaveGapMs, and at once when the page is hidden or closed (visibilitychange,
// pagehide), so a reload or a closed tab loses at most the last second. The writing happens in the
// page, between frames: the game's frame never waits for it.
#include <string>

namespace engine::web {

inline constexpr int kSaveGapMs = 1000;

// Mounts the folder and reads it in; `ready` runs once its contents are there (or could not be read:
// the page says why on its console and the game starts with what the folder holds).
void loadDataFolder(const std::string& folder, void (*ready)());

// Something in the folder changed: have it written back soon.
void noteDataChanged();
// Writes the folder back now (the game is closing).
void saveDataNow();

// How long the store's writes took inside the game's frames (SQLite's commits into the in-memory
// folder), for the page to read: the frame pays for them, the write-back to IndexedDB it does not.
struct StoreWork {
  long long writes = 0;
  double totalMs = 0, worstMs = 0;
};
void noteStoreWrite(double ms);
StoreWork storeWork();

}  // namespace engine::web
