// The foundation of the game through a real runtime: the store contract, the two singleton bases,
// the delayed action, random picks and the sound switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/delete_all_data.hpp"
#include "foundation/extension_util.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_singleton.hpp"
#include "foundation/register_foundation.hpp"
#include "foundation/scene_singleton.hpp"
#include "foundation/sound_switch.hpp"
#include "foundation/task_util.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/runtime/runtime.hpp"
#include "tests/support/scratch_folder.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Adds nothing to its base: it stands for any component that is found per scene, and also serves
// as the owner of delayed actions.
struct Bank : SceneSingleton<Bank> {};

// Keeps the first copy and destroys later ones. The counter is static, so it counts over all
// copies and outlasts a test; a test that reads it has to set it to zero first.
struct Service : ProcessSingleton<Service, SecondCopy::DestroyNewcomer> {
  static inline int inits = 0;
  void initOnce() override { ++inits; }
};

class Foundation : public ::testing::Test {
 protected:
  // The scene is written before start() because the runtime is created on a content folder that
  // already exists.
  void SetUp() override {
    fs::create_directories(root / "content" / "scenes");
    scene("empty", R"({"objects": []})");
    start();
  }
  void TearDown() override { rt.reset(); }
  // Also serves as a restart in the middle of a test. The old runtime is dropped first, so two of
  // them are never open on the same data folder, and the folder stays, so saved values must come
  // back from it.
  void start() {
    rt.reset();
    RuntimeOptions o;
    o.contentDir = root / "content";
    o.dataDir = root / "data";
    o.logFile = false;
    auto made = Runtime::create(std::move(o), [](ComponentRegistry& r) {
      registerFoundationComponents(r);
      r.add<Bank>("Bank");
      r.add<Service>("Service");
    });
    ASSERT_TRUE(made.ok()) << made.error();
    rt = std::move(made).value();
  }
  // Writes a scene file during a test. The stream is a temporary, so the file is closed before the
  // cache is cleared; without the clearing, a scene read earlier could be served in its old form.
  void scene(const std::string& name, const std::string& text) {
    std::ofstream(root / "content" / "scenes" / (name + ".json")) << text;
    if (rt) rt->content().clearCache();
  }
  void load(const std::string& name) {
    rt->engine().loadScene(name);
    // The load is asked for above and carried out in a frame, so the scene's name can be checked
    // only after this one.
    rt->frame();
    ASSERT_EQ(rt->engine().sceneName(), name) << rt->engine().lastSceneError();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame();
  }
  // Members are destroyed in reverse order, so the folder outlives the runtime that uses it.
  ScratchFolder scratch{"foundation"};
  const fs::path root = scratch.path();
  std::unique_ptr<Runtime> rt;
};

TEST_F(Foundation, FreshStoreReadsDefaultsAndKeepsChineseKeysAcrossRestarts) {
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 0);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::LastDay, "lastDay"), "lastDay");
  EXPECT_TRUE(SoundSwitch::IsOn());
  PlayerPrefs::AddInt(PrefKeys::Coins, 120);
  PlayerPrefs::AddInt(PrefKeys::Score, 1);
  frames(1);
  // After this restart the numbers can't come from the old runtime's memory.
  start();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 120);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Score), 1);
}

TEST_F(Foundation, DeleteAllDataWipesOnlyWhenTicked) {
  PlayerPrefs::SetInt(PrefKeys::Coins, 50);
  // A stored 1 means sound off, so finding the switch on at the end proves that this key was wiped
  // too.
  PlayerPrefs::SetInt(PrefKeys::Sound, 1);
  // Leaves isDeleteData out, so the component must do nothing by default.
  scene("keep", R"({"objects": [{"name": "D", "components": [{"type": "DeleteAllData"}]}]})");
  scene("wipe", R"({"objects": [{"name": "D", "components": [{"type": "DeleteAllData", "isDeleteData": true}]}]})");
  load("keep");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 50);
  load("wipe");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Coins), 0);
  EXPECT_TRUE(SoundSwitch::IsOn()) << "the switch is back to on";
}

TEST_F(Foundation, SceneSingletonFindsTheNextLiveInstance) {
  scene(
      "two",
      R"({"objects": [{"name": "A", "components": [{"type": "Bank"}]}, {"name": "B", "components": [{"type": "Bank"}]}]})");
  load("two");
  Bank* first = Bank::current();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->gameObject(), rt->engine().findByPath("A"));
  // destroyImmediate takes effect without a frame, so current() must already pass over A and find
  // B on the next line.
  rt->engine().destroyImmediate(first->gameObject());
  ASSERT_NE(Bank::current(), nullptr);
  EXPECT_EQ(&Bank::current()->gameObject(), rt->engine().findByPath("B"));
  load("empty");
  EXPECT_EQ(Bank::current(), nullptr);
}

TEST_F(Foundation, ProcessSingletonSurvivesLoadsAndRemovesLaterCopies) {
  Service::inits = 0;
  scene("svc", R"({"objects": [{"name": "Services", "components": [{"type": "Service"}]}]})");
  load("svc");
  Service* first = Service::instance();
  ASSERT_NE(first, nullptr);
  // Loads the same scene again while the first copy is alive, then once more after a scene without
  // any. Each load of "svc" brings a newcomer, which must go without running initOnce, hence one
  // instance and one init at the end.
  load("svc");
  load("empty");
  load("svc");
  EXPECT_EQ(Service::instance(), first);
  EXPECT_EQ(rt->engine().findAll<Service>().size(), 1u);
  EXPECT_EQ(Service::inits, 1);
}

TEST_F(Foundation, ScheduledActionsWaitInGameTimeAndDieWithTheirOwner) {
  auto& owner = rt->engine().createObject("owner").addComponent<Bank>();
  int fired = 0;
  TaskUtil::Schedule(
      owner, [&] { ++fired; }, 1.0f);
  // With the time scale at 0 even 300 frames add no game time, so the one-second action must still
  // be waiting.
  rt->engine().setTimeScale(0);
  frames(300);
  EXPECT_EQ(fired, 0);
  rt->engine().setTimeScale(1);
  frames(60);
  EXPECT_EQ(fired, 1);
  TaskUtil::Schedule(
      owner, [&] { ++fired; }, 0.5f);
  // Deactivating the owner is enough to drop the action; the object needn't be destroyed.
  owner.gameObject().setActive(false);
  frames(60);
  EXPECT_EQ(fired, 1);
}

TEST_F(Foundation, RandomPicks) {
  EXPECT_EQ(ExtensionUtil::PickARandom(std::vector<int>{42}), 42);
  try {
    ExtensionUtil::PickARandom(std::vector<int>{});
    // FAIL records the failure and returns from the test; it doesn't throw, so the catch below
    // can't hide it.
    FAIL() << "an empty list must raise";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "The list get random need count > 0");
  }
  try {
    ExtensionUtil::PickARandom(std::array<int, 0>{});
    FAIL() << "an empty array must raise";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "The array get random need count > 0");
  }
  std::set<int> seen;
  // With an even pick, the chance that 200 draws miss one of three values is about 2 in 10 to the
  // 35th, so this doesn't fail by bad luck.
  for (int i = 0; i < 200; ++i) seen.insert(ExtensionUtil::PickARandom(std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Foundation, SoundSwitchRule) {
  // Exactly 1 turns the sound off. An absent key, 0, 2 and -1 all leave it on, so the stored value
  // must not be read as a plain true or false.
  const struct {
    const char* stored;  // nullptr: absent
    bool on;
  } cases[] = {{nullptr, true}, {"0", true}, {"1", false}, {"2", true}, {"-1", true}};
  for (auto& c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetInt(PrefKeys::Sound, std::stoi(c.stored));
    // Carries the stored value over to the audio listener, whose pause and volume are checked
    // below: stored 1 gives paused and volume 0, the rest unpaused and volume 1.
    SoundSwitch::Apply();
    EXPECT_EQ(SoundSwitch::IsOn(), c.on) << (c.stored ? c.stored : "absent");
    EXPECT_EQ(AudioListener::pause(), !c.on);
    EXPECT_EQ(AudioListener::volume(), c.on ? 1.0f : 0.0f);
  }
}

}  // namespace
