#pragma once
// A fresh folder for files that matter only while something runs (a replay's own store, a benchmark's
// content, a test's files), removed with everything in it when it goes; permissions taken away inside
// it are given back first, so a folder made read-only goes too. Its name holds a label, made safe for a
// file name, and an ending the system chooses, so two folders are never the same one, in one process or
// in processes side by side.
#include <filesystem>
#include <string_view>

#include "platform/core/result.hpp"

namespace engine {

class TempFolder {
 public:
  // Makes "stickdrive-<label>-XXXXXX" in `parent`, or in the system's temporary folder when none is given.
  static Result<TempFolder> make(std::string_view label, const std::filesystem::path& parent = {});
  // The same in the system's temporary folder, named also after this process
  // ("stickdrive-<label>-<pid>-XXXXXX"): one that a killed process left behind is found by
  // removeAbandoned(label) at a later start.
  static Result<TempFolder> makeOwned(std::string_view label);
  // Removes the folders makeOwned(label) made for processes that no longer exist.
  static void removeAbandoned(std::string_view label, const std::filesystem::path& parent = {});

  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&& other) noexcept;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  explicit TempFolder(std::filesystem::path path) : path_(std::move(path)) {}
  void remove();

  std::filesystem::path path_;
};

}  // namespace engine
