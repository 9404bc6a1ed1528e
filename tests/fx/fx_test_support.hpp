#pragma once
// Shared by the effect tests: a registry with the effect components and frame stepping (content
// folders and log capture come from tests/support).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/component_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/fx/register.hpp"
#include "tests/support/content_folder.hpp"
#include "tests/support/log_capture.hpp"

namespace fx_test {

inline constexpr double kFrame = 1.0 / 60;

inline void frames(engine::Engine& e, int count, double seconds = kFrame) {
  for (int i = 0; i < count; ++i) e.step(seconds);
}

inline engine::ComponentRegistry& fxRegistry() {
  static engine::ComponentRegistry registry = [] {
    engine::ComponentRegistry r;
    engine::registerFxComponents(r);
    return r;
  }();
  return registry;
}

}  // namespace fx_test
