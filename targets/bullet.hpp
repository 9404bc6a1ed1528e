#pragma once
// A bullet of a vehicle's gun: it flies straight ahead at 100 units a second for 0.8 seconds. It
// stops at the ground and at obstacles with a hit effect, breaks boxes (and stones when `breaksStones`),
// and sets off bombs. Stickmen handle their own hits (and remove the bullet), with this bullet's
// hit effect.
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Bullet : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<Bullet>& type);

  static constexpr float kSpeed = 100;      // units a second along its own right-hand direction
  static constexpr float kLifetime = 0.8f;  // seconds after its first frame

  engine::TemplateRef hitEffect;  // hit effect where it strikes
  engine::TemplateRef bombBlast;  // explosion when it strikes a bomb
  bool breaksStones = false;      // it also breaks stones

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Component& other) override;

  // True once it struck something: it strikes nothing more, also nothing it touched in the same
  // physics step before its removal takes effect.
  bool spent() const;

 private:
  void copyHere(const engine::TemplateRef& effect);
  void spend();

  bool removalAsked_ = false;
  bool spent_ = false;
};
