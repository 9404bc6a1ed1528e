#pragma once
// The leaderboard facade: the configured leaderboards and the sign-in, submit and show operations
// a game-services SDK would answer. No SDK is linked, so the operations do nothing and instance() is
// always empty (the main menu's leaderboard button then does nothing).
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "services/leaderboard_entry.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Leaderboards : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<Leaderboards>& type);

  std::vector<LeaderboardEntry> configured;
  bool signedIn = false;

  // Always null: no leaderboard service ever signs in, so nothing is offered to the menu.
  static Leaderboards* instance() { return nullptr; }

  // The configured leaderboards become the ones in use.
  void start() override { inUse_ = configured; }
  void setInUse(std::vector<LeaderboardEntry> temp) { inUse_ = std::move(temp); }
  const std::vector<LeaderboardEntry>& leaderboardsInUse() const { return inUse_; }

  void signIn() {}
  void submitScore() {}
  void show() {}

 private:
  std::vector<LeaderboardEntry> inUse_;
};
