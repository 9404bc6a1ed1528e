/*
 * Binds the vehicle, gun, stickman and level component types to the registry in one call; a type
 * left out of the list is not registered here.
 */
#include "targets/register_targets.hpp"

#include <string>

#include "targets/ball.hpp"
#include "targets/bullet.hpp"
#include "targets/driver_head.hpp"
#include "targets/finish_log.hpp"
#include "targets/gun.hpp"
#include "targets/hit_effect.hpp"
#include "targets/patrol_waypoint.hpp"
#include "targets/rope.hpp"
#include "targets/stickman.hpp"
#include "targets/vehicle_model.hpp"

void registerTargetsComponents(engine::ComponentRegistry& registry) {
  registry.bind<DriverHead, ArenaDriverHead, Stickman, Gun, Bullet, FinishLog, HitEffect, Rope, VehicleModel, Ball,
                PatrolWaypoint>();
}
