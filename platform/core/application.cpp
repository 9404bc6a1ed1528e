/*
 * Passes the game's requests to callbacks set from outside and converts dates between calendar
 * numbers, the C library's tm and text.
 */
#include "platform/core/application.hpp"

#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/core/log.hpp"

namespace engine {

void Application::openUrl(const std::string& url) {
  if (urlOpener_)
    urlOpener_(url);
  else
    Log::debug("open url (no opener): " + url);
}

void Application::quit() {
  if (quitRequested_) return;
  // Set before the listener runs, so a listener that calls quit() again returns at once and is not
  // called twice.
  quitRequested_ = true;
  if (quitListener_) quitListener_();
}

CalendarDate Application::today() const {
  if (fixedToday_) return *fixedToday_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string Application::shortDateText() const {
  const CalendarDate d = today();
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::exception&) {
    // An unknown locale in the environment: keep the classic one.
  }
  // %x is the locale's short date; with the classic locale it reads MM/DD/YY.
  out << std::put_time(&tm, "%x");
  return out.str();
}

std::optional<CalendarDate> parseIsoDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The %c catches leftovers: "2026-12-2x" has ten characters but converts four items, not three.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes the table below.
  if (y < 1 || m < 1 || m > 12 || d < 1) return std::nullopt;
  // 2000 and 2024 are leap years, 1900 is not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int limit = days[m - 1] + ((m == 2 && leap) ? 1 : 0);
  if (d > limit) return std::nullopt;
  return CalendarDate{y, m, d};
}

}  // namespace engine
