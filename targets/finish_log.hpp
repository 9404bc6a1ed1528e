#pragma once
// Writes "游戏胜利" to the debug log when its object reaches the FinishLog flag. The run itself is won by
// the vehicle's own contact handler.
//
// The line is written once per flag: a vehicle touches the flag with several colliders (its body and
// its trigger box) in the same step, and each of them reports the contact.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class FinishLog : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<FinishLog>& type);

  void onTriggerEnter(engine::Component& other) override;

 private:
  std::vector<engine::ObjectRef> reachedFlags_;
};
