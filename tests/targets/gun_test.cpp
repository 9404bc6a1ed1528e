// Guns and bullets on the arena vehicles: the gun's timing (first shot after secondsBetweenShots, none while
// the driver is dead, none at time scale 0), the bullet's flight and life, and what a bullet does to
// boxes, stones, bombs and the ground.
#include "targets/gun.hpp"

#include <gtest/gtest.h>

#include "platform/physics/colliders.hpp"
#include "targets/bullet.hpp"
#include "tests/vehicles/arena_content.hpp"

using namespace arenatest;
using Strings = std::vector<std::string>;

namespace {

// The frames (counted from now) at which the gun fired, over `frames` frames: a shot sets its countdown
// back up to secondsBetweenShots.
std::vector<int> shotFrames(GameHarness& h, int frames) {
  std::vector<int> at;
  Gun* gun = Gun::current();
  if (!gun) return at;
  for (int f = 1; f <= frames; ++f) {
    const float before = gun->secondsToNextShot;
    h.run("frames 1");
    if (gun->secondsToNextShot > before) at.push_back(f);
  }
  return at;
}

int bulletsInFlight(GameHarness& h) {
  int n = 0;
  for (auto& root : h.engine().sceneRoots()) n += root->getComponent<Bullet>() ? 1 : 0;
  return n;
}

struct GunCase {
  int vehicle;
  float secondsBetweenShots;
  int damage;
};

class GunTiming : public ::testing::TestWithParam<GunCase> {};

TEST_P(GunTiming, FiresEveryCountFrameSecondsFromTheStart) {
  ArenaContent content;
  auto h = survivaltest::gameOn(content);
  ProcessStatics::arenaVehicle = GetParam().vehicle;
  ProcessStatics::driverDied = false;
  h->run("load arena");
  Gun* gun = Gun::current();
  for (int wait = 0; !gun && wait < 5; ++wait) {
    h->run("frames 1");  // the controller brings the vehicle and its gun in
    gun = Gun::current();
  }
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->secondsBetweenShots, GetParam().secondsBetweenShots);
  EXPECT_EQ(gun->damage, GetParam().damage);
  // It entered play a frame or two ago with a full countdown.
  const float left = gun->secondsToNextShot;
  EXPECT_LE(left, GetParam().secondsBetweenShots);
  EXPECT_GT(left, GetParam().secondsBetweenShots - 3.5f / 60);
  const int interval = static_cast<int>(std::lround(GetParam().secondsBetweenShots * 60));
  const std::vector<int> at = shotFrames(*h, 3 * interval + 5);
  ASSERT_EQ(at.size(), 3u);
  // The first shot secondsBetweenShots after the gun entered play, and each next one secondsBetweenShots later (on
  // the first frame at which that much game time has passed).
  EXPECT_EQ(at[0], std::lround(left * 60));
  // Exactly: a 1.5 s gun fires every 90 frames, never 91.
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], interval) << "shot " << i;
  EXPECT_NE(h->engine().findByPath("muzzleflash"), nullptr);
  EXPECT_EQ(bulletsInFlight(*h), 1) << "0.8 s of flight is shorter than the interval";
}

INSTANTIATE_TEST_SUITE_P(Targets, GunTiming,
                         ::testing::Values(GunCase{2, 1.5f, 50}, GunCase{4, 0.8f, 25}, GunCase{5, 2.5f, 100}));

TEST(Gun, IsSilentWhileTheDriverIsDeadAndGoesOnFromWhereItStood) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 4);  // a shot every 0.8 s
  Gun* gun = Gun::current();
  h->run("frames 20");
  const float left = gun->secondsToNextShot;
  ProcessStatics::driverDied = true;
  EXPECT_TRUE(shotFrames(*h, 200).empty());
  EXPECT_EQ(gun->secondsToNextShot, left) << "the countdown stands still";
  ProcessStatics::driverDied = false;
  const std::vector<int> at = shotFrames(*h, 40);
  ASSERT_FALSE(at.empty());
  EXPECT_NEAR(at.front(), std::lround(left * 60), 1);
}

TEST(Gun, StandsStillAtTimeScaleZeroAndSoDoItsBullets) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 4);
  h->run("frames 47");  // the first bullet is out
  engine::GameObject* bullet = h->engine().findByPath("bullet");
  ASSERT_NE(bullet, nullptr);
  const float x = bullet->position().x;
  const float left = Gun::current()->secondsToNextShot;
  h->engine().setTimeScale(0);
  EXPECT_TRUE(shotFrames(*h, 200).empty());
  EXPECT_EQ(Gun::current()->secondsToNextShot, left);
  EXPECT_EQ(bulletsInFlight(*h), 1);
  EXPECT_EQ(bullet->position().x, x);
  EXPECT_NE(h->engine().findByPath("bullet"), nullptr) << "its life stands still too";
}

TEST(Gun, AKillerRunEnteredAfterASurvivalDeathStillFires) {
  ArenaContent content;
  auto h = survivaltest::gameOn(content);
  ProcessStatics::arenaVehicle = 4;
  // The survival controller leaves the flag set after a death; the arena run clears it as it starts.
  ProcessStatics::driverDied = true;
  h->run("load arena\nframes 1");
  EXPECT_FALSE(ProcessStatics::driverDied);
  EXPECT_EQ(shotFrames(*h, 60).size(), 1u);
}

TEST(bulletTemplate, FliesAHundredUnitsASecondAlongItsOwnDirectionForEightTenthsOfASecond) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 0);
  auto made = h->engine().instantiate("Bullets/bullet", {0, 30}, 90);  // pointing up, above everything
  ASSERT_TRUE(made);
  engine::GameObject& bullet = **made;
  h->run("frames 30");
  EXPECT_NEAR(bullet.position().x, 0, 0.01);
  EXPECT_NEAR(bullet.position().y, 30 + 100 * 0.5f, 0.5f);
  h->run("frames 17");
  EXPECT_NE(h->engine().findByPath("bullet"), nullptr);
  h->run("frames 3");
  EXPECT_EQ(h->engine().findByPath("bullet"), nullptr) << "gone 0.8 s after its first frame";
}

// What a bullet does to what it meets.
struct HitCase {
  const char* name;
  const char* bulletTemplate;
  const char* targetTag;
  bool bulletGone;
  bool targetGone;
  const char* sound;   // the one-shot heard on the hit ("" for none)
  const char* effect;  // the effect left where it struck ("" for none)
};

class BulletHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(BulletHit, StopsBreaksOrBlowsUp) {
  const HitCase& c = GetParam();
  ArenaOptions options;
  options.pieces = {c.targetTag == std::string("bomb")  ? piece("Props/bomb", -40, 0, "target")
                    : c.targetTag == std::string("box") ? piece("Props/box", -40, 0, "target")
                                                        : tagged("target", c.targetTag, -40, 2, 1, 1, false)};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 0);
  // High above everything and pointing up, it meets nothing but what the test hands it.
  auto made = h->engine().instantiate(c.bulletTemplate, {-80, 60}, 90);
  ASSERT_TRUE(made);
  (*made)->setName("shot");
  h->clearEvents();
  h->run("contact shot target");
  h->run("frames 1");
  EXPECT_EQ(h->engine().findByPath("shot") == nullptr, c.bulletGone);
  EXPECT_EQ(h->engine().findByPath("target") == nullptr, c.targetGone);
  Strings oneShots;
  for (const std::string& s : h->sounds())
    if (s.rfind("oneshot", 0) == 0 && s.find(" shot") == std::string::npos) oneShots.push_back(s);
  EXPECT_EQ(oneShots, std::string(c.sound).empty()
                          ? Strings{}
                          : Strings{"oneshot SoundControler/adSource " + std::string(c.sound)});
  if (!std::string(c.effect).empty()) {
    EXPECT_NE(h->engine().findByPath(c.effect), nullptr) << c.effect;
  }
  EXPECT_EQ(h->engine().findByPath("bullethit") != nullptr, std::string(c.effect) == "bullethit");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, BulletHit,
    ::testing::Values(HitCase{"BoxBreaks", "Bullets/bullet", "box", true, true, "box", "bullethit"},
                      HitCase{"StoneStopsAnOrdinaryBullet", "Bullets/bullet", "stone", true, false, "box", "bullethit"},
                      HitCase{"StoneBreaksUnderAHeavyShell", "Bullets/bulletheavy", "stone", true, true, "box",
                              "bullethit"},
                      HitCase{"BombBlowsUp", "Bullets/bullet", "bomb", true, true, "explosion", "explosion"},
                      HitCase{"GroundStopsIt", "Bullets/bullet", "ground", true, false, "box", "bullethit"},
                      HitCase{"BulkStopsIt", "Bullets/bulletheavy", "bulk", true, false, "box", "bullethit"},
                      HitCase{"CarStopsIt", "Bullets/bullet", "car", true, false, "box", "bullethit"},
                      HitCase{"HouseLetsItThrough", "Bullets/bullet", "house", false, false, "", ""},
                      HitCase{"TheVehicleLetsItThrough", "Bullets/bullet", "Player", false, false, "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(bulletTemplate, ASpentBulletStrikesNothingMoreInTheSameStep) {
  ArenaOptions options;
  options.pieces = {piece("Props/box", -40, 0, "crate"), piece("Props/bomb", -44, 0, "bomb")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 0);
  auto made = h->engine().instantiate("Bullets/bullet", {-80, 60}, 90);
  ASSERT_TRUE(made);
  (*made)->setName("shot");
  h->run("contact shot crate\ncontact shot bomb\nframes 1");
  EXPECT_EQ(h->engine().findByPath("crate"), nullptr);
  EXPECT_NE(h->engine().findByPath("bomb"), nullptr) << "the bullet was spent on the crate";
}

TEST(bulletTemplate, ShotsFromTheVehicleBreakACrateAhead) {
  ArenaOptions options;
  options.pieces = {piece("Props/box", 16, 0, "crate")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 2);  // the armoured car's gun
  h->run("frames 100");
  // The gun points a little down: its first shot, at 1.5 s, comes down into the crate 14 m ahead.
  EXPECT_EQ(h->engine().findByPath("crate"), nullptr);
}

}  // namespace
