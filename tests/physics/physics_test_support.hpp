#pragma once
// What the physics tests share: the world builders of the shared physics scenarios, log capture and a
// finiteness check.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.hpp"
#include "scenarios/physics/world_builder.hpp"
#include "tests/support/log_capture.hpp"

namespace physics_test {

using namespace engine;
using namespace physics_scenarios;

inline bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace physics_test
