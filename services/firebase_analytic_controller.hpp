#pragma once
// The remote analytics facade: the events a remote analytics SDK would receive. None is linked, so
// the events go nowhere; local usage counting is LocalAnalytic's.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class FirebaseAnalyticController : public engine::Component {
 public:
  // The latest controller created; nothing is kept alive or removed.
  static inline engine::Ref<FirebaseAnalyticController> Instance;

  void awake() override { Instance = engine::Ref<FirebaseAnalyticController>(this); }

  void UserPlayGameMode(const std::string& nameLevel) { (void)nameLevel; }
  void UnlockXe(const std::string& namePlayer) { (void)namePlayer; }
  void UnlockLevel(const std::string& level) { (void)level; }
};
