#pragma once
// The process-level singleton: a component of which the whole process has one, reached through
// T::instance(). Each class states, where it declares its base, what becomes of a second copy (the
// same scene loaded again, or another scene that holds one too).
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

enum class SecondCopy {
  // The first copy lives across every scene load; a later one removes its whole object at once.
  DestroyNewcomer,
  // The first copy lives across every scene load; a later one stays in its scene, unused.
  KeepFirst,
  // Each new copy becomes the instance; none is kept across scene loads.
  LatestWins,
};

template <class T, SecondCopy Rule>
class ProcessSingleton : public engine::Component {
 public:
  static constexpr SecondCopy kSecondCopy = Rule;

  // The instance, or null before the first copy was created. Never creates one.
  static T* instance() { return instance_.get(); }

  void awake() final {
    // The object's own T (its first, should it carry two) stands for the object.
    T* self = gameObject().template getComponent<T>();
    if constexpr (Rule == SecondCopy::LatestWins) {
      instance_ = engine::Ref<T>(self);
      initOnce();
    } else if (!instance_) {
      instance_ = engine::Ref<T>(self);
      engine().keepAcrossLoads(gameObject());
      initOnce();
    } else if (instance_.get() != self && Rule == SecondCopy::DestroyNewcomer) {
      engine().destroyImmediate(gameObject());
    }
  }

 protected:
  ProcessSingleton() = default;
  // The set-up of the copy that becomes the instance, run once for it (never for a later copy that
  // is removed or left unused).
  virtual void initOnce() {}

 private:
  static inline engine::Ref<T> instance_;
};
