// The process-wide services placed in the scene loaded at every start: one of each for the whole
// process, however often that scene (or another that holds them) is loaded again.
#include <gtest/gtest.h>

#include "menus/coin_packs.hpp"
#include "services/more_games.hpp"
#include "services/scene_visits.hpp"
#include "services/services_holder.hpp"
#include "services/usage_stats.hpp"
#include "tests/services/services_content.hpp"

using nlohmann::json;

namespace {

// Checks that the process-wide services exist once and remain the same objects while scenes
// holding further copies are loaded. A snapshot of the instance pointers is taken after the start
// and compared after later loads, and the engine's own objects are counted beside it. Together
// they catch both a copy that replaces the first and one that lingers next to it. A restart, by
// contrast, must bring new instances. The last test covers the listener list of the event type
// alone.
struct Survivors {
  UsageStats* analytics;
  SceneVisits* counter;
  MoreGames* catalogue;
  ServicesHolder* holder;
  CoinPacks* packs;
  // Compares addresses, so equal means the very same objects, not objects with equal contents.
  bool operator==(const Survivors&) const = default;
};

Survivors current() {
  return {UsageStats::instance(), SceneVisits::instance(), MoreGames::instance(), ServicesHolder::instance(),
          CoinPacks::instance()};
}

template <class T>
std::size_t live(GameHarness& h) {
  return h.engine().findAll<T>().size();
}

// Counts through the engine because the instance pointers cannot show a leftover copy.
void expectOneOfEach(GameHarness& h) {
  EXPECT_EQ(live<UsageStats>(h), 1u);
  EXPECT_EQ(live<SceneVisits>(h), 1u);
  EXPECT_EQ(live<MoreGames>(h), 1u);
  EXPECT_EQ(live<ServicesHolder>(h), 1u);
  EXPECT_EQ(live<CoinPacks>(h), 1u);
  std::size_t roots = 0;
  // Root objects sit in two lists, those of the scene and those kept across loads, and a stray
  // copy could be in either. Objects already marked destroyed are skipped, as they may still be
  // listed.
  for (auto* list : {&h.engine().sceneRoots(), &h.engine().keptRoots()})
    for (auto& r : *list) roots += !r->destroyed() && r->name() == "Services";
  EXPECT_EQ(roots, 1u) << "a later copy of the services object must remove itself whole";
}

class ProcessServices : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("home", json::array({ServicesContent::services()}));
    content.scene("lobby", json::array({ServicesContent::services()}));  // another scene holding them
    content.scene("away", json::array());
  }
  ServicesContent content;
};

TEST_F(ProcessServices, TheFirstOfEachSurvivesEveryLaterLoad) {
  GameHarness h(content.settings("home"));
  const Survivors first = current();
  ASSERT_NE(first.analytics, nullptr);
  ASSERT_NE(first.counter, nullptr);
  ASSERT_NE(first.catalogue, nullptr);
  ASSERT_NE(first.holder, nullptr);
  ASSERT_NE(first.packs, nullptr);
  // The order matters: it covers a return from an empty scene, the same scene twice in a row, a
  // different scene with its own copy, and a return after that.
  for (const char* scene : {"away", "home", "home", "lobby", "away", "home"}) {
    h.run(std::string("load ") + scene + "\nframes 2");
    // Names the scene in failures raised inside the shared helper, which could not otherwise tell
    // the rounds apart.
    SCOPED_TRACE(std::string("after loading ") + scene);
    expectOneOfEach(h);
    EXPECT_TRUE(current() == first) << "the first instances must be the ones kept";
  }
  // A static instance prints as the name of the object that holds it.
  EXPECT_EQ(h.value("print static GameServicesManager.Instance"), "Services");
  EXPECT_EQ(h.value("print static InAppManager.Instance"), "Services");
  EXPECT_EQ(h.value("print static Quelvo.Analytic.LocalAnalytic.Instance"), "Services");
}

TEST_F(ProcessServices, ANewProcessMakesThemAnew) {
  GameHarness h(content.settings("away"));
  EXPECT_EQ(h.value("print static SceneCountManager.Instance"), nullptr);
  EXPECT_EQ(h.value("print static MoreGameController.Instance"), nullptr);
  h.run("load home");
  const Survivors first = current();
  h.restart();
  // The restarted process begins in the away scene again, so null here shows that nothing was
  // carried over.
  EXPECT_EQ(h.value("print static SceneCountManager.Instance"), nullptr);
  h.run("load home");
  expectOneOfEach(h);
  EXPECT_NE(current().counter, first.counter);
}

TEST_F(ProcessServices, TheCatalogueStartsEmptyAndItsEventNeverFires) {
  GameHarness h(content.settings("home"));
  EXPECT_TRUE(MoreGames::instance()->items().empty());
  EXPECT_EQ(h.value("print field MoreGameController items"), json::array());
  EXPECT_STREQ(MoreGames::kRemoteKey, "androidkey");

  int fired = 0;
  const auto token = MoreGames::itemsLoaded.subscribe([&fired] { ++fired; });
  // A count of exactly 1 also shows that nothing in the game itself listens to this event.
  EXPECT_EQ(MoreGames::itemsLoaded.listenerCount(), 1u);
  h.run("frames 30\nload away\nload home\nframes 30");
  EXPECT_EQ(fired, 0);
  // The event is static and outlives this test, while the listener refers to the local counter, so
  // it must be removed before the test returns.
  MoreGames::itemsLoaded.unsubscribe(token);
  EXPECT_EQ(MoreGames::itemsLoaded.listenerCount(), 0u);
  EXPECT_EQ(h.value("print static MoreGameController.OnMoreGameItemLoaded"), 0);
}

// The game's own menu, loaded at every start, is where the services live.
TEST(MenuScene, HoldsOneOfEachServiceHoweverOftenItIsVisited) {
  GameHarness::Settings settings;
  settings.firstScene = "menu";
  settings.today = "2026-03-14";
  GameHarness h(settings);
  const Survivors first = current();
  ASSERT_NE(first.analytics, nullptr) << "the menu scene must hold the Services/services template";
  // Two loads on top of the start make three visits, hence the count of 3 for the menu below,
  // while the app number stays at 1.
  h.run("frames 5\nload menu\nframes 5\nload menu\nframes 5");
  expectOneOfEach(h);
  EXPECT_TRUE(current() == first);
  EXPECT_EQ(h.value("print pref-int QUELVO_LOG_APP_NUMBER_KEY"), 1);
  EXPECT_EQ(h.value("print field SceneCountManager sceneCountDic"), json({{"menu", 3}}));
  EXPECT_EQ(h.engine().findByPath("CanvasTest"), nullptr) << "the test panel is off in the shipped game";
}

TEST(ParameterlessEvent, UnsubscribingOnlyRemovesThatListenerAndRaisesSeeASnapshot) {
  ParameterlessEvent event;
  std::vector<int> calls;
  // Declared before the first listener, which captures it by reference; it receives its real value
  // from the second subscribe, before anything is raised.
  ParameterlessEvent::Token second = 0;
  const auto first = event.subscribe([&] {
    calls.push_back(1);
    event.unsubscribe(second);  // takes effect from the next raise
  });
  second = event.subscribe([&] { calls.push_back(2); });
  event.raise();
  event.raise();
  // The first raise still calls the second listener although the first has just removed it, giving
  // 1, 2. The second raise calls only the first, adding 1.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
  event.unsubscribe(first);
  event.unsubscribe(first);  // twice is harmless
  EXPECT_EQ(event.listenerCount(), 0u);
}

}  // namespace
