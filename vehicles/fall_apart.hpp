#pragma once
// How a vehicle falls apart: its hinges and wheels let go, and the motors brake as hard as they can.
#include <vector>

#include "platform/core/ref.hpp"

namespace FallApart {

inline constexpr float kBrakeTorque = 10000000;

template <class Joint>
void release(const engine::Ref<Joint>& joint) {
  if (Joint* j = joint.get()) j->setEnabled(false);
}

template <class Joint>
void release(const std::vector<engine::Ref<Joint>>& joints) {
  for (const auto& joint : joints) release(joint);
}

}  // namespace FallApart
