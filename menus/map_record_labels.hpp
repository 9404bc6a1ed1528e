#pragma once
// The level select's record labels: each map button shows the map's best kill score ("最佳 81") at
// its foot once the map has been won, and nothing before. One component for the whole grid: it finds
// the map of each button (an unlock button's map, or "loadLevelNumber<n>" for the first map) and gives the
// button a label of its own.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class MapRecordLabels : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<MapRecordLabels>& type);

  engine::ObjectRef maps;  // the grid of map buttons

  void start() override;
};
