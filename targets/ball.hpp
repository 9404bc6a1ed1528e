#pragma once
// A marker on an object of a level; it has no data and does nothing.
#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Ball : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<Ball>& type);
};
