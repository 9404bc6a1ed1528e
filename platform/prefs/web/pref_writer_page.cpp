// The store's writer in a browser, where the game has one thread. The contract is the desktop
// writer's (pref_writer.hpp): the frame hands its changes over and goes on, a damaged or replaced
// file is moved aside and rebuilt from everything the game holds, a passing failure keeps the changes
// and tries again. What differs is where the file lives: the data folder is in memory (Emscripten's
// file system) and the page writes it back to IndexedDB between frames (platform/web), so the write
// itself is a copy in memory, done at once, and the writing to the browser's storage never holds up
// a frame.
#include <emscripten.h>

#include "platform/prefs/pref_writer.hpp"
#include "platform/web/page_storage.hpp"

namespace engine {

void PrefWriter::startWriting() {}

PrefWriter::Report PrefWriter::exchange(std::optional<prefs::Batch> batch) {
  if (stopping_) return {};
  if (batch) take(*batch);
  const auto now = std::chrono::steady_clock::now();
  if ((!pending_.empty() || !db_) && now >= retryAt_) write();
  if (auto news = checkpointNews(now)) report_.warnings.push_back(std::move(*news));
  return std::exchange(report_, {});
}

Result<void> PrefWriter::flush(Report& report) {
  if (stopping_) return lastWrite_;
  report = std::exchange(report_, {});
  if (!pending_.empty() || !db_) write();
  // What the try had to say; a failure of it is the result itself.
  takeNews(report);
  report_ = {};
  return lastWrite_;
}

Result<void> PrefWriter::stop(Report& last) {
  if (stopping_) return {};
  stopping_ = true;
  last = std::exchange(report_, {});
  if (!pending_.empty() || !db_) write();
  Result<void> written = lastWrite_;
  closeFile();
  takeNews(last);
  report_ = {};
  web::saveDataNow();
  return written;
}

void PrefWriter::write() {
  const double started = emscripten_get_now();
  lastWrite_ = writePending();
  web::noteStoreWrite(emscripten_get_now() - started);
  if (lastWrite_) web::noteDataChanged();
}

// One thread, one connection: nobody else can hold the file's lock for a moment.
int PrefWriter::retryBriefly(void*, int) {
  return 0;
}

}  // namespace engine
