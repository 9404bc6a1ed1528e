#pragma once
// The process-wide holder of a catalogue of other games to promote, with an event for listeners
// of its loading. No source fills the catalogue yet: it stays empty and the event never fires;
// a source that fills it raises OnMoreGameItemLoaded once the items are in place.
#include <vector>

#include "foundation/quelvo_singleton.hpp"
#include "foundation/script_order.hpp"
#include "services/more_game_item.hpp"
#include "services/parameterless_event.hpp"

class MoreGameController : public Quelvo::Patterns::Singleton<MoreGameController> {
 public:
  static inline const ScriptOrder scriptOrder{-1023};
  // The remote-settings key the catalogue would be published under.
  static constexpr const char* ItemRemoteKey = "androidkey";

  static inline ParameterlessEvent OnMoreGameItemLoaded;

  void InitInAwake() override {}
  // The catalogue's items; empty while nothing has been loaded.
  const std::vector<MoreGameItem>& GetItems() const { return itemsWrapper.items; }

 private:
  void RemoteSettings_Updated() {}

  MoreGamItemWrapper itemsWrapper;
};
