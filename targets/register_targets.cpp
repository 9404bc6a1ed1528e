#include "targets/register_targets.hpp"

#include <string>

#include "targets/ball.hpp"
#include "targets/finish.hpp"
#include "targets/headhuman.hpp"
#include "targets/hit_control.hpp"
#include "targets/patrol_waypoint.hpp"
#include "targets/rope.hpp"
#include "targets/state_character.hpp"

void registerTargetsComponents(engine::ComponentRegistry& registry) {
  registry.add<headhuman>("headhuman")
      .field("blood", &headhuman::blood)
      .field("cicleCheck", &headhuman::cicleCheck)
      .field("adPlay", &headhuman::adPlay)
      .field("isFree", &headhuman::isFree);

  registry.add<headhuman1>("headhuman1")
      .field("blood", &headhuman1::blood)
      .field("cicleCheck", &headhuman1::cicleCheck)
      .field("adPlay", &headhuman1::adPlay);

  registry.add<finish>("finish");
  registry.add<HitControl>("HitControl");

  registry.add<Rope>("Rope")
      .field("SegmentsPrefabs", &Rope::SegmentsPrefabs)
      .field("SegmentsMode", &Rope::SegmentsMode)
      .field("OverflowMode", &Rope::OverflowMode)
      .field("useBendLimit", &Rope::useBendLimit)
      .field("bendLimit", &Rope::bendLimit)
      .field("HangFirstSegment", &Rope::HangFirstSegment)
      .field("FirstSegmentConnectionAnchor", &Rope::FirstSegmentConnectionAnchor)
      .field("LastSegmentConnectionAnchor", &Rope::LastSegmentConnectionAnchor)
      .field("HangLastSegment", &Rope::HangLastSegment)
      .field("overlapFactor", &Rope::overlapFactor)
      .field("nodes", &Rope::nodes)
      .field("WithPhysics", &Rope::WithPhysics);

  registry.add<StateCharacter>("StateCharacter")
      .field("namePlayer", &StateCharacter::namePlayer)
      .field("price", &StateCharacter::price)
      .field("speed", &StateCharacter::speed)
      .field("suspention", &StateCharacter::suspention)
      .field("damage", &StateCharacter::damage)
      .check([](const StateCharacter& v) -> engine::Result<void> {
        // The name is the vehicle's ownership key: an empty one would be shared by every such model.
        if (v.namePlayer.empty()) return engine::fail("\"namePlayer\" (the vehicle's ownership key) is empty");
        if (v.price < 0) return engine::fail("\"price\" must be 0 or more, got " + std::to_string(v.price));
        return {};
      });

  registry.add<Ball>("Ball");
  registry.add<PatrolWaypoint>("PatrolWaypoint")
      .field("StopProbability", &PatrolWaypoint::StopProbability)
      .field("StopDuration", &PatrolWaypoint::StopDuration)
      .field("StopDurationVariation", &PatrolWaypoint::StopDurationVariation);
}
