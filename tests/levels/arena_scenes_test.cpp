// The twelve killer maps and eighteen bonus races as committed: each scene is exactly what its
// description gives, each is a whole arena level the game runs, and together they rise in difficulty,
// each with a character of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "foundation/process_statics.hpp"
#include "levelgen/scene_builder.hpp"
#include "platform/physics/colliders.hpp"
#include "tests/support/game_harness.hpp"

namespace fs = std::filesystem;

namespace {

// The game's own content folder, given by the build as a macro. The tests here read it and write
// nothing to it.
const fs::path kContent = STICKDRIVE_CONTENT_DIR;
// The groups compared further down (maps 1 to 4 with 9 to 12, races 1 to 6 with 13 to 18) are
// written for these totals, so adding levels means choosing those ranges again.
constexpr int kMaps = 12, kRaces = 18;

// Built from the totals and not from a folder listing, because it also names the parameterized
// tests: a level whose file is gone then shows up as a failing test instead of silently having
// none.
std::vector<std::string> arenaLevels() {
  std::vector<std::string> out;
  for (int n = 1; n <= kMaps; ++n) out.push_back("map" + std::to_string(n));
  for (int n = 1; n <= kRaces; ++n) out.push_back("race" + std::to_string(n));
  return out;
}

// A description that cannot be loaded is recorded as a failure and replaced by an empty one, so
// the caller goes on counting. Further failures for the same level may just follow from that first
// one.
levelgen::LevelDescription described(const std::string& name) {
  auto level = levelgen::loadLevel(kContent / "levels" / (name + ".json"));
  EXPECT_TRUE(level.ok()) << level.error();
  return level.ok() ? *level : levelgen::LevelDescription{};
}

// Adds up the things themselves, not the entries: two groups of 4 and 3 coins give 7. Gold and
// silver coins are counted together.
int countOf(const levelgen::LevelDescription& l, levelgen::ArenaItemType type) {
  int n = 0;
  for (const auto& a : l.arena)
    if (a.type == type) n += a.count;
  return n;
}

int holesOf(const levelgen::LevelDescription& l) {
  int n = 0;
  for (const auto& f : l.features) n += f.type == levelgen::FeatureType::Hole;
  return n;
}

class EveryArenaLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryArenaLevel, SceneIsWhatItsDescriptionGives) {
  const std::string name = GetParam();
  auto made = levelgen::generateLevel(kContent, name);
  ASSERT_TRUE(made.ok()) << made.error();
  std::ifstream in(kContent / "scenes" / (name + ".json"));
  ASSERT_TRUE(in) << "no scene for " << name << ": run stickdrive-levelgen";
  // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
  // check reports under the scene's name.
  const auto committed = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(committed.is_discarded()) << name << ".json is not valid JSON";
  // Generates anew and compares with the stored scene, so the test fails both when a description
  // is edited without regenerating and when the scene is edited by hand. The differences are
  // gathered into one message.
  const auto differences = levelgen::sceneDifferences(made->scene, committed);
  std::string listed;
  for (const auto& d : differences) listed += "\n  " + d;
  EXPECT_TRUE(differences.empty()) << "scenes/" << name << ".json disagrees with levels/" << name
                                   << ".json (run stickdrive-levelgen):" << listed;
}

TEST_P(EveryArenaLevel, RunsAsAnArenaLevel) {
  const std::string name = GetParam();
  const bool race = name.rfind("race", 0) == 0;
  GameHarness h;
  // Process statics outlive a harness, so the choice of vehicle is made before the load, whatever
  // an earlier test left there.
  ProcessStatics::arenaVehicle = 0;
  h.run("load " + name);
  // The coins the description puts there, before the vehicle can pick any up.
  const int coins = countOf(described(name), levelgen::ArenaItemType::Coins);
  // The description does not tell the two kinds apart in this count, so both tags are added
  // together.
  EXPECT_EQ(h.engine().findWithTag("coin").size() + h.engine().findWithTag("coin1").size(),
            static_cast<std::size_t>(coins));
  h.run("frames 60");
  engine::Component* controller = h.engine().findFirstByTypeName("GameControlerKiller");
  ASSERT_NE(controller, nullptr);
  const auto field = h.value("print field GameControlerKiller isBonusGame");
  EXPECT_EQ(field, race) << "a race is a bonus game, a map is not";
  engine::Component* vehicle = h.engine().findFirstByTypeName("PlayerControler2");
  ASSERT_NE(vehicle, nullptr) << "the arena vehicle was brought in";
  engine::GameObject* spawn = h.engine().findByPath("SpawnPoint");
  ASSERT_NE(spawn, nullptr);
  // A second after the spawn the vehicle stands on the road, level.
  EXPECT_NEAR(vehicle->gameObject().position().y, spawn->position().y, 0.8f);
  EXPECT_NEAR(vehicle->gameObject().rotation(), 0, 4);

  const auto flags = h.engine().findWithTag("flag");
  ASSERT_EQ(flags.size(), 1u) << "one finish flag: a second would count a second win";
  auto* trigger = flags[0]->getComponent<engine::BoxCollider2D>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  // A level without holes passes through this loop untouched; the count after it is what catches a
  // hole missing from the scene.
  for (engine::GameObject* hole : h.engine().findWithTag("holedie")) {
    auto* floor = hole->getComponent<engine::BoxCollider2D>();
    ASSERT_NE(floor, nullptr) << hole->path();
    EXPECT_TRUE(floor->isTrigger()) << hole->path() << ": a death hole is felt, not driven on";
  }
  EXPECT_EQ(h.engine().findWithTag("holedie").size(), static_cast<std::size_t>(holesOf(described(name))));
  for (const char* path : {"HUD/btnPause", "HUD/gas", "HUD/brake", "HUD/ScoreBox/lbScore", "HUD/CoinBox/lbCoins",
                           "HUD/PanelWin", "HUD/PanelPause", "HUD/PanelOver", "HUD/PanelReward", "HUD/PanelLoading",
                           "EventSystem", "InitScripts", "SoundControler"})
    EXPECT_NE(h.engine().findByPath(path), nullptr) << path;
}

INSTANTIATE_TEST_SUITE_P(Arena, EveryArenaLevel, ::testing::ValuesIn(arenaLevels()),
                         [](const auto& p) { return p.param; });

TEST(ArenaLevels, EveryDescriptionIsALevelTheGameDraws) {
  const auto maps = levelgen::levelFiles(kContent, "map");
  const auto races = levelgen::levelFiles(kContent, "race");
  ASSERT_EQ(maps.size(), static_cast<std::size_t>(kMaps));
  ASSERT_EQ(races.size(), static_cast<std::size_t>(kRaces));
  // Position n - 1 must hold number n, so the listing has to be in numeric order: map10 comes
  // after map9, not after map1 as plain text sorting would put it.
  for (int n = 1; n <= kMaps; ++n) EXPECT_EQ(maps[n - 1].filename(), "map" + std::to_string(n) + ".json");
  for (int n = 1; n <= kRaces; ++n) EXPECT_EQ(races[n - 1].filename(), "race" + std::to_string(n) + ".json");
}

TEST(ArenaLevels, EachHasACharacterOfItsOwn) {
  std::set<std::string> titles, skies, roads;
  for (const std::string& name : arenaLevels()) {
    const auto level = described(name);
    std::string road;
    // Only the kinds of features in their order make up this key. Two levels that both run "flat
    // hole flat" count as repeats even if their lengths differ.
    for (const auto& f : level.features) road += std::string(levelgen::featureName(f.type)) + " ";
    EXPECT_TRUE(titles.insert(level.title).second) << name << " repeats a title";
    // The two colours are joined, so levels may share a top or a bottom colour but not both.
    EXPECT_TRUE(skies.insert(level.theme.skyTop + level.theme.skyBottom).second) << name << " repeats a sky";
    EXPECT_TRUE(roads.insert(road).second) << name << " repeats another level's run of features: " << road;
  }
}

// How hard a map is to live through and how busy it is: its stickmen, the bombs and death holes.
struct Measure {
  int stickmen = 0, bombs = 0, holes = 0;
  double length = 0;
};

// Sums over the numbers from `from` to `to`, both included. These are totals and not averages, so
// only groups of equal size can be compared. The flag's position stands for a level's length.
Measure measure(const std::string& stem, int from, int to) {
  Measure m;
  for (int n = from; n <= to; ++n) {
    const auto l = described(stem + std::to_string(n));
    m.stickmen += countOf(l, levelgen::ArenaItemType::Stickmen) + countOf(l, levelgen::ArenaItemType::Gallows);
    m.bombs += countOf(l, levelgen::ArenaItemType::Bombs);
    m.holes += holesOf(l);
    m.length += l.flag;
  }
  return m;
}

TEST(ArenaLevels, MapsGrowBusierAndMoreDangerous) {
  const Measure first = measure("map", 1, 4), last = measure("map", 9, 12);
  // The comparison is strict, so the last four maps need at least one even where the first four
  // have none; with 10 stickmen at the start, 21 are the least that pass.
  EXPECT_GT(last.stickmen, first.stickmen * 2);
  EXPECT_GT(last.bombs, first.bombs * 2);
  EXPECT_GT(last.holes, first.holes * 2);
  EXPECT_GT(last.length, first.length * 1.2);
  const auto map1 = described("map1");
  EXPECT_EQ(countOf(map1, levelgen::ArenaItemType::Bombs) + holesOf(map1), 0) << "the first map only teaches";
}

TEST(ArenaLevels, RacesAreForCoinsWithFewStickmenAndGetHarder) {
  for (int n = 1; n <= kRaces; ++n) {
    const std::string name = "race" + std::to_string(n);
    const auto l = described(name);
    const int stickmen = countOf(l, levelgen::ArenaItemType::Stickmen) + countOf(l, levelgen::ArenaItemType::Gallows);
    // These two limits hold for each race by itself, while the growth below compares only the
    // first six with the last six; the races between them are free to vary.
    EXPECT_GE(countOf(l, levelgen::ArenaItemType::Coins), 30) << name;
    EXPECT_LE(stickmen, 4) << name << ": a race is for coins";
  }
  const Measure first = measure("race", 1, 6), last = measure("race", 13, 18);
  EXPECT_GT(last.holes, first.holes * 3);
  EXPECT_GT(last.length, first.length);
}

TEST(ArenaLevels, NoHoleLeavesTheVehicleStrandedShortOfTheFlag) {
  // A pit that is neither a death hole nor bridged would catch a vehicle that falls short and keep
  // it there alive, with no flag to reach and no end to the run.
  for (const std::string& name : arenaLevels()) {
    auto made = levelgen::generateLevel(kContent, name);
    ASSERT_TRUE(made.ok()) << made.error();
    // Bridges and pits are matched by the index of the feature they came from. A pit passes if it
    // is deadly or its index is in this set.
    std::set<std::size_t> bridged;
    for (const auto& b : made->terrain.bridges) bridged.insert(b.feature);
    for (const auto& pit : made->terrain.pits)
      EXPECT_TRUE(pit.deadly || bridged.count(pit.feature))
          << name << ": the pit of features[" << pit.feature << "] strands a vehicle";
  }
}

}  // namespace
