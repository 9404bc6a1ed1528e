#pragma once
// The leaderboard facade: the configured leaderboards and the sign-in, submit and show operations
// a game-services SDK would answer. No SDK is linked, so the operations do nothing and Instance is
// always empty (the main menu's leaderboard button then does nothing).
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "services/leaderboard_entry.hpp"

class AllInOne : public engine::Component {
 public:
  std::vector<LeaderboardEntry> leaderboardIDs;
  bool isLeaderboardLogin = false;

  // Empty: nothing in the game sets it.
  static AllInOne* Instance() { return instance.get(); }

  // The configured leaderboards become the ones in use.
  void start() override { lbentry = leaderboardIDs; }
  void setLeadboardId(std::vector<LeaderboardEntry> temp) { lbentry = std::move(temp); }
  const std::vector<LeaderboardEntry>& leaderboardsInUse() const { return lbentry; }

  void _OnLoginLB() {}
  void submitScore() {}
  void _OnShowLB() {}

 private:
  static inline engine::Ref<AllInOne> instance;
  std::vector<LeaderboardEntry> lbentry;
};
