#pragma once
// The settings of a rope whose segments were laid out while the level was edited. At run time it only
// keeps them: the built segments are ordinary objects of the level.
#include <utility>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/shape_renderer.hpp"

enum class SegmentSelectionMode { RoundRobin = 0, Random = 1 };
enum class LineOverflowMode { Round = 0, Shrink = 1, Extend = 2 };

template <>
struct engine::EnumNames<SegmentSelectionMode> {
  static constexpr std::pair<SegmentSelectionMode, const char*> values[] = {
      {SegmentSelectionMode::RoundRobin, "RoundRobin"}, {SegmentSelectionMode::Random, "Random"}};
};

template <>
struct engine::EnumNames<LineOverflowMode> {
  static constexpr std::pair<LineOverflowMode, const char*> values[] = {
      {LineOverflowMode::Round, "Round"}, {LineOverflowMode::Shrink, "Shrink"}, {LineOverflowMode::Extend, "Extend"}};
};

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Rope : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<Rope>& type);

  std::vector<engine::Ref<engine::ShapeRenderer>> segmentPrefabs;
  SegmentSelectionMode segmentsMode = SegmentSelectionMode::RoundRobin;
  LineOverflowMode overflowMode = LineOverflowMode::Round;
  bool useBendLimit = true;
  int bendLimit = 45;
  bool hangFirstSegment = false;
  engine::Vec2 firstSegmentAnchor{0, 0};
  engine::Vec2 lastSegmentAnchor{0, 0};
  bool hangLastSegment = false;
  float overlapFactor = 0;
  std::vector<engine::Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
  bool withPhysics = true;
};
