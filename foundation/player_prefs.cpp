/*
 * Forwards each call to the PrefStore service of the current engine. The store is looked up anew
 * every time and nothing is cached here, so a change of engine needs no reset.
 */
#include "foundation/player_prefs.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/prefs/pref_store.hpp"

namespace {
// Null in two cases: no engine is current, or the engine has no such service. Every caller checks
// for it.
engine::PrefStore* store() {
  engine::Engine* e = engine::Engine::current();
  return e ? e->service<engine::PrefStore>() : nullptr;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
  auto* s = store();
  return s ? s->getInt(key, fallback) : fallback;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (auto* s = store()) s->setInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
  auto* s = store();
  return s ? s->getFloat(key, fallback) : fallback;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (auto* s = store()) s->setFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  auto* s = store();
  return s ? s->getString(key, fallback) : std::string(fallback);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (auto* s = store()) s->setString(key, value);
}

void PlayerPrefs::DeleteAll() {
  if (auto* s = store()) s->deleteAll();
}

// An absent key counts as 0. Near the top the sum stops: 2147483640 + 100 gives 2147483647. With
// no store it returns the amount itself and keeps nothing.
int PlayerPrefs::AddInt(std::string_view key, int amount) {
  // Held at the int range, as the coin balance is: a score at its top must not turn negative.
  const int value = engine::saturatingAdd(GetInt(key), amount);
  SetInt(key, value);
  return value;
}
