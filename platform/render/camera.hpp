#pragma once
// The world camera: orthographic, centred on its object's position. The first enabled camera on an
// active object is the one the frame is drawn through. It also holds the sky: a vertical gradient
// drawn behind everything.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the visible height in world units
  Color skyTop = Color::rgb(0x6ec6ff);
  Color skyBottom = Color::rgb(0xd8f1ff);

  static Camera* main(const Engine& engine);
};

}  // namespace engine
