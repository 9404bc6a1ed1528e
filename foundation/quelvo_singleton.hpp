#pragma once
// The process-wide singleton base: the first instance created in the process keeps its object
// alive across scene loads and runs InitInAwake once; every later copy destroys its own object.
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/ref.hpp"

namespace Quelvo::Patterns {

template <class T>
class Singleton : public engine::Component {
 public:
  // The surviving instance (empty before the first was created).
  static inline engine::Ref<T> Instance;

  virtual void InitInAwake() = 0;

  void awake() override {
    T* self = gameObject().template getComponent<T>();
    if (!Instance) {
      Instance = engine::Ref<T>(self);
      engine().keepAcrossLoads(gameObject());
      InitInAwake();
    } else if (Instance.get() != self) {
      engine().destroyImmediate(gameObject());
    }
  }

 protected:
  Singleton() = default;
};

}  // namespace Quelvo::Patterns
