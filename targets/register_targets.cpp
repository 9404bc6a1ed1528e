/*
 * Binds the names used in level content to the component classes and their public members, so that
 * content can create the components and fill them. The text names are the contract with that
 * content: renaming a C++ member is harmless as long as its string stays, while changing a string
 * cuts off the content that uses it. Run-time state such as dead_ or spent_ is left out on purpose
 * of these lists, and only StateCharacter adds a check of its own.
 */
#include "targets/register_targets.hpp"

#include <string>

#include "targets/ball.hpp"
#include "targets/bullet_controler.hpp"
#include "targets/finish.hpp"
#include "targets/gun_controler.hpp"
#include "targets/headhuman.hpp"
#include "targets/hit_control.hpp"
#include "targets/patrol_waypoint.hpp"
#include "targets/rope.hpp"
#include "targets/state_character.hpp"
#include "targets/stickman_enermies.hpp"

void registerTargetsComponents(engine::ComponentRegistry& registry) {
  registry.add<headhuman>("headhuman")
      .field("blood", &headhuman::blood)
      .field("cicleCheck", &headhuman::cicleCheck)
      .field("adPlay", &headhuman::adPlay)
      .field("isFree", &headhuman::isFree);

  // There is no isFree here: headhuman1 shows the arena fail panel in every case, while headhuman
  // uses that flag to choose between two panels.
  registry.add<headhuman1>("headhuman1")
      .field("blood", &headhuman1::blood)
      .field("cicleCheck", &headhuman1::cicleCheck)
      .field("adPlay", &headhuman1::adPlay);

  registry.add<StickmanEnermies>("StickmanEnermies")
      .field("effectBlood", &StickmanEnermies::effectBlood)
      .field("boneStickMan", &StickmanEnermies::boneStickMan)
      .field("isSwing", &StickmanEnermies::isSwing)
      .field("DesBone", &StickmanEnermies::DesBone)
      .field("stickmanener", &StickmanEnermies::stickmanener)
      .field("exploseBlood", &StickmanEnermies::exploseBlood)
      .field("health", &StickmanEnermies::health);

  // A frameFire given in content does not last: start() overwrites it with countFrame, so with the
  // default of 2 the first shot comes about 2 seconds after the start.
  registry.add<GunControler>("GunControler")
      .field("posBullet", &GunControler::posBullet)
      .field("Bullet", &GunControler::Bullet)
      .field("effectFire", &GunControler::effectFire)
      .field("frameFire", &GunControler::frameFire)
      .field("countFrame", &GunControler::countFrame)
      .field("damage", &GunControler::damage);

  registry.add<BulletControler>("BulletControler")
      .field("bulletBox", &BulletControler::bulletBox)
      .field("effectTnt", &BulletControler::effectTnt)
      .field("isDesTroy", &BulletControler::isDesTroy);

  // Neither of these two takes settings: finish fills its flag list during play, and HitControl
  // finds the particle system on its own object and takes the duration from it.
  registry.add<finish>("finish");
  registry.add<HitControl>("HitControl");

  // SegmentsMode and OverflowMode are enums; their names are listed in the EnumNames
  // specialisations in rope.hpp, so a new enum value needs an entry there too.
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
        // A price of 0 passes and -1 is refused; speed, suspention and damage are not checked.
        if (v.price < 0) return engine::fail("\"price\" must be 0 or more, got " + std::to_string(v.price));
        return {};
      });

  registry.add<Ball>("Ball");
  registry.add<PatrolWaypoint>("PatrolWaypoint")
      .field("StopProbability", &PatrolWaypoint::StopProbability)
      .field("StopDuration", &PatrolWaypoint::StopDuration)
      .field("StopDurationVariation", &PatrolWaypoint::StopDurationVariation);
}
