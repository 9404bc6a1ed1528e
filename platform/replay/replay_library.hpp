#pragma once
// The replays folder of a data folder: one file a run, named "run-<number>-<scene>.sdreplay" with
// numbers counting up, so the newest runs are known by name alone. Saving a run removes the oldest
// runs beyond the newest `keep`, except the files the caller names as kept (the record runs).
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/replay/replay.hpp"

namespace engine::replay {

class ReplayLibrary {
 public:
  explicit ReplayLibrary(std::filesystem::path folder, std::size_t keep = 20)
      : folder_(std::move(folder)), keep_(keep) {}

  const std::filesystem::path& folder() const { return folder_; }
  // The name the next run of `scene` will be saved under.
  std::string nextName(const std::string& scene);
  Result<void> save(const std::string& name, const Replay& replay, const std::set<std::string>& kept);
  // The run files there now, oldest first.
  std::vector<std::string> runs() const;

 private:
  static std::optional<std::uint64_t> numberOf(const std::string& name);
  std::filesystem::path folder_;
  std::size_t keep_;
  std::uint64_t next_ = 0;
};

}  // namespace engine::replay
