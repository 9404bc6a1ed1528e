#pragma once
// A fresh folder for one test (the engine's scratch folder), named after its label and the running test,
// so a folder left by a crash says whose it was; removed with everything in it when the test is done.
#include <filesystem>
#include <string_view>

#include "platform/core/temp_folder.hpp"

class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view label = "test");
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return folder_ / relative; }

  // Writes `text` to the file at `relative`, making the folders on the way; returns the file's path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const;

 private:
  engine::TempFolder folder_;
};
