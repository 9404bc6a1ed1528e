#pragma once
// What "the same state" means for a replayed run: a hash of every physics body's position, angle and
// velocities (bit for bit, in the world's own order), of the store's keys that the game counts as its
// own, and of the text of every label, in the object tree's order. Each part is hashed on its own so
// a difference says where it lies.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace engine::replay {

struct StateHash {
  std::uint64_t bodies = 0, store = 0, labels = 0;
  std::uint32_t bodyCount = 0, keyCount = 0, labelCount = 0;

  std::uint64_t combined() const;
  bool operator==(const StateHash& o) const { return bodies == o.bodies && store == o.store && labels == o.labels; }
  // "3f2a…" (the combined hash as 16 hex digits).
  std::string hex() const;
  // Which parts differ from `other`: "bodies, labels"; empty when none.
  std::string differences(const StateHash& other) const;
};

// Which store keys count: the game leaves out keys of its own bookkeeping (records, settings).
using KeyFilter = std::function<bool(std::string_view key)>;

StateHash hashState(const Engine& engine, const KeyFilter& countsKey);

}  // namespace engine::replay
