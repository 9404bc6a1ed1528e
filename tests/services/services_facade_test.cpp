// The placeholder services: their configuration is read (and checked) from content, their
// operations do nothing, and the holder sets up once per process.
#include <gtest/gtest.h>

#include "services/leaderboards.hpp"
#include "services/remote_analytics.hpp"
#include "services/services_holder.hpp"
#include "tests/services/services_content.hpp"

using nlohmann::json;

namespace {

// Puts the services into small scenes and drives them by harness commands: print reads their
// fields, call runs their operations. SetUp writes the shared scenes, and a test then starts in
// the one it needs. Operations that should do nothing are judged by the host messages and log
// lines gathered since the last clearEvents. The parameterised test loads a scene with one bad
// component and expects an error that names the place, with the earlier scene still current.
class ServicesFacade : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("home", json::array({ServicesContent::services()}));
    content.scene("away", json::array());
    // The two analytics controllers stand in this order so that a test can tell the later one from
    // the first.
    content.scene("facade", json::parse(R"([
      {"name": "Leaderboards", "components": [{"type": "AllInOne", "leaderboardIDs": [
          {"leaderboardID": "board.survival", "keyPrefs": "分数"},
          {"leaderboardID": "board.killer", "keyPrefs": "Scorekill"}]}]},
      {"name": "AnalyticsA", "components": [{"type": "FirebaseAnalyticController"}]},
      {"name": "AnalyticsB", "components": [{"type": "FirebaseAnalyticController"}]}
    ])"));
  }
  ServicesContent content;
};

TEST_F(ServicesFacade, TheHolderReadsItsConfigurationFromTheTemplate) {
  GameHarness h(content.settings("home"));
  // Whole objects are compared, so an added, missing or renamed member fails here as well as a
  // changed value.
  const json empty = {{"AdmobAppId", ""}, {"AdmobBannerId", ""}, {"AdmobFullId", ""}, {"AdmobVideoId", ""}};
  EXPECT_EQ(h.value("print field GameServicesManager AndroidAds"), empty);
  EXPECT_EQ(h.value("print field GameServicesManager IosAds"), empty);
  EXPECT_EQ(h.value("print field GameServicesManager LoadBannerOnInit"), true);
  EXPECT_EQ(h.value("print field GameServicesManager ShowTestMenu"), false);
}

TEST_F(ServicesFacade, AdvertOperationsDoNothing) {
  GameHarness h(content.settings("home"));
  // Drops what the start itself reported, so the empty checks below speak only of the three calls.
  h.clearEvents();
  h.run(
      "call GameServicesManager ShowRewardedAd\ncall GameServicesManager ShowRewardedVideoGames\n"
      "call GameServicesManager ShowVideoAd\nframes 2");
  EXPECT_TRUE(h.hostMessages().empty());
  EXPECT_TRUE(h.logLines().empty());
}

TEST_F(ServicesFacade, LeaderboardsInUseAreTheConfiguredOnesAndNoFacadeInstanceExists) {
  GameHarness h(content.settings("facade"));
  EXPECT_EQ(h.value("print field AllInOne lbentry"), json::array()) << "taken over at start, not at creation";
  // lbentry was still empty above; the first frame must fill it from leaderboardIDs.
  h.run("frames 1");
  const json configured = h.value("print field AllInOne leaderboardIDs");
  // Stops here on a wrong size, because indexing a const json array past its end is undefined.
  ASSERT_EQ(configured.size(), 2u);
  EXPECT_EQ(configured[1], json({{"leaderboardID", "board.killer"}, {"keyPrefs", "Scorekill"}}));
  EXPECT_EQ(h.value("print field AllInOne lbentry"), configured);
  EXPECT_EQ(h.value("print field AllInOne isLeaderboardLogin"), false);
  // What the main menu's leaderboard button asks for: there is none, so the press does nothing.
  EXPECT_EQ(Leaderboards::instance(), nullptr);
  EXPECT_EQ(h.value("print static AllInOne.instance"), nullptr);
  h.clearEvents();
  h.run("call AllInOne _OnLoginLB\ncall AllInOne submitScore\ncall AllInOne _OnShowLB\nframes 1");
  EXPECT_TRUE(h.hostMessages().empty());

  // The component does live in the scene, so it is looked up through the engine while instance()
  // stays null.
  auto* facade = h.engine().findFirst<Leaderboards>();
  ASSERT_NE(facade, nullptr);
  // The new list replaces the old one: two configured entries become one, nothing is appended.
  facade->setInUse({{"board.other", "硬币"}});
  EXPECT_EQ(h.value("print field AllInOne lbentry"),
            json::array({{{"leaderboardID", "board.other"}, {"keyPrefs", "硬币"}}}));
}

TEST_F(ServicesFacade, TheLatestAnalyticsControllerCreatedIsTheInstanceUntilItsSceneGoes) {
  GameHarness h(content.settings("facade"));
  EXPECT_EQ(h.value("print static FirebaseAnalyticController.Instance"), "AnalyticsB");
  RemoteAnalytics::instance()->modePlayed("lv3");
  RemoteAnalytics::instance()->vehicleUnlocked("car2");
  RemoteAnalytics::instance()->levelUnlocked("map4");
  h.run("load away");
  // AnalyticsA leaves with the same scene, so there is no earlier controller to fall back to.
  EXPECT_EQ(h.value("print static FirebaseAnalyticController.Instance"), nullptr);
}

struct BadRecord {
  const char* name;
  // Must parse as JSON, since the test itself parses it; only its meaning to the component is
  // wrong.
  const char* component;          // JSON of the component
  std::vector<const char*> said;  // the error names these
};

class ServicesFacadeContent : public ServicesFacade, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(ServicesFacadeContent, ABadRecordIsAContentErrorThatSaysWhere) {
  const BadRecord& c = GetParam();
  content.scene("bad", json::array({{{"name", "Holder"}, {"components", json::array({json::parse(c.component)})}}}));
  // The start scene is empty and creates no holder, so the null check at the end shows that the
  // failed load left none behind.
  GameHarness h(content.settings("away"));
  auto events = h.run("load bad", true);
  ASSERT_FALSE(events.empty());
  const std::string message = events.back().value("message", "");
  EXPECT_NE(message.find("scenes/bad.json"), std::string::npos) << message;
  for (const char* word : c.said) EXPECT_NE(message.find(word), std::string::npos) << word << " in: " << message;
  EXPECT_EQ(h.value("print state")["scene"], "away");
  EXPECT_EQ(ServicesHolder::instance(), nullptr);
}

// The rows cover a number for a string, a member wrong only in letter case (AdmobAppID for
// AdmobAppId, with the right spelling in the message), a string for an object, a bad key inside a
// list element, and a field that content may not set.
INSTANTIATE_TEST_SUITE_P(
    Records, ServicesFacadeContent,
    ::testing::Values(
        BadRecord{"NumberForAnId",
                  R"({"type": "GameServicesManager", "AndroidAds": {"AdmobAppId": 5}})",
                  {"AndroidAds", "AdmobAppId", "must be a string"}},
        BadRecord{"UnknownMember",
                  R"({"type": "GameServicesManager", "IosAds": {"AdmobAppID": "x"}})",
                  {"IosAds", "unknown member \"AdmobAppID\"", "AdmobAppId"}},
        BadRecord{"NotAnObject", R"({"type": "GameServicesManager", "IosAds": "ca-app"})", {"IosAds", "object"}},
        BadRecord{"LeaderboardKey",
                  R"({"type": "AllInOne", "leaderboardIDs": [{"leaderboardID": "a", "keyPref": "b"}]})",
                  {"leaderboardIDs", "element 0", "keyPref"}},
        BadRecord{"InUseIsNotContent", R"({"type": "AllInOne", "lbentry": []})", {"lbentry", "kept by the game"}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
