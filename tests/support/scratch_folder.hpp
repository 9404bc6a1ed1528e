#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it when
// the test is done (permissions a test took away are given back first). Its name holds a label, the
// process, a counter and the running test's name made safe for a file name (a parameterised test's
// name holds a '/'), so two tests, or two runs of the suite side by side, never share one.
#include <filesystem>
#include <string>
#include <string_view>

class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view label = "test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  // Writes `text` to the file at `relative`, making the folders on the way; returns the file's path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

// `text` with every character other than letters, digits, '-', '_' and '.' replaced by '_'.
std::string safeFileName(std::string_view text);
