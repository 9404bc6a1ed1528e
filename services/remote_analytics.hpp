#pragma once
// The remote analytics facade: the events a remote analytics SDK would receive. None is linked, so
// the events go nowhere; local usage counting is UsageStats's.
#include <string>

#include "foundation/process_singleton.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// A second controller takes over from the first; none is kept across scene loads.
class RemoteAnalytics : public ProcessSingleton<RemoteAnalytics, SecondCopy::LatestWins> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<RemoteAnalytics>& type);

  void modePlayed(const std::string& nameLevel) { (void)nameLevel; }
  void vehicleUnlocked(const std::string& ownershipKey) { (void)ownershipKey; }
  void levelUnlocked(const std::string& level) { (void)level; }
};
