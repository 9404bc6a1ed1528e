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

class Rope : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ShapeRenderer>> SegmentsPrefabs;
  SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
  LineOverflowMode OverflowMode = LineOverflowMode::Round;
  bool useBendLimit = true;
  int bendLimit = 45;
  bool HangFirstSegment = false;
  engine::Vec2 FirstSegmentConnectionAnchor{0, 0};
  engine::Vec2 LastSegmentConnectionAnchor{0, 0};
  bool HangLastSegment = false;
  float overlapFactor = 0;
  std::vector<engine::Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
  bool WithPhysics = true;
};
