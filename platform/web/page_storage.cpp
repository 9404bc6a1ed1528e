/*
 * Hands mounting and saving of the data folder to the page's JavaScript functions, and keeps
 * running totals of the store's write times.
 */
#include "platform/web/page_storage.hpp"

extern "C" {
// page_library.js
void stickdrive_storage_mount(const char* folder, int saveGapMs, void (*ready)());
void stickdrive_storage_changed();
void stickdrive_storage_save();
}

namespace engine::web {

void loadDataFolder(const std::string& folder, void (*ready)()) {
  stickdrive_storage_mount(folder.c_str(), kSaveGapMs, ready);
}

void noteDataChanged() {
  stickdrive_storage_changed();
}

void saveDataNow() {
  stickdrive_storage_save();
}

namespace {
StoreWork g_storeWork;  // the page has one thread: nothing else touches it
}  // namespace

void noteStoreWrite(double ms) {
  ++g_storeWork.writes;
  g_storeWork.totalMs += ms;
  if (ms > g_storeWork.worstMs) g_storeWork.worstMs = ms;
}

// Returns a copy, so later writes do not alter it; the totals are never reset, so measuring a
// stretch means subtracting two readings.
StoreWork storeWork() {
  return g_storeWork;
}

}  // namespace engine::web
