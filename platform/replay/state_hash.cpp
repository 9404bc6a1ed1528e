/*
 * Reduces the game's state to three separate hashes, for bodies, store and labels, so that a
 * recorded and a replayed run can be compared cheaply. hashState() walks the engine and feeds each
 * kind into its own Fnv. StateHash then compares the three, names those that differ, or folds them
 * into one number for display. The result depends on the order of the walk, so equal content met
 * in another order hashes differently.
 */
#include "platform/replay/state_hash.hpp"

#include <bit>
#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/text.hpp"

namespace engine::replay {

namespace {
// FNV-1a, 64 bits: tiny and the same everywhere; nothing here needs to resist an attacker.
class Fnv {
 public:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The multiplication wraps at 64 bits, which is well defined for unsigned numbers and part of
    // the hash.
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  void f32(float f) {
    // Hashes the bits, not the value: 0.0 and -0.0 compare equal as floats but hash differently.
    const auto u = std::bit_cast<std::uint32_t>(f);
    bytes(&u, sizeof u);
  }
  void u64(std::uint64_t v) { bytes(&v, sizeof v); }
  void text(std::string_view s) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" give different hashes.
    u64(s.size());
    bytes(s.data(), s.size());
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};
}  // namespace

// The counts take no part here or in operator==; they only tell how much was hashed.
std::uint64_t StateHash::combined() const {
  Fnv f;
  f.u64(bodies);
  f.u64(store);
  f.u64(labels);
  return f.value();
}

std::string StateHash::hex() const {
  // Sixteen digits and the closing zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(combined()));
  return buf;
}

std::string StateHash::differences(const StateHash& o) const {
  std::string out;
  auto add = [&](bool differ, const char* what) {
    if (!differ) return;
    if (!out.empty()) out += ", ";
    out += what;
  };
  add(bodies != o.bodies, "bodies");
  add(store != o.store, "store");
  add(labels != o.labels, "labels");
  return out;
}

StateHash hashState(const Engine& engine, const KeyFilter& countsKey) {
  StateHash h;
  Fnv bodies;
  if (const auto* physics = engine.system<PhysicsWorld>())
    for (const b2Body* b = physics->box2d().GetBodyList(); b; b = b->GetNext()) {
      bodies.f32(b->GetPosition().x);
      bodies.f32(b->GetPosition().y);
      bodies.f32(b->GetAngle());
      bodies.f32(b->GetLinearVelocity().x);
      bodies.f32(b->GetLinearVelocity().y);
      bodies.f32(b->GetAngularVelocity());
      ++h.bodyCount;
    }
  h.bodies = bodies.value();

  Fnv store;
  if (const auto* prefs = engine.service<PrefStore>())
    for (const auto& [key, value] : prefs->entries()) {
      // With no filter set, all keys count.
      if (countsKey && !countsKey(key)) continue;
      store.text(key);
      // The type is hashed too, so the number 1 and the text "1" under the same key differ.
      store.u64(value.index());
      // Widened with its sign to 64 bits, so -1 becomes all ones.
      if (const int* i = std::get_if<int>(&value))
        store.u64(static_cast<std::uint64_t>(static_cast<std::int64_t>(*i)));
      else if (const float* f = std::get_if<float>(&value))
        store.f32(*f);
      else
        store.text(std::get<std::string>(value));
      ++h.keyCount;
    }
  h.store = store.value();

  Fnv labels;
  engine.forEachObject([&](GameObject& o) {
    for (Text* t : o.getComponents<Text>()) {
      if (t->destroyed()) continue;
      // The path goes in with the text, so the same words on another object count as a difference.
      labels.text(o.path());
      labels.text(t->text);
      ++h.labelCount;
    }
  });
  h.labels = labels.value();
  return h;
}

}  // namespace engine::replay
