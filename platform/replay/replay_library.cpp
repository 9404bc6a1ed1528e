/*
 * Keeps the run files of one folder in order by the number in their names. runs() parses the names
 * through numberOf() and sorts them, nextName() counts on from the highest number found, and
 * save() writes a file and then trims the folder by walking the same listing from its newest end.
 * The number is the only measure of age; file times are not looked at.
 */
#include "platform/replay/replay_library.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/core/log.hpp"

namespace engine::replay {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "run-";
constexpr std::string_view kSuffix = ".sdreplay";
}  // namespace

std::optional<std::uint64_t> ReplayLibrary::numberOf(const std::string& name) {
  // At least one character must stand between prefix and suffix, which also keeps the two from
  // overlapping in a short name.
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return std::nullopt;
  std::uint64_t n = 0;
  const char* begin = name.data() + kPrefix.size();
  auto [end, ec] = std::from_chars(begin, name.data() + name.size(), n);
  // "run-000012-hill.sdreplay" gives 12. "run-12.sdreplay" is refused because a dot follows the
  // digits, and a number too large for 64 bits is refused through ec.
  if (ec != std::errc() || end == begin || *end != '-') return std::nullopt;
  return n;
}

std::vector<std::string> ReplayLibrary::runs() const {
  std::vector<std::pair<std::uint64_t, std::string>> found;
  std::error_code ec;
  // A folder that is missing or cannot be read sets ec, so the list comes back empty or short
  // instead of throwing.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (auto n = numberOf(name)) found.emplace_back(*n, name);
  }
  // Sorting by number keeps run-1000000 after run-999999, where sorting by name would put it
  // first.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [n, name] : found) out.push_back(std::move(name));
  return out;
}

std::string ReplayLibrary::nextName(const std::string& scene) {
  // Zero means the folder has not been looked at yet. After the first call next_ counts in memory,
  // so each call uses up a number whether or not a file is saved.
  if (next_ == 0) {
    const auto existing = runs();
    next_ = existing.empty() ? 1 : *numberOf(existing.back()) + 1;
  }
  std::string safe;
  for (char c : scene) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
  char number[24];
  std::snprintf(number, sizeof number, "%06llu", static_cast<unsigned long long>(next_++));
  return std::string(kPrefix) + number + "-" + safe + std::string(kSuffix);
}

Result<void> ReplayLibrary::save(const std::string& name, const Replay& replay, const std::set<std::string>& kept) {
  if (auto written = writeReplay(folder_ / name, replay); !written) return written;
  auto all = runs();
  std::size_t unkept = 0;
  // Newest first, counting only files not named in kept. With keep_ at 20, the 21st such file and
  // those older are removed. A failed removal is logged and the save still succeeds.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (kept.count(*it)) continue;
    if (++unkept <= keep_) continue;
    std::error_code ec;
    fs::remove(folder_ / *it, ec);
    if (ec) Log::line("replays: could not remove the old run " + (folder_ / *it).string() + ": " + ec.message());
  }
  return {};
}

}  // namespace engine::replay
