/*
 * Hands the match component types to the registry in one call; a type missing from this list is
 * not registered by this function.
 */
#include "match/register_match.hpp"

#include "match/arena_match.hpp"
#include "match/panel_set.hpp"
#include "match/panel_set_startup.hpp"
#include "match/pop_up_animator.hpp"
#include "match/replay_badge.hpp"
#include "match/survival_match.hpp"
#include "match/survival_run_hud.hpp"

void registerMatchComponents(engine::ComponentRegistry& registry) {
  registry.bind<PanelSet, PanelSetStartup, ReplayBadge, PopUpAnimator, SurvivalMatch, SurvivalRunHud, ArenaMatch>();
}
