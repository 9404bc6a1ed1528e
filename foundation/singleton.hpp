#pragma once
// The scene-local singleton base: Instance is the first active T of the loaded scenes, found
// lazily and searched again once the cached one is destroyed. It never creates, keeps or removes
// anything.
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/ref.hpp"

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!_instance) {
      engine::Engine* e = engine::Engine::current();
      if (e) _instance = engine::Ref<T>(e->findFirst<T>());
    }
    return _instance.get();
  }

 protected:
  Singleton() = default;

 private:
  static inline engine::Ref<T> _instance;
};
