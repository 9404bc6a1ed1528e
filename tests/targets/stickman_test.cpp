// Stickman enemies in a small killer arena: the ten touches, bullets that wound but never kill, the
// swinging stickman, death holes and bulks, the bone flash, the process-wide counters, and a stickman
// that answers no contact once it is dead.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/statics.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/shape_renderer.hpp"
#include "targets/bullet.hpp"
#include "targets/gun.hpp"
#include "tests/vehicles/arena_content.hpp"

using namespace arenatest;
using Strings = std::vector<std::string>;

namespace {

// Reads the counter by its registered name, as the print static command does. The result is
// dereferenced at once, so the name must exist and hold an integer.
int countHit() {
  return engine::Statics::read("StickmanEnermies.CountHit")->get<int>();
}
int countDie() {
  return engine::Statics::read("StickmanEnermies.CountDie")->get<int>();
}

// Gives null both for a missing object and for one without a Stickman. Tests that use the result
// directly rely on the enemy still being there; after a possible kill, look it up again and check
// it.
Stickman* stickmanAt(GameHarness& h, const std::string& path) {
  engine::GameObject* o = h.engine().findByPath(path);
  return o ? o->getComponent<Stickman>() : nullptr;
}

// A game on an arena with a standing stickman "enemy" and a swinging one "gallows" (its man at
// "gallows/man"), out of the vehicle's way; `bonus` makes it a bonus race.
std::unique_ptr<GameHarness> arenaWithStickmen(const ArenaContent& content, int vehicle = 0, int coins = 0) {
  auto h = survivaltest::gameOn(content);
  h->run("pref set-int 硬币 " + std::to_string(coins));
  // These statics belong to the process and outlive a harness, so counts from an earlier test
  // would leak in here. They are set before the load, so the arena starts with the chosen vehicle
  // and zero counters.
  ProcessStatics::arenaVehicle = vehicle;
  ProcessStatics::driverDied = false;
  ProcessStatics::stickmanHits = 0;
  ProcessStatics::stickmanKills = 0;
  h->run("load arena\nframes 2");
  // Done after the load, so that the mode is set on the panel set of the loaded arena.
  PanelSet::findOrCreate()->setGameMode(GameMode::Killer);
  return h;
}

ArenaOptions stickmenOptions(bool bonus = false) {
  ArenaOptions options;
  options.bonus = bonus;
  // The pieces are spread out from x -20 to -55, away from one another. Tests bring them together
  // with contact commands by the names given here, not by driving.
  options.pieces = {piece("Enemies/stickman", -20, 0, "enemy"), piece("Enemies/stickmanswing", -35, 0, "gallows"),
                    tagged("hole", "holedie", -50, 5), tagged("crusher", "bulk", -55, 5)};
  return options;
}

// A bullet of the given vehicle's gun, placed out of the way and left still.
engine::GameObject& bulletOf(GameHarness& h, const std::string& name,
                             const std::string& templatePath = "Bullets/bullet") {
  auto made = h.engine().instantiate(templatePath, {-80, 40}, 0);
  EXPECT_TRUE(made) << made.error();
  engine::GameObject& b = **made;
  b.setName(name);
  b.getComponent<Bullet>()->setEnabled(false);  // it stays where it is
  return b;
}

// True when each part's body has the given type. A missing stickman gives false, so a removed
// enemy cannot pass as loosened. Every part must carry a Rigidbody2D.
bool bodiesAre(GameHarness& h, const std::string& root, engine::BodyType type) {
  Stickman* s = stickmanAt(h, root);
  bool all = s != nullptr;
  if (s)
    for (const auto& part : s->parts) all = all && part->getComponent<engine::Rigidbody2D>()->bodyType() == type;
  return all;
}

// ---------------------------------------------------------------- the ten touches

struct TouchCase {
  const char* name;
  bool bonus;
  int coinsForTheKill;
};

class TenTouches : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TenTouches, TheTenthKills) {
  ArenaContent content(stickmenOptions(GetParam().bonus));
  auto h = arenaWithStickmen(content, 0, 100);
  // A starting score other than 0 shows that hits add to the stored value and do not overwrite it.
  h->run("pref set-int Scorekill 3");
  EXPECT_TRUE(bodiesAre(*h, "enemy", engine::BodyType::Kinematic)) << "it stands still until it is hit";
  // A touch takes 10 health and earns 5 points. Nine of them bring health from 100 to 10 and the
  // score from 3 to 48, one touch short of a kill.
  for (int i = 0; i < 9; ++i) h->run("contact enemy playervip0\nframes 1");
  EXPECT_EQ(prefInt(*h, "Scorekill"), 3 + 9 * 5);
  EXPECT_EQ(countHit(), 9);
  EXPECT_EQ(countDie(), 0);
  EXPECT_EQ(stickmanAt(*h, "enemy")->health, 10);
  EXPECT_TRUE(bodiesAre(*h, "enemy", engine::BodyType::Dynamic)) << "the first touch loosened it";
  EXPECT_EQ(text(*h, "HUD/ScoreBox/lbScore"), std::to_string(3 + 45));
  EXPECT_EQ(prefInt(*h, "硬币"), 100);
  // Drops the sounds of the first nine touches, so the death cry counted below belongs to the
  // tenth.
  h->clearEvents();
  h->run("contact enemy playervip0");
  // The killing touch earns 15 in place of the usual 5: 48 + 15 = 63. It still counts as a hit, so
  // hits reach 10 while kills reach 1.
  EXPECT_EQ(prefInt(*h, "Scorekill"), 3 + 45 + 15);
  EXPECT_EQ(countHit(), 10);
  EXPECT_EQ(countDie(), 1);
  EXPECT_EQ(prefInt(*h, "硬币"), 100 + GetParam().coinsForTheKill);
  EXPECT_EQ(text(*h, "HUD/CoinBox/lbCoins"), std::to_string(100 + GetParam().coinsForTheKill));
  EXPECT_EQ(count(h->sounds(), "oneshot SoundControler/adSource deathcry"), 1);
  // The kill's score, coins and sound are there at once, but the object is only removed when a
  // frame runs.
  h->run("frames 1");
  EXPECT_EQ(h->engine().findByPath("enemy"), nullptr) << "removed";
  EXPECT_NE(h->engine().findByPath("bloodburst"), nullptr) << "its blood stays a moment";
  // 130 frames are a little over two seconds at 60 a second, enough for the blood objects to
  // expire.
  h->run("frames 130");
  EXPECT_EQ(h->engine().findByPath("bloodburst"), nullptr) << "and goes after two seconds";
  EXPECT_EQ(h->engine().findByPath("blood"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, TenTouches,
                         ::testing::Values(TouchCase{"KillerPaysFiveCoins", false, 5},
                                           TouchCase{"BonusRacePaysNoCoins", true, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Stickman, EveryHitScreamsFromTheNineScreams) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content);
  h->clearEvents();
  for (int i = 0; i < 40; ++i) {
    // Refilled before each touch, since 40 touches at 10 health apiece would otherwise kill it at
    // the tenth and end the screams.
    stickmanAt(*h, "enemy")->health = 100;
    h->run("contact enemy playervip0");
  }
  // The set folds repeats together, so the check is that each of the nine clips was played at
  // least once, in whatever order.
  std::set<std::string> heard;
  for (const std::string& s : h->sounds()) heard.insert(s);
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(heard.count("oneshot SoundControler/adSource scream" + std::to_string(i))) << "scream" << i;
  EXPECT_FALSE(heard.count("oneshot SoundControler/adSource deathcry")) << "the cry only comes with a kill";
}

// ---------------------------------------------------------------- bullets

TEST(Stickman, TwoBulletsOfFiftyLeaveItAtZeroAndTheNextTouchKills) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content, 2);  // the armoured car: damage 50
  // The health figures below depend on this damage: 100 to 50 to 0. If the gun changes, the test
  // stops here and not at a confusing later check.
  ASSERT_EQ(Gun::current()->damage, 50);
  bulletOf(*h, "shot1");
  bulletOf(*h, "shot2");
  h->clearEvents();
  h->run("contact enemy shot1\nframes 1\ncontact enemy shot2\nframes 1");
  Stickman* enemy = stickmanAt(*h, "enemy");
  // Health is 0 at this point, yet the stickman must still exist; only a touch turns that into a
  // kill. The test stops here if it is gone, because the pointer is used next.
  ASSERT_NE(enemy, nullptr) << "a bullet never kills by itself";
  EXPECT_EQ(enemy->health, 0);
  // Bullets do raise the hit counter, although they leave the score alone.
  EXPECT_EQ(countHit(), 2);
  EXPECT_EQ(prefInt(*h, "Scorekill"), 0) << "bullets earn no score";
  EXPECT_EQ(h->engine().findByPath("shot1"), nullptr) << "the stickman takes the bullet";
  EXPECT_EQ(count(h->sounds(), "oneshot SoundControler/adSource box"), 2);
  EXPECT_NE(h->engine().findByPath("bullethit"), nullptr);
  h->run("contact enemy playervip2\nframes 1");
  EXPECT_EQ(h->engine().findByPath("enemy"), nullptr);
  EXPECT_EQ(countDie(), 1);
  // Exactly 15, the kill's score alone, as the two bullets before it added nothing.
  EXPECT_EQ(prefInt(*h, "Scorekill"), 15);
}

// Once the run has ended (here the vehicle fell into a hole, or reached the flag), the wreck and the
// last bullets still knock the crowd about, but no hit, kill, score or coin counts any more.
TEST(Stickman, NothingCountsOnceTheRunHasEnded) {
  // Both endings go through the same checks, each with its own arena and harness, and the trace
  // names the one that failed.
  for (const char* ending : {"hole", "Flag"}) {
    SCOPED_TRACE(ending);
    ArenaOptions options = stickmenOptions();
    options.pieces.push_back(piece("Props/coin", -70, 40, "loot"));
    ArenaContent content(options);
    auto h = arenaWithStickmen(content, 2, 10);
    bulletOf(*h, "shot1");
    h->run(std::string("contact playervip2 ") + ending + "\nframes 1");
    // Read after the ending, so anything the ending itself changed is part of the baseline and
    // only later gains would show.
    const int score = prefInt(*h, "Scorekill"), coins = prefInt(*h, "硬币");
    // Twelve touches at 10 health each would take 120, more than the full 100, so a stickman that
    // still lost health would be killed here.
    for (int i = 0; i < 12; ++i) h->run("contact enemy playervip2\nframes 1");
    h->run("contact enemy shot1\nframes 1\ncontact playervip2 loot\nframes 1");
    EXPECT_NE(h->engine().findByPath("enemy"), nullptr) << "twelve touches after the end kill nothing";
    EXPECT_TRUE(bodiesAre(*h, "enemy", engine::BodyType::Dynamic)) << "but they still knock it loose";
    EXPECT_EQ(countHit(), 0);
    EXPECT_EQ(countDie(), 0);
    EXPECT_EQ(prefInt(*h, "Scorekill"), score);
    EXPECT_EQ(prefInt(*h, "硬币"), coins);
    EXPECT_NE(h->engine().findByPath("loot"), nullptr) << "a coin is not picked up after the end";
  }
}

TEST(Stickman, ABulletPushesEveryPartAwayAtAboutSeventeenMetresASecondAndTurnsIt) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content, 4);
  bulletOf(*h, "shot");
  Stickman* enemy = stickmanAt(*h, "enemy");
  std::vector<float> turnedFrom;
  // Rotations are noted before the contact because the turn is checked relative to them, not
  // against fixed angles.
  for (const auto& part : enemy->parts) turnedFrom.push_back(part->localRotation());
  h->run("contact enemy shot");
  // Each part turns 30 degrees about its own axis (the limbs hang from the torso, so they turn with
  // it as well).
  for (std::size_t i = 0; i < enemy->parts.size(); ++i)
    EXPECT_NEAR(enemy->parts[i]->localRotation(), turnedFrom[i] + 30, 0.01) << "part " << i;
  // The turn is checked above before any frame runs, while physics has not yet moved the parts.
  // The speed is read after one step, when the push shows in the velocities.
  h->run("frames 1");
  for (const auto& part : enemy->parts) {
    auto* body = part->getComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), engine::BodyType::Dynamic);
    EXPECT_NEAR(body->mass(), 100, 1);
    // The bounds of 12 and 20 bracket the expected 17 or so, leaving room for what joints and
    // gravity change within the step. They also apply to each part, so a push on the torso alone
    // fails.
    EXPECT_GT(body->velocity().x, 12) << part->path();
    EXPECT_LT(body->velocity().x, 20) << part->path();
  }
}

// Three contacts arrive with no frame between them, so the bullet object still exists for the
// later two. The first uses it up: one hit, 50 health gone from the enemy, and the hanging man
// keeps his 100.
TEST(Stickman, OneBulletHitsOnce) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content, 2);
  bulletOf(*h, "shot");
  // The same bullet reaches the stickman and the hanging one in one physics step.
  h->run("contact enemy shot\ncontact gallows/man shot\ncontact enemy shot\nframes 1");
  EXPECT_EQ(countHit(), 1);
  EXPECT_EQ(stickmanAt(*h, "enemy")->health, 50);
  EXPECT_EQ(stickmanAt(*h, "gallows/man")->health, 100);
}

// ---------------------------------------------------------------- the swinging stickman

TEST(SwingingStickman, ATouchLetsGoOfTheRopeAndLeavesThePartsAsTheyWere) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content);
  Stickman* man = stickmanAt(*h, "gallows/man");
  ASSERT_TRUE(man->hangs);
  // The hanger is the rope object itself, which is why letting go can be checked below as the rope
  // becoming inactive.
  ASSERT_EQ(man->hanger.get(), h->engine().findByPath("gallows/rope"));
  EXPECT_TRUE(h->active("gallows/rope"));
  // A second of simulation first: a man not really held by the rope would have fallen by the time
  // his height is read.
  h->run("frames 60");
  const float hanging = h->engine().findByPath("gallows/man")->position().y;
  EXPECT_GT(hanging, 1.0f) << "it hangs";
  // Positions are copied before the touch and compared before the next frame, so a difference can
  // only come from the contact itself and not from falling.
  std::vector<engine::Vec2> before;
  for (const auto& part : man->parts) before.push_back(part->position().xy());
  h->run("contact gallows/man playervip0");
  EXPECT_FALSE(h->active("gallows/rope"));
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(man->parts[i]->position().xy(), before[i]) << "no turn";
  h->run("frames 1");
  // A bullet gives each part more than 12 sideways; staying under 3 leaves room for the swing but
  // not for a push.
  for (const auto& part : man->parts)
    EXPECT_LT(std::abs(part->getComponent<engine::Rigidbody2D>()->velocity().x), 3) << "no push: " << part->path();
  EXPECT_EQ(countHit(), 1);
  // A touch on the hanging man earns the same 5 points as one on the standing stickman.
  EXPECT_EQ(prefInt(*h, "Scorekill"), 5);
  h->run("frames 60");
  // Compared with his own hanging height, so the test does not depend on where the rope holds him.
  EXPECT_LT(h->engine().findByPath("gallows/man")->position().y, hanging - 0.5f) << "it falls once the rope is gone";
  EXPECT_TRUE(h->active("gallows/gallows")) << "the gallows stays";
}

TEST(SwingingStickman, ABulletLetsGoOfTheRopeAndPushesAndTurnsTheParts) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content, 2);
  bulletOf(*h, "shot");
  Stickman* man = stickmanAt(*h, "gallows/man");
  // Taken before the shot; the 30 degree turn must show before a frame runs, and the push after
  // one.
  const float turned = man->parts[1]->localRotation();
  h->run("contact gallows/man shot");
  EXPECT_FALSE(h->active("gallows/rope"));
  EXPECT_NEAR(man->parts[1]->localRotation(), turned + 30, 0.01);
  h->run("frames 1");
  EXPECT_GT(man->parts[0]->getComponent<engine::Rigidbody2D>()->velocity().x, 12);
  // One shot from vehicle 2's gun takes 50 of the 100 health, as it does from the standing
  // stickman.
  EXPECT_EQ(man->health, 50);
}

// ---------------------------------------------------------------- holes, bulks and the dead

TEST(Stickman, ADeathHoleSwallowsItForNothing) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content, 0, 10);
  h->clearEvents();
  h->run("contact enemy hole");
  // Falling in is neither a hit nor a kill, so score and coins stay too. The single sound below is
  // the only reward-free sign of it.
  EXPECT_EQ(countHit() + countDie(), 0);
  EXPECT_EQ(prefInt(*h, "Scorekill"), 0);
  EXPECT_EQ(prefInt(*h, "硬币"), 10);
  EXPECT_EQ(h->sounds().size(), 1u) << "a scream";
  // As with a kill, the object goes only once a frame has run.
  h->run("frames 1");
  EXPECT_EQ(h->engine().findByPath("enemy"), nullptr);
}

TEST(Stickman, ABulkKnocksItLooseAndCostsNothing) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content);
  h->run("contact enemy crusher");
  EXPECT_TRUE(bodiesAre(*h, "enemy", engine::BodyType::Dynamic));
  // A bulk loosens the body and draws blood like a hit, but leaves health, counter and score
  // untouched.
  EXPECT_EQ(stickmanAt(*h, "enemy")->health, 100);
  EXPECT_EQ(countHit(), 0);
  EXPECT_EQ(prefInt(*h, "Scorekill"), 0);
  EXPECT_NE(h->engine().findByPath("blood"), nullptr);
  EXPECT_NE(h->engine().findByPath("bloodburst"), nullptr);
}

// Contacts delivered after a kill or a fall into a hole, in the same physics step (before the removal
// takes effect), change nothing: no second kill, no second coins.
struct AfterDeathCase {
  const char* name;
  const char* fatal;
  const char* later;
};

class DeadStickman : public ::testing::TestWithParam<AfterDeathCase> {};

TEST_P(DeadStickman, AnswersNoFurtherContactInTheSameStep) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content, 0, 0);
  bulletOf(*h, "shot");
  // With 10 health left a single touch kills, so the fatal contact needs no build-up. The hole
  // does not depend on health.
  stickmanAt(*h, "enemy")->health = 10;
  h->clearEvents();
  h->run(std::string("contact enemy ") + GetParam().fatal);
  // The baseline is taken after the fatal contact, so the same checks serve a kill, which pays,
  // and a hole, which does not.
  const int hits = countHit(), kills = countDie(), score = prefInt(*h, "Scorekill"), coins = prefInt(*h, "硬币");
  const std::size_t heard = h->sounds().size();
  // No frames command comes before this one, so the enemy still exists and really receives the
  // contacts. A wheel follows in each case, as a second collider of the vehicle would.
  h->run(std::string("contact enemy ") + GetParam().later + "\ncontact enemy playervip0/wheel0");
  EXPECT_EQ(countHit(), hits);
  EXPECT_EQ(countDie(), kills);
  EXPECT_EQ(prefInt(*h, "Scorekill"), score);
  EXPECT_EQ(prefInt(*h, "硬币"), coins);
  EXPECT_EQ(h->sounds().size(), heard);
  EXPECT_NE(h->engine().findByPath("shot"), nullptr) << "the bullet flies on";
}

// The later contact is a touch or a bullet after a kill, and a touch after the hole, which ends
// the stickman by another path than health.
INSTANTIATE_TEST_SUITE_P(Targets, DeadStickman,
                         ::testing::Values(AfterDeathCase{"KilledThenTouched", "playervip0", "playervip0"},
                                           AfterDeathCase{"KilledThenShot", "playervip0", "shot"},
                                           AfterDeathCase{"SwallowedThenTouched", "hole", "playervip0"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Stickman, TheCountersGoOnOverRunsAndStickmen) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content);
  // Two different stickmen, one hit each, add up in the same counter.
  h->run("contact enemy playervip0\ncontact gallows/man playervip0\nframes 1");
  EXPECT_EQ(countHit(), 2);
  // Loads the arena directly and not through arenaWithStickmen, which would set the counters back
  // to 0. The count of 2 has to survive the load and become 3.
  h->run("load arena\nframes 2\ncontact enemy playervip0");
  EXPECT_EQ(countHit(), 3) << "a new run does not reset them";
  EXPECT_EQ(h->value("print static StickmanEnermies.CountHit"), 3);
}

// ---------------------------------------------------------------- the bone flash

TEST(Stickman, TheBonesFlashRedThenWhiteThenHide) {
  ArenaContent content(stickmenOptions());
  auto h = arenaWithStickmen(content);
  Stickman* enemy = stickmanAt(*h, "enemy");
  // Stops on a wrong number, because `tint` indexes bone 2 and the checks below expect six bones.
  ASSERT_EQ(enemy->bones.size(), 6u);
  auto bonesShown = [&] {
    // Counts through activeInHierarchy, so a bone under a switched-off parent is taken as hidden
    // too.
    int shown = 0;
    for (const auto& bone : enemy->bones) shown += bone->activeInHierarchy() ? 1 : 0;
    return shown;
  };
  auto tint = [&] { return enemy->bones[2]->getComponent<engine::ShapeRenderer>()->color; };
  EXPECT_EQ(bonesShown(), 0) << "hidden until a hit";
  h->run("contact enemy playervip0");
  EXPECT_EQ(bonesShown(), 6);
  // The bones appear in white; red is the first change, not the starting colour.
  EXPECT_EQ(tint(), engine::Color::white());
  // Frame counts land shortly after each change at 60 frames a second: 14 frames are 0.23 s, 27
  // are 0.45 s and 40 are 0.67 s, just past 0.2, 0.4 and 0.6.
  h->run("frames 14");
  EXPECT_EQ(tint(), (engine::Color{1, 0, 0, 1})) << "red after 0.2 s";
  h->run("frames 13");
  EXPECT_EQ(tint(), engine::Color::white()) << "white after 0.4 s";
  EXPECT_EQ(bonesShown(), 6);
  h->run("frames 13");
  EXPECT_EQ(bonesShown(), 0) << "hidden after 0.6 s";
}

}  // namespace
