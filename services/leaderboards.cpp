/*
 * Publishes the leaderboard component to scene files under the content name AllInOne. The list in
 * use can be printed, but content that tries to set it is refused.
 */
#include "services/leaderboards.hpp"

#include "foundation/kept_instance.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/statics.hpp"
#include "services/read_only_field.hpp"

void Leaderboards::bind(engine::TypeBuilder<Leaderboards>& type) {
  type.name("AllInOne")
      .field("leaderboardIDs", &Leaderboards::configured)
      .field("isLeaderboardLogin", &Leaderboards::signedIn)
      .property<ReadOnly<std::vector<LeaderboardEntry>>>(
          "lbentry",
          [](const Leaderboards& a) { return ReadOnly<std::vector<LeaderboardEntry>>{a.leaderboardsInUse()}; },
          notSettable<Leaderboards, std::vector<LeaderboardEntry>>())
      .method("_OnLoginLB", &Leaderboards::signIn)
      .method("submitScore", &Leaderboards::submitScore)
      .method("_OnShowLB", &Leaderboards::show);
  // instance() is a constant null here, so the path is asked for with no object.
  engine::Statics::add("AllInOne.instance", [] { return keptInstancePath(instance()); });
}
