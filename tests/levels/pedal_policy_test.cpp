// The autopilot's pedal work on made-up readings of the vehicle: what a careful player does in each
// situation on the ground and in the air.
#include "game/autopilot/pedal_policy.hpp"

#include <gtest/gtest.h>

using autopilot::Pedal;
using autopilot::PedalPolicy;
using autopilot::VehicleReading;

namespace {

// A calm drive on level road with both wheels down. What is not set here keeps its default, so a
// case built on it changes only the fields that make its situation.
VehicleReading onRoad(float speed = 10) {
  VehicleReading r;
  r.backWheelOnGround = r.frontWheelOnGround = true;
  r.groundSeen = true;
  r.speedX = speed;
  return r;
}

// Neither wheel is reported on the ground, but the ground below is seen, so the landing slope and
// height count. A positive pitch or turn is nose up.
VehicleReading inAir(float pitch, float turn, float landingSlope = 0, float height = 3) {
  VehicleReading r;
  r.groundSeen = true;
  r.pitch = pitch;
  r.angularVelocity = turn;
  r.landingSlope = landingSlope;
  r.heightAboveGround = height;
  r.speedX = 12;
  r.flightTime = 0.8f;
  return r;
}

// The pedal after a few frames of the same reading (the pilot knows it is in the air only after a
// moment without ground).
Pedal settle(PedalPolicy& p, const VehicleReading& r, int frames = 12) {
  Pedal out = Pedal::None;
  // The policy remembers earlier frames, and being passed by reference it keeps that memory for
  // the next call. Twelve frames at 60 a second are 0.2 s; only the last decision is returned.
  for (int i = 0; i < frames; ++i) out = p.decide(r, 1.0f / 60);
  return out;
}

// One situation and the pedal it should settle on. The name becomes part of the test's name, so it
// must be unique and without spaces.
struct Case {
  const char* name;
  VehicleReading reading;
  Pedal expected;
};

class CarefulPlayer : public ::testing::TestWithParam<Case> {};

TEST_P(CarefulPlayer, Decides) {
  // A new pilot for every case, so that no pedal or timer carries over from the one before.
  PedalPolicy pilot;
  // Compares the names and not the enum values, so that a failure prints a word such as "gas".
  EXPECT_EQ(autopilot::pedalName(settle(pilot, GetParam().reading)),
            std::string(autopilot::pedalName(GetParam().expected)));
}

// Takes the reading by value and returns the changed copy, which lets a case be written as one
// expression. The change is a plain function pointer, so the lambdas cannot capture anything.
VehicleReading with(VehicleReading r, void (*change)(VehicleReading&)) {
  change(r);
  return r;
}

// Several cases are pairs that differ in little, to pin down where the decision turns. With a safe
// speed of 9 ahead, 10 lets go and 15 brakes. A drop of 6 is braked for, yet the same drop with a
// pit ahead gets full gas, since falling short would be worse.
INSTANTIATE_TEST_SUITE_P(
    Autopilot, CarefulPlayer,
    ::testing::Values(Case{"LevelRoadTheGas", onRoad(), Pedal::Gas},
                      Case{"ClimbingWithTheSlopeIsNoWheelie",
                           with(onRoad(),
                                [](VehicleReading& r) {
                                  // Only 2 above the slope of 30: the nose has to be judged
                                  // against the road, as a bare pitch of 32 would look like a
                                  // wheelie.
                                  r.pitch = 32;
                                  r.groundSlope = 30;
                                }),
                           Pedal::Gas},
                      Case{"RearingUpLetsGo",
                           with(onRoad(),
                                [](VehicleReading& r) {
                                  r.frontWheelOnGround = false;
                                  r.pitch = 30;
                                }),
                           Pedal::None},
                      Case{"RearingFastLetsGoSooner",
                           with(onRoad(),
                                [](VehicleReading& r) {
                                  r.frontWheelOnGround = false;
                                  // About half the pitch of the case before. It is the fast upward
                                  // turn that makes letting go necessary this early.
                                  r.pitch = 16;
                                  r.angularVelocity = 80;
                                }),
                           Pedal::None},
                      Case{"AlmostOverBrakes",
                           with(onRoad(),
                                [](VehicleReading& r) {
                                  r.frontWheelOnGround = false;
                                  r.pitch = 45;
                                }),
                           Pedal::Brake},
                      Case{"OnTheNoseTheGasLiftsIt",
                           with(onRoad(),
                                [](VehicleReading& r) {
                                  // Only the front wheel is down and the pitch is negative:
                                  // tipping forwards, where braking would push the nose further
                                  // down.
                                  r.backWheelOnGround = false;
                                  r.pitch = -25;
                                }),
                           Pedal::Gas},
                      Case{"RunningAwayDownhill",
                           with(onRoad(12),
                                [](VehicleReading& r) {
                                  // Pitch and slope agree, so the vehicle sits flat on the road
                                  // and only speed and descent can take the foot off the gas.
                                  r.groundSlope = -20;
                                  r.pitch = -20;
                                }),
                           Pedal::None},
                      Case{"TooFastForTheCrestAhead", with(onRoad(15), [](VehicleReading& r) { r.safeSpeedAhead = 9; }),
                           Pedal::Brake},
                      Case{"ALittleFastForTheCrestAhead",
                           with(onRoad(10), [](VehicleReading& r) { r.safeSpeedAhead = 9; }), Pedal::None},
                      Case{"SlowingForASteepWayDown",
                           with(onRoad(16), [](VehicleReading& r) { r.steepDescentAhead = 4; }), Pedal::None},
                      Case{"ADropIsTakenSlowly",
                           with(onRoad(12),
                                [](VehicleReading& r) {
                                  r.flightTime = 0.7f;
                                  r.landingDrop = 6;
                                }),
                           Pedal::Brake},
                      Case{"AHoleIsJumpedFlatOut",
                           with(onRoad(15),
                                [](VehicleReading& r) {
                                  // This flag turns the answer round from braking to gas.
                                  r.pitAhead = true;
                                  r.flightTime = 0.7f;
                                  r.landingDrop = 6;
                                }),
                           Pedal::Gas},
                      Case{"NoseHighInTheAirBrakes", inAir(30, 0), Pedal::Brake},
                      Case{"NoseLowInTheAirGas", inAir(-30, 0), Pedal::Gas},
                      Case{"TurningNoseDownFastGas", inAir(0, -90), Pedal::Gas},
                      Case{"LinedUpWithADownhillLanding", inAir(-16, 0, -20), Pedal::Gas},
                      Case{"NoseUpForAnUphillLanding", inAir(5, 0, 25), Pedal::Gas},
                      Case{"LandingLevelAndCloseSpinsTheWheelsUp", inAir(3, 0, 0, 0.8f), Pedal::Gas}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CarefulPlayer, InTheAirKeepsWhatTheWheelsDoWhenLinedUp) {
  // Changing what the wheels do turns the body: lined up, high above the ground, he changes nothing.
  PedalPolicy pilot;
  // Run for its effect on the pilot: it leaves him holding the brake. The same reading of 4 is
  // then given after each start and must get two different answers, which shows that the last
  // pedal is kept.
  settle(pilot, inAir(30, 0));
  EXPECT_EQ(settle(pilot, inAir(4, 0)), Pedal::Brake);
  settle(pilot, inAir(-30, 0));
  EXPECT_EQ(settle(pilot, inAir(4, 0)), Pedal::Gas);
}

TEST(CarefulPlayer, ABumpIsNotAJump) {
  PedalPolicy pilot;
  settle(pilot, onRoad());
  // Two frames without ground nose-high: too short to count as flying, still on the gas.
  EXPECT_EQ(pilot.decide(inAir(30, 0), 1.0f / 60), Pedal::Gas);
  EXPECT_EQ(pilot.decide(inAir(30, 0), 1.0f / 60), Pedal::Gas);
  // Two frames are about 0.03 s. If they counted as flight, every bump would make the pilot brake
  // for a raised nose.
  EXPECT_FALSE(pilot.airborne());
  EXPECT_EQ(settle(pilot, inAir(30, 0)), Pedal::Brake);
  EXPECT_TRUE(pilot.airborne());
}

TEST(CarefulPlayer, StalledOnAClimbRollsBackForARunUpAndGoesAgain) {
  PedalPolicy pilot;
  VehicleReading stuck = onRoad(0);
  // Pitch equals slope, so neither the wheelie rule nor the nose rule can be what changes the
  // pedal; only the missing speed is left.
  stuck.groundSlope = stuck.pitch = 28;
  // Read from the settings, as is backUpFor below, so that tuning them does not break the test.
  const float stallFor = pilot.settings().stuckAfter;
  int frame = 0;
  // Stops two frames short of the limit: at 1 s it would check 58 frames. The loop after it allows
  // up to six more for the change, as summed frame times need not hit the limit exactly.
  for (; frame < stallFor * 60 - 2; ++frame) ASSERT_EQ(pilot.decide(stuck, 1.0f / 60), Pedal::Gas) << "frame " << frame;
  Pedal p = Pedal::Gas;
  for (int i = 0; i < 6 && p == Pedal::Gas; ++i) p = pilot.decide(stuck, 1.0f / 60);
  EXPECT_EQ(p, Pedal::Brake) << "backing up";
  VehicleReading rolling = stuck;
  // Moving backwards now. The brake must be held for the whole run-up and not dropped as soon as
  // the vehicle is no longer standing still.
  rolling.speedX = -2;
  const int backUp = static_cast<int>(pilot.settings().backUpFor * 60);
  for (int i = 0; i < backUp - 2; ++i) ASSERT_EQ(pilot.decide(rolling, 1.0f / 60), Pedal::Brake) << i;
  // Twelve more frames lead past the end of backing up, even though the reading still says it is
  // rolling back.
  EXPECT_EQ(settle(pilot, rolling), Pedal::Gas) << "and again";
}

TEST(CarefulPlayer, AfterLettingGoForTheNoseWaitsAMoment) {
  PedalPolicy pilot;
  VehicleReading rearing = onRoad();
  rearing.frontWheelOnGround = false;
  rearing.pitch = 30;
  // A fresh pilot reacts in his first frame: with the back wheel on the road he need not wait to
  // find out whether he is flying.
  EXPECT_EQ(pilot.decide(rearing, 1.0f / 60), Pedal::None);
  // Back down on both wheels: a few frames more off the gas, then on it.
  EXPECT_EQ(pilot.decide(onRoad(), 1.0f / 60), Pedal::None);
  // Thirty frames are half a second, by which time the wait must be over.
  EXPECT_EQ(settle(pilot, onRoad(), 30), Pedal::Gas);
}

TEST(CarefulPlayer, ThePlainestPlayerHoldsTheGasWhatever) {
  autopilot::PilotSettings plain;
  // Switches the judgement off altogether. Both readings below are extreme: a pitch of 60 is well
  // past the 45 at which the careful player brakes, and in the air the nose is high and still
  // rising fast.
  plain.gasOnly = true;
  PedalPolicy pilot(plain);
  VehicleReading rearing = onRoad();
  rearing.frontWheelOnGround = false;
  rearing.pitch = 60;
  EXPECT_EQ(settle(pilot, rearing), Pedal::Gas);
  EXPECT_EQ(settle(pilot, inAir(40, 100)), Pedal::Gas);
}

}  // namespace
