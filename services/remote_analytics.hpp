#pragma once
// The remote analytics facade: the events a remote analytics SDK would receive. None is linked, so
// the events go nowhere; local usage counting is UsageStats's.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class RemoteAnalytics : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<RemoteAnalytics>& type);

  // The latest controller created; nothing is kept alive or removed.
  static inline engine::Ref<RemoteAnalytics> Instance;

  void awake() override { Instance = engine::Ref<RemoteAnalytics>(this); }

  void modePlayed(const std::string& nameLevel) { (void)nameLevel; }
  void vehicleUnlocked(const std::string& ownershipKey) { (void)ownershipKey; }
  void levelUnlocked(const std::string& level) { (void)level; }
};
