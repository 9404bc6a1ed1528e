#pragma once
// Local usage statistics of this device, kept in the preference store: process starts over all
// time, distinct days of play, starts on the current day, and seconds of game time in total and
// on the current day. It only counts; nothing in the game reads the figures and nothing is sent.
// Placed once in the scene loaded at every start; the first instance lives for the whole process.
#include <string>

#include "foundation/pref_keys.hpp"
#include "foundation/process_singleton.hpp"
#include "foundation/script_order.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// A second copy (the scene that holds it loaded again) removes its own object; the first lives on.
class UsageStats : public ProcessSingleton<UsageStats, SecondCopy::DestroyNewcomer> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<UsageStats>& type);

  static inline const ScriptOrder scriptOrder{-1000};

  // Each reads or writes the store at once; nothing is cached.
  float timeInGame() const;
  void setTimeInGame(float seconds);
  float timeInGameToDay() const;
  void setTimeInGameToDay(float seconds);
  int logAppNumber() const;
  void setLogAppNumber(int count);
  int logAppNumberInDay() const;
  void setLogAppNumberInDay(int count);
  int logAppDay() const;
  void setLogAppDay(int count);

  // True exactly on the first start of the current day.
  bool isFirstStartToday() const;

  // Counts this process start (once: later copies remove themselves before getting here).
  void initOnce() override;
  // Adds the frame's game time to both totals; nothing while the time scale is 0.
  void update() override;

 private:
  // Never equal to a real day text, so the first start ever counts as a new day.
  static constexpr const char* kNoDayYet = "lastDay";

  std::string lastDay() const;
  void setLastDay(const std::string& day);
  // Today in the user's short date format (a change of format reads as a new day).
  std::string today() const;
};
