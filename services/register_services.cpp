/*
 * Makes the services' components known to a registry in one call; a new component has to join the
 * list to be bound with them.
 */
#include "services/register_services.hpp"

#include "services/leaderboards.hpp"
#include "services/more_games.hpp"
#include "services/remote_analytics.hpp"
#include "services/scene_visits.hpp"
#include "services/services_holder.hpp"
#include "services/services_test_panel.hpp"
#include "services/usage_stats.hpp"

void registerServicesComponents(engine::ComponentRegistry& registry) {
  registry.bind<UsageStats, SceneVisits, ServicesHolder, ServicesTestPanel, Leaderboards, RemoteAnalytics, MoreGames>();
}
