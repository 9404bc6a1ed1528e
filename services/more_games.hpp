#pragma once
// The process-wide holder of a catalogue of other games to promote, with an event for listeners
// of its loading. No source fills the catalogue yet: it stays empty and the event never fires;
// a source that fills it raises itemsLoaded once the items are in place.
#include <vector>

#include "foundation/process_singleton.hpp"
#include "foundation/script_order.hpp"
#include "services/more_game_item.hpp"
#include "services/parameterless_event.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// A second copy (the scene that holds it loaded again) removes its own object; the first lives on.
class MoreGames : public ProcessSingleton<MoreGames, SecondCopy::DestroyNewcomer> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<MoreGames>& type);

  static inline const ScriptOrder scriptOrder{-1023};
  // The remote-settings key the catalogue would be published under.
  static constexpr const char* kRemoteKey = "androidkey";

  static inline ParameterlessEvent itemsLoaded;

  void initOnce() override {}
  // The catalogue's items; empty while nothing has been loaded.
  const std::vector<MoreGameItem>& items() const { return catalogue_.items; }

 private:
  void onRemoteSettings() {}

  MoreGameCatalogue catalogue_;
};
