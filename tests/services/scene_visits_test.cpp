// The scene visit counter: one "OnLevelWasLoaded: " line and one count per load, first visits
// per process.
#include "services/scene_visits.hpp"

#include <gtest/gtest.h>

#include "tests/services/services_content.hpp"

using nlohmann::json;

namespace {

// Follows the visit counter through its log lines, its printed counts and its first-visit answers.
// The counter arrives with the home scene and is kept from then on, so the scene a test starts in
// decides which loads are counted. Counts belong to one process and begin again after a restart.
std::vector<std::string> loadLines(const GameHarness& h) {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the start of a line, so lines that
  // mention the text further in are left out.
  for (auto& l : h.logLines())
    if (l.rfind("OnLevelWasLoaded: ", 0) == 0) out.push_back(l);
  return out;
}

class SceneCountManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("home", json::array({ServicesContent::services()}));
    content.scene("away", json::array());
    content.scene("shed", json::array());
  }
  ServicesContent content;
};

TEST_F(SceneCountManagerTest, LogsEveryLoadOnceWithTheSceneName) {
  GameHarness h(content.settings("home"));
  // The scene loaded at the start counts too, so three commands give four lines. The 30 frames
  // afterwards must add none.
  h.run("load away\nload home\nload away\nframes 30");
  EXPECT_EQ(loadLines(h), (std::vector<std::string>{"OnLevelWasLoaded: home", "OnLevelWasLoaded: away",
                                                    "OnLevelWasLoaded: home", "OnLevelWasLoaded: away"}));
  EXPECT_EQ(h.value("print field SceneCountManager sceneCountDic"), json({{"home", 2}, {"away", 2}}));
}

TEST_F(SceneCountManagerTest, TellsFirstVisitsApartFromLaterOnes) {
  GameHarness h(content.settings("home"));
  // The pointer is used across all the loads below, which works because the counter is kept when
  // scenes change.
  SceneVisits* counter = SceneVisits::instance();
  ASSERT_NE(counter, nullptr);
  struct Step {
    const char* load;  // nullptr: ask before loading anything more
    const char* scene;
    bool first;
  };
  // The steps build on each other and must stay in this order. A scene counts as a first visit
  // while its count is 0 or 1: home answers true after the start and false once it has been loaded
  // again.
  const Step steps[] = {
      {nullptr, "home", true},                           // loaded once, at start
      {nullptr, "away", true},                           // never loaded
      {"away", "away", true},                            // first visit
      {"home", "home", false},                           // second visit
      {"away", "away", false},                           // and from then on
      {nullptr, "shed", true}, {nullptr, "Home", true},  // names are compared exactly
  };
  for (const Step& s : steps) {
    if (s.load) h.run(std::string("load ") + s.load);
    EXPECT_EQ(counter->isFirstVisit(s.scene), s.first)
        << "asked about " << s.scene << (s.load ? std::string(" after loading ") + s.load : std::string());
  }
}

TEST_F(SceneCountManagerTest, EveryProcessStartsCountingAfresh) {
  GameHarness h(content.settings("home"));
  h.run("load away\nload home");
  // Makes sure home has reached a count of 2 first; otherwise the true answer after the restart
  // would prove nothing.
  ASSERT_FALSE(SceneVisits::instance()->isFirstVisit("home"));
  h.restart();
  ASSERT_NE(SceneVisits::instance(), nullptr);
  EXPECT_TRUE(SceneVisits::instance()->isFirstVisit("home"));
  EXPECT_TRUE(SceneVisits::instance()->isFirstVisit("away"));
  // The restart loads home by itself, which gives the count of 1. The away scene has no entry at
  // all, and asking about it above did not create one.
  EXPECT_EQ(h.value("print field SceneCountManager sceneCountDic"), json({{"home", 1}}));
}

TEST_F(SceneCountManagerTest, LoadsBeforeTheCounterExistsAreNotCounted) {
  GameHarness h(content.settings("away"));
  h.run("load shed\nload home\nload away");
  // The start in away and the load of shed come before the counter exists. The load of home that
  // brings the counter is itself counted, and away gets 1 for its second load only.
  EXPECT_EQ(h.value("print field SceneCountManager sceneCountDic"), json({{"home", 1}, {"away", 1}}));
  EXPECT_EQ(loadLines(h), (std::vector<std::string>{"OnLevelWasLoaded: home", "OnLevelWasLoaded: away"}));
}

TEST_F(SceneCountManagerTest, ContentCannotSetTheCounts) {
  content.scene("forged", json::parse(R"([{"name": "Counter", "components": [
      {"type": "SceneCountManager", "sceneCountDic": {"home": 5}}]}])"));
  // Starts without a counter, so the null check at the end shows that the rejected scene left none
  // behind.
  GameHarness h(content.settings("away"));
  auto events = h.run("load forged", true);
  ASSERT_FALSE(events.empty());
  // The field can be printed but not given in content; the error has to name it.
  EXPECT_NE(events.back().value("message", "").find("sceneCountDic"), std::string::npos);
  EXPECT_EQ(SceneVisits::instance(), nullptr);
}

}  // namespace
