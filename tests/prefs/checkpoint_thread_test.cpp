// The background checkpoints: they must happen, and they must happen off the game thread, so that
// no frame's commit waits on an fsync.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/prefs/pref_store.hpp"
#include "prefs_test_support.hpp"

namespace {

using engine::PrefStore;
using stickdrive_test::RawDb;

// The default VFS with every file's sync counted by the thread that calls it. Files keep the real
// VFS's structure; only their method table is swapped for a copy whose xSync counts and forwards.
class SyncCountingVfs {
 public:
  SyncCountingVfs() {
    instance_ = this;
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "stickdrive-sync-counting";
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncCountingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    instance_ = nullptr;
  }
  // Syncs from now on are counted against this thread or the others.
  void watch(std::thread::id gameThread) {
    gameThread_ = gameThread;
    onGameThread = 0;
    elsewhere = 0;
  }
  std::atomic<int> onGameThread{0};
  std::atomic<int> elsewhere{0};

 private:
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    SyncCountingVfs& self = *instance_;
    int rc = self.real_->xOpen(self.real_, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods) {
      std::lock_guard guard(self.mutex_);
      auto [it, added] = self.patched_.try_emplace(file->pMethods, *file->pMethods);
      if (added) {
        self.realSync_[&it->second] = file->pMethods->xSync;
        it->second.xSync = &sync;
      }
      file->pMethods = &it->second;
    }
    return rc;
  }
  static int sync(sqlite3_file* file, int flags) {
    SyncCountingVfs& self = *instance_;
    if (std::this_thread::get_id() == self.gameThread_) {
      ++self.onGameThread;
    } else {
      ++self.elsewhere;
    }
    int (*realSync)(sqlite3_file*, int);
    {
      std::lock_guard guard(self.mutex_);
      realSync = self.realSync_.at(file->pMethods);
    }
    return realSync(file, flags);
  }

  static inline SyncCountingVfs* instance_ = nullptr;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::thread::id gameThread_;
  std::mutex mutex_;
  std::map<const sqlite3_io_methods*, sqlite3_io_methods> patched_;
  std::map<const sqlite3_io_methods*, int (*)(sqlite3_file*, int)> realSync_;
};

TEST(PrefStoreCheckpoints, RunOnTheBackgroundThreadAndNeverSyncOnTheGameThread) {
  SyncCountingVfs vfs;
  ScratchFolder dir;
  auto store = PrefStore::open(dir / "prefs.db");
  ASSERT_TRUE(store.ok()) << store.error();
  vfs.watch(std::this_thread::get_id());

  // Frames at 200 per second until the checkpoint thread has synced a few times.
  float playTime = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int frames = 0;
  while (vfs.elsewhere < 4 && std::chrono::steady_clock::now() < deadline) {
    playTime += 1.0f / 60.0f;
    (*store)->setFloat("QUELVO_APP_TIME_KEY", playTime);
    (*store)->setFloat("QUELVO_APP_TIME_IN_DAY_KEY", playTime);
    ASSERT_TRUE((*store)->commit().ok());
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(vfs.elsewhere, 4) << "no checkpoint ran in the background";
  EXPECT_EQ(vfs.onGameThread, 0) << "a frame's commit synced the disk, over " << frames << " frames";
  ASSERT_TRUE((*store)->close().ok());
}

// The game's own connection never checkpoints; the background thread must bring committed data
// into the database file while the store stays open.
TEST(PrefStoreCheckpoints, MoveCommittedDataIntoTheDatabaseFileWhileTheStoreIsOpen) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  auto store = PrefStore::open(file);
  ASSERT_TRUE(store.ok()) << store.error();
  (*store)->setInt("硬币", 321);
  ASSERT_TRUE((*store)->commit().ok());

  // A copy of the database file alone, without its log, shows only what was checkpointed.
  auto checkpointed = [&] {
    auto copy = dir / "copy.db";
    std::filesystem::remove(copy);
    std::filesystem::copy_file(file, copy);
    RawDb raw(copy);
    return raw.text("SELECT value FROM prefs WHERE key = '硬币'");
  };
  std::string seen = checkpointed();
  for (int attempt = 0; attempt < 50 && seen != "321"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = checkpointed();
  }
  EXPECT_EQ(seen, "321");
}

}  // namespace
