#pragma once
// Numbers as content writes them, for the messages of content checks: 1.5, [600, 800].
#include <sstream>
#include <string>

#include "platform/core/math.hpp"

namespace engine {

inline std::string numberText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

inline std::string pairText(Vec2 v) {
  return "[" + numberText(v.x) + ", " + numberText(v.y) + "]";
}

}  // namespace engine
