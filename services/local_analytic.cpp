/*
 * Keeps the usage figures by reading a value from PlayerPrefs, changing it and writing it back, so
 * the store holds the one copy. InitInAwake has to come first: it counts the start and, when the
 * stored day text differs from today's, opens a new day by resetting the per-day figures. After
 * that, update adds the frame's time to both time totals.
 */
#include "services/local_analytic.hpp"

#include <string_view>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "platform/core/log.hpp"
#include "platform/core/math.hpp"

namespace Quelvo::Analytic {

// The store contract names these keys too; the two lists must not drift apart.
static_assert(std::string_view(PrefKeys::AppNumber) == "QUELVO_LOG_APP_NUMBER_KEY");
static_assert(std::string_view(PrefKeys::AppDay) == "QUELVO_LOG_APP_DAY_KEY");
static_assert(std::string_view(PrefKeys::LastDay) == "QUELVO_LAST_DAY_KEY");
static_assert(std::string_view(PrefKeys::AppNumberInDay) == "QUELVO_LOG_APP_NUMBER_IN_DAY_KEY");
static_assert(std::string_view(PrefKeys::AppTime) == "QUELVO_APP_TIME_KEY");
static_assert(std::string_view(PrefKeys::AppTimeInDay) == "QUELVO_APP_TIME_IN_DAY_KEY");

float LocalAnalytic::timeInGame() const {
  return PlayerPrefs::GetFloat(APP_TIME_KEY, 0);
}
void LocalAnalytic::setTimeInGame(float seconds) {
  PlayerPrefs::SetFloat(APP_TIME_KEY, seconds);
}
float LocalAnalytic::timeInGameToDay() const {
  return PlayerPrefs::GetFloat(APP_TIME_IN_DAY_KEY, 0);
}
void LocalAnalytic::setTimeInGameToDay(float seconds) {
  PlayerPrefs::SetFloat(APP_TIME_IN_DAY_KEY, seconds);
}
int LocalAnalytic::logAppNumber() const {
  return PlayerPrefs::GetInt(LOG_APP_NUMBER_KEY, 0);
}
void LocalAnalytic::setLogAppNumber(int count) {
  PlayerPrefs::SetInt(LOG_APP_NUMBER_KEY, count);
}
int LocalAnalytic::logAppNumberInDay() const {
  return PlayerPrefs::GetInt(LOG_APP_NUMBER_IN_DAY_KEY, 0);
}
void LocalAnalytic::setLogAppNumberInDay(int count) {
  PlayerPrefs::SetInt(LOG_APP_NUMBER_IN_DAY_KEY, count);
}
int LocalAnalytic::logAppDay() const {
  return PlayerPrefs::GetInt(LOG_APP_DAY_KEY, 0);
}
void LocalAnalytic::setLogAppDay(int count) {
  PlayerPrefs::SetInt(LOG_APP_DAY_KEY, count);
}

std::string LocalAnalytic::LastDayValue() const {
  return PlayerPrefs::GetString(LAST_DAY_KEY, NO_DAY_YET);
}
void LocalAnalytic::setLastDayValue(const std::string& day) {
  PlayerPrefs::SetString(LAST_DAY_KEY, day);
}

std::string LocalAnalytic::NowDayToString() const {
  return engine().app().shortDateText();
}

// Relies on InitInAwake having counted the present start; before that, the figure is still the one
// left by the previous start.
bool LocalAnalytic::IsFirstPlayInDay() const {
  return logAppNumberInDay() == 1;
}

void LocalAnalytic::InitInAwake() {
  setLogAppNumber(engine::saturatingAdd(logAppNumber(), 1));
  const std::string day = NowDayToString();
  engine::Log::debug("Day string: " + day);
  // A different text opens a new day even if the date is an earlier one. With 3 starts stored, a
  // new day resets the count to 0 and the increment below makes it 1; on the same day 3 becomes 4.
  if (LastDayValue() != day) {
    setLastDayValue(day);
    setLogAppDay(engine::saturatingAdd(logAppDay(), 1));
    setLogAppNumberInDay(0);
    setTimeInGameToDay(0);
  }
  setLogAppNumberInDay(engine::saturatingAdd(logAppNumberInDay(), 1));
}

// The day is not compared here, so a session that runs past midnight goes on adding to the day it
// started on.
void LocalAnalytic::update() {
  const float dt = engine().time().deltaTime;
  setTimeInGame(timeInGame() + dt);
  setTimeInGameToDay(timeInGameToDay() + dt);
}

}  // namespace Quelvo::Analytic
