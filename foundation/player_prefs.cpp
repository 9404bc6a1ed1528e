#include "foundation/player_prefs.hpp"

#include <map>
#include <memory>
#include <variant>

#include "foundation/own_level_play.hpp"
#include "foundation/run_records.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/prefs/pref_store.hpp"

namespace {

engine::PrefStore* store() {
  engine::Engine* e = engine::Engine::current();
  return e ? e->service<engine::PrefStore>() : nullptr;
}

// While the player's own level is played, the game's fixed keys (coins, scores) are written here and
// read back from here: what the level changes is forgotten when the scene goes (each load, a retry
// too, starts again from the store). Our own keys (the level's records) still go to the store. It
// belongs to the engine of the game it serves, and goes with it.
class OwnLevelCopy : public engine::EngineSystem {
 public:
  std::map<std::string, engine::PrefValue, std::less<>> values;
  void sceneCleared(engine::Engine&) override { values.clear(); }
};

OwnLevelCopy* ownLevelCopy(std::string_view key) {
  engine::Engine* e = engine::Engine::current();
  if (!e || RunRecords::isOwnKey(key) || !OwnLevelPlay::isOwnLevel(e->sceneName())) return nullptr;
  if (auto* copy = e->service<OwnLevelCopy>()) return copy;
  auto& made = static_cast<OwnLevelCopy&>(e->addSystem(std::make_unique<OwnLevelCopy>()));
  e->provide<OwnLevelCopy>(&made);
  return &made;
}

template <class T>
const T* copied(std::string_view key) {
  OwnLevelCopy* copy = ownLevelCopy(key);
  if (!copy) return nullptr;
  auto it = copy->values.find(key);
  return it == copy->values.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class T>
bool keepCopy(std::string_view key, T value) {
  OwnLevelCopy* copy = ownLevelCopy(key);
  if (!copy) return false;
  copy->values[std::string(key)] = std::move(value);
  return true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
  if (const int* v = copied<int>(key)) return *v;
  auto* s = store();
  return s ? s->getInt(key, fallback) : fallback;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (keepCopy(key, value)) return;
  if (auto* s = store()) s->setInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
  if (const float* v = copied<float>(key)) return *v;
  auto* s = store();
  return s ? s->getFloat(key, fallback) : fallback;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (keepCopy(key, value)) return;
  if (auto* s = store()) s->setFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  if (const std::string* v = copied<std::string>(key)) return *v;
  auto* s = store();
  return s ? s->getString(key, fallback) : std::string(fallback);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (keepCopy(key, std::string(value))) return;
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
