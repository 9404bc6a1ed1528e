#pragma once
// The scene-level singleton: a component of which a scene holds one, found by the others through
// T::current(). A second copy: the first one found stays current until it is destroyed; the others
// are neither used nor removed. Nothing is created and nothing outlives its scene.
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/ref.hpp"

template <class T>
class SceneSingleton : public engine::Component {
 public:
  // The first active T of the loaded scenes, searched again once the one found is destroyed; null
  // when the scenes hold none.
  static T* current() {
    if (!current_) {
      engine::Engine* e = engine::Engine::current();
      if (e) current_ = engine::Ref<T>(e->findFirst<T>());
    }
    return current_.get();
  }

 protected:
  SceneSingleton() = default;

 private:
  static inline engine::Ref<T> current_;
};
