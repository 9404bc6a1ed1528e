// Local usage analytics over real process restarts on one data folder: starts, days, starts in
// the day and the two game-time totals.
#include <gtest/gtest.h>

#include "platform/core/application.hpp"
#include "tests/services/services_content.hpp"

using nlohmann::json;

namespace {

// Follows the usage counters through first starts, restarts, a stopped clock and scene changes,
// reading both the live component and the stored preferences. A restart uses a copy of the running
// harness's settings with only the day changed, so stored values carry over. Game time is stepped
// in frames, 60 to the second, which makes the totals predictable. Expected day texts are built by
// dayText, never written out.
const char* kType = "Quelvo.Analytic.LocalAnalytic";

// What the device writes for that day in the user's locale.
std::string dayText(const std::string& iso) {
  // A throwaway application pinned to the wanted day, so the expected text follows the locale just
  // as the game's does.
  engine::Application app;
  app.fixToday(engine::parseIsoDate(iso));
  return app.shortDateText();
}

json field(GameHarness& h, const std::string& name) {
  return h.value(std::string("print field ") + kType + " " + name);
}
// Read back as float, so two readings of an unchanged total can be compared exactly.
float floatPref(GameHarness& h, const std::string& key) {
  return h.value("print pref-float " + key).get<float>();
}
int intPref(GameHarness& h, const std::string& key) {
  return h.value("print pref-int " + key).get<int>();
}

// Counts whole lines equal to the text; a line that merely contains it does not count.
int countLines(const GameHarness& h, const std::string& line) {
  int n = 0;
  for (auto& l : h.logLines()) n += l == line;
  return n;
}

class LocalAnalyticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("home", json::array({ServicesContent::services()}));
    content.scene("away", json::array());
  }
  ServicesContent content;
};

TEST_F(LocalAnalyticTest, FirstStartOnAFreshStoreCountsOneStartOnOneDay) {
  GameHarness h(content.settings("home", "2026-03-14"));
  EXPECT_EQ(field(h, "logAppNumber"), 1);
  EXPECT_EQ(field(h, "logAppDay"), 1);
  EXPECT_EQ(field(h, "logAppNumberInDay"), 1);
  EXPECT_EQ(field(h, "timeInGameToDay"), 0.0);
  EXPECT_EQ(field(h, "IsFirstPlayInDay"), true);
  const std::string today = dayText("2026-03-14");
  EXPECT_EQ(h.value("print pref-string QUELVO_LAST_DAY_KEY"), today);
  EXPECT_EQ(countLines(h, "Day string: " + today), 1);
}

// One restart after a first day of 2026-03-14, with the values expected right after it.
struct NextStart {
  const char* name;
  const char* secondDay;
  int days;
  int startsInDay;
  // True when the day's game time survives the restart, false when it begins again from zero.
  bool dayTimeKept;
};

class LocalAnalyticNextStart : public LocalAnalyticTest, public ::testing::WithParamInterface<NextStart> {};

TEST_P(LocalAnalyticNextStart, CountsTheStartAndTheDayByTheDayText) {
  const NextStart& c = GetParam();
  GameHarness h(content.settings("home", "2026-03-14"));
  h.run("frames 60");  // one second of play on the first day
  const float total = floatPref(h, "QUELVO_APP_TIME_KEY");
  const float dayTotal = floatPref(h, "QUELVO_APP_TIME_IN_DAY_KEY");
  EXPECT_NEAR(total, 1.0f, 1e-4f);
  EXPECT_NEAR(dayTotal, 1.0f, 1e-4f);

  auto next = h.settings();
  next.today = c.secondDay;
  h.restart(next);
  EXPECT_EQ(field(h, "logAppNumber"), 2);
  EXPECT_EQ(field(h, "logAppDay"), c.days);
  EXPECT_EQ(field(h, "logAppNumberInDay"), c.startsInDay);
  // The flag and the counter must agree: the first play in a day is the start that counts as 1.
  EXPECT_EQ(field(h, "IsFirstPlayInDay"), c.startsInDay == 1);
  EXPECT_EQ(h.value("print pref-string QUELVO_LAST_DAY_KEY"), dayText(c.secondDay));
  // Exact equality, because no frame has run since the restart and the start itself must add no
  // time.
  EXPECT_EQ(floatPref(h, "QUELVO_APP_TIME_KEY"), total) << "the all-time total keeps growing over days";
  EXPECT_EQ(floatPref(h, "QUELVO_APP_TIME_IN_DAY_KEY"), c.dayTimeKept ? dayTotal : 0.0f);

  h.run("frames 30");
  // The 60 frames before the restart and the 30 after it make 1.0 + 0.5 = 1.5 seconds. The day
  // total is also 1.5 on the same day, but 0.5 on another.
  EXPECT_NEAR(floatPref(h, "QUELVO_APP_TIME_KEY"), 1.5f, 1e-4f);
  EXPECT_NEAR(floatPref(h, "QUELVO_APP_TIME_IN_DAY_KEY"), c.dayTimeKept ? 1.5f : 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Days, LocalAnalyticNextStart,
                         ::testing::Values(NextStart{"SameDay", "2026-03-14", 1, 2, true},
                                           NextStart{"LaterDay", "2026-03-15", 2, 1, false},
                                           // A clock set back reads as another day text all the same.
                                           NextStart{"EarlierDay", "2026-03-13", 2, 1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Counters at the top of the int range stay there at the next start instead of wrapping negative.
TEST_F(LocalAnalyticTest, CountersAtTheirTopStayThereAtTheNextStart) {
  GameHarness h(content.settings("home", "2026-03-14"));
  for (const char* key : {"QUELVO_LOG_APP_NUMBER_KEY", "QUELVO_LOG_APP_DAY_KEY", "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY"})
    h.run(std::string("pref set-int ") + key + " 2147483647");
  auto next = h.settings();
  next.today = "2026-03-15";
  h.restart(next);
  // One more than 2147483647 does not fit an int, so this start has to leave the stored value
  // alone.
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_KEY"), 2147483647);
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_DAY_KEY"), 2147483647);
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY"), 1) << "a new day starts its count again";
  // The new day has just put this counter back to 1, so it is raised again. The next restart keeps
  // the same day and so takes the counting path, not the reset.
  h.run("pref set-int QUELVO_LOG_APP_NUMBER_IN_DAY_KEY 2147483647");
  h.restart(next);
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY"), 2147483647);
}

// Starts, days and starts in the day run 1, 1, 1 on the first day, then 2, 2, 1 and 3, 2, 2 on the
// second.
TEST_F(LocalAnalyticTest, ThirdStartOnTheSecondDayCountsTwoStartsThatDay) {
  GameHarness h(content.settings("home", "2026-03-14"));
  auto next = h.settings();
  next.today = "2026-03-15";
  h.restart(next);
  h.restart(next);
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_KEY"), 3);
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_DAY_KEY"), 2);
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY"), 2);
}

TEST_F(LocalAnalyticTest, TimeTotalsStandStillWhileTheTimeScaleIsZero) {
  GameHarness h(content.settings("home"));
  h.run("frames 30");
  const float total = floatPref(h, "QUELVO_APP_TIME_KEY");
  const float dayTotal = floatPref(h, "QUELVO_APP_TIME_IN_DAY_KEY");
  // The total must have moved before the stop, or a counter that never runs would pass the
  // standstill check.
  ASSERT_GT(total, 0.0f);

  h.engine().setTimeScale(0);
  h.run("frames 120");
  EXPECT_EQ(floatPref(h, "QUELVO_APP_TIME_KEY"), total);
  EXPECT_EQ(floatPref(h, "QUELVO_APP_TIME_IN_DAY_KEY"), dayTotal);

  h.engine().setTimeScale(1);
  h.run("frames 60");
  // Only the last 60 frames count: the 120 frames at scale zero are not made up for later.
  EXPECT_NEAR(floatPref(h, "QUELVO_APP_TIME_KEY"), total + 1.0f, 1e-4f);
  EXPECT_NEAR(floatPref(h, "QUELVO_APP_TIME_IN_DAY_KEY"), dayTotal + 1.0f, 1e-4f);
}

TEST_F(LocalAnalyticTest, RevisitingTheSceneThatHoldsItDoesNotCountAnotherStart) {
  GameHarness h(content.settings("home"));
  // The last load enters home while already in it, so a plain reload is covered as well as a
  // return.
  h.run("load away\nload home\nload home");
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_KEY"), 1);
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY"), 1);
  // The day line is logged at a start, so a single line shows that no second copy went through
  // one.
  EXPECT_EQ(countLines(h, "Day string: " + dayText("2026-03-14")), 1);
}

TEST_F(LocalAnalyticTest, ContentCannotRewriteTheCounters) {
  content.scene("forged", json::parse(R"([{"name": "Stats", "components": [
      {"type": "Quelvo.Analytic.LocalAnalytic", "logAppNumber": 500}]}])"));
  GameHarness h(content.settings("away"));
  auto events = h.run("load forged", true);
  ASSERT_FALSE(events.empty());
  const std::string message = events.back().value("message", "");
  EXPECT_NE(message.find("logAppNumber"), std::string::npos) << message;
  EXPECT_NE(message.find("kept by the game"), std::string::npos) << message;
  EXPECT_EQ(h.value("print state")["scene"], "away");
  // The away scene holds no services, so any count here could only have come from the rejected
  // scene.
  EXPECT_EQ(intPref(h, "QUELVO_LOG_APP_NUMBER_KEY"), 0);
}

}  // namespace
