/*
 * Keeps the usage figures directly in the preference store, so each getter and setter is one store
 * access and a key never written reads as 0. At set-up initOnce() counts the start and, when the
 * stored day text differs from today's, moves on to a new day. After that update() adds each
 * frame's time to the overall and the daily total. The binding exposes the figures as read-only
 * properties.
 */
#include "services/usage_stats.hpp"

#include <string_view>

#include "foundation/kept_instance.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/math.hpp"
#include "platform/core/statics.hpp"
#include "services/read_only_field.hpp"

// The store contract names these keys too; the two lists must not drift apart.
static_assert(std::string_view(PrefKeys::AppNumber) == "QUELVO_LOG_APP_NUMBER_KEY");
static_assert(std::string_view(PrefKeys::AppDay) == "QUELVO_LOG_APP_DAY_KEY");
static_assert(std::string_view(PrefKeys::LastDay) == "QUELVO_LAST_DAY_KEY");
static_assert(std::string_view(PrefKeys::AppNumberInDay) == "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY");
static_assert(std::string_view(PrefKeys::AppTime) == "QUELVO_APP_TIME_KEY");
static_assert(std::string_view(PrefKeys::AppTimeInDay) == "QUELVO_APP_TIME_IN_DAY_KEY");

float UsageStats::timeInGame() const {
  return PlayerPrefs::GetFloat(PrefKeys::AppTime, 0);
}
void UsageStats::setTimeInGame(float seconds) {
  PlayerPrefs::SetFloat(PrefKeys::AppTime, seconds);
}
float UsageStats::timeInGameToDay() const {
  return PlayerPrefs::GetFloat(PrefKeys::AppTimeInDay, 0);
}
void UsageStats::setTimeInGameToDay(float seconds) {
  PlayerPrefs::SetFloat(PrefKeys::AppTimeInDay, seconds);
}
int UsageStats::logAppNumber() const {
  return PlayerPrefs::GetInt(PrefKeys::AppNumber, 0);
}
void UsageStats::setLogAppNumber(int count) {
  PlayerPrefs::SetInt(PrefKeys::AppNumber, count);
}
int UsageStats::logAppNumberInDay() const {
  return PlayerPrefs::GetInt(PrefKeys::AppNumberInDay, 0);
}
void UsageStats::setLogAppNumberInDay(int count) {
  PlayerPrefs::SetInt(PrefKeys::AppNumberInDay, count);
}
int UsageStats::logAppDay() const {
  return PlayerPrefs::GetInt(PrefKeys::AppDay, 0);
}
void UsageStats::setLogAppDay(int count) {
  PlayerPrefs::SetInt(PrefKeys::AppDay, count);
}

std::string UsageStats::lastDay() const {
  return PlayerPrefs::GetString(PrefKeys::LastDay, kNoDayYet);
}
void UsageStats::setLastDay(const std::string& day) {
  PlayerPrefs::SetString(PrefKeys::LastDay, day);
}

std::string UsageStats::today() const {
  return engine().app().shortDateText();
}

bool UsageStats::isFirstStartToday() const {
  return logAppNumberInDay() == 1;
}

void UsageStats::initOnce() {
  // The overall count does not depend on the day. Saturating addition holds it at the largest int
  // instead of overflowing.
  setLogAppNumber(engine::saturatingAdd(logAppNumber(), 1));
  // Read once, so the text compared and the text stored are the same even if the date changes in
  // between.
  const std::string day = today();
  engine::Log::debug("Day string: " + day);
  // A different day resets the daily figures and leaves the totals. With 4 days and 3 starts
  // stored, a new day gives 5 days and 0 starts, and the increment below makes that 1 start.
  if (lastDay() != day) {
    setLastDay(day);
    setLogAppDay(engine::saturatingAdd(logAppDay(), 1));
    setLogAppNumberInDay(0);
    setTimeInGameToDay(0);
  }
  // Runs on both paths and must follow the reset: the first start of a day then leaves exactly 1,
  // the value isFirstStartToday() tests for.
  setLogAppNumberInDay(engine::saturatingAdd(logAppNumberInDay(), 1));
}

void UsageStats::update() {
  // The day is compared only in initOnce(), so time played past midnight still goes to the day on
  // which the process started.
  const float dt = engine().time().deltaTime;
  setTimeInGame(timeInGame() + dt);
  setTimeInGameToDay(timeInGameToDay() + dt);
}

void UsageStats::bind(engine::TypeBuilder<UsageStats>& type) {
  // Each property pairs a getter with notSettable, so content can show the figures but not load
  // values into them.
  type.name("Quelvo.Analytic.LocalAnalytic")
      .property<ReadOnly<float>>("timeInGame", readOnlyFrom(&UsageStats::timeInGame), notSettable<UsageStats, float>())
      .property<ReadOnly<float>>("timeInGameToDay", readOnlyFrom(&UsageStats::timeInGameToDay),
                                 notSettable<UsageStats, float>())
      .property<ReadOnly<int>>("logAppNumber", readOnlyFrom(&UsageStats::logAppNumber), notSettable<UsageStats, int>())
      .property<ReadOnly<int>>("logAppNumberInDay", readOnlyFrom(&UsageStats::logAppNumberInDay),
                               notSettable<UsageStats, int>())
      .property<ReadOnly<int>>("logAppDay", readOnlyFrom(&UsageStats::logAppDay), notSettable<UsageStats, int>())
      .property<ReadOnly<bool>>("IsFirstPlayInDay", readOnlyFrom(&UsageStats::isFirstStartToday),
                                notSettable<UsageStats, bool>());
  engine::Statics::add("Quelvo.Analytic.LocalAnalytic.Instance", [] { return keptInstancePath(instance()); });
}
