#pragma once
// A full disk for a test, in the process: the default SQLite file system with a switch that makes
// every write fail as on a full disk. Files keep the real one's structure; only their method table
// is swapped for a copy whose xWrite checks the switch. While one lives it is the default, so every
// connection the store (or a whole game) opens goes through it.
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>

class FullDiskVfs {
 public:
  FullDiskVfs() {
    instance_ = this;
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "stickdrive-full-disk";
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    instance_ = nullptr;
  }
  std::atomic<bool> full{false};

 private:
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FullDiskVfs& self = *instance_;
    int rc = self.real_->xOpen(self.real_, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods) {
      std::lock_guard guard(self.mutex_);
      auto [it, added] = self.patched_.try_emplace(file->pMethods, *file->pMethods);
      if (added) {
        self.realWrite_[&it->second] = file->pMethods->xWrite;
        it->second.xWrite = &write;
      }
      file->pMethods = &it->second;
    }
    return rc;
  }
  static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    FullDiskVfs& self = *instance_;
    if (self.full) return SQLITE_FULL;
    int (*realWrite)(sqlite3_file*, const void*, int, sqlite3_int64);
    {
      std::lock_guard guard(self.mutex_);
      realWrite = self.realWrite_.at(file->pMethods);
    }
    return realWrite(file, data, amount, offset);
  }

  static inline FullDiskVfs* instance_ = nullptr;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::mutex mutex_;
  std::map<const sqlite3_io_methods*, sqlite3_io_methods> patched_;
  std::map<const sqlite3_io_methods*, int (*)(sqlite3_file*, const void*, int, sqlite3_int64)> realWrite_;
};
