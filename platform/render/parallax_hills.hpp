#pragma once
// Hill silhouettes behind the terrain that scroll slower than the camera, farthest layer first.
// A layer's hills are measured in screen units around the camera (world units at the camera's zoom):
// `baseline` is how far above (+) or below (-) the centre of the view their foot line sits when the
// camera is at this object's height, `amplitude` and `wavelength` shape the hills, `parallax` is the
// share of the camera's movement the layer follows (0: fixed to the screen, 1: moves with the world).
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/render/world_drawable_component.hpp"

namespace engine {

struct HillLayer {
  Color color = Color::rgb(0x9fc7a0);
  float parallax = 0.2f;
  float baseline = -1;
  float amplitude = 1.2f;
  float wavelength = 14;
  float seed = 0;  // shifts the hill pattern so layers do not line up
  bool operator==(const HillLayer&) const = default;
};

template <>
struct FieldCodec<HillLayer> {
  static const char* kind() {
    return "a hill layer {\"color\", \"parallax\" (0..1), \"baseline\", \"amplitude\" (0 or more), \"wavelength\" "
           "(more than 0), \"seed\"}";
  }
  static Result<void> read(const json& j, HillLayer& out, BuildContext& ctx);
  static json write(const HillLayer& v);
};

class ParallaxHills : public WorldDrawableComponent {
 public:
  ParallaxHills();

  std::vector<HillLayer> layers;
  int order = -100;  // behind the terrain and everything on it

  int sortingOrder() const override { return order; }
  float sortingDepth() const override;
  void drawWorld(Renderer& renderer, const WorldView& view) override;

  // The top of a layer at a horizontal screen position, in screen units above the view's centre.
  static float layerHeight(const HillLayer& layer, float along);

 private:
  std::vector<float> tops_;
  std::vector<std::vector<Vec2>> layerTriangles_;
};

}  // namespace engine
