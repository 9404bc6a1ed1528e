#pragma once
// One leaderboard of the game-services facade: the service's identifier for it and the preference
// key whose value is the score submitted to it.
#include <string>

#include "services/string_record_codec.hpp"

struct LeaderboardEntry {
  std::string serviceId;
  std::string scoreKey;
  bool operator==(const LeaderboardEntry&) const = default;
};

namespace engine {
template <>
struct FieldCodec<LeaderboardEntry> {
  static const char* kind() { return "an object {\"leaderboardID\", \"keyPrefs\"} of strings"; }
  static Result<void> read(const json& j, LeaderboardEntry& out, BuildContext&) {
    LeaderboardEntry read;
    auto r =
        readStringRecord(j, "LeaderboardEntry", {{"leaderboardID", &read.serviceId}, {"keyPrefs", &read.scoreKey}});
    if (r) out = std::move(read);
    return r;
  }
  static json write(const LeaderboardEntry& v) {
    return writeStringRecord({{"leaderboardID", &v.serviceId}, {"keyPrefs", &v.scoreKey}});
  }
};
}  // namespace engine
