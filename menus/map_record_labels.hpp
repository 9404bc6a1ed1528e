#pragma once
// The level select's record labels: each map button shows the map's best kill score ("最佳 81") at
// its foot once the map has been won, and nothing before. One component for the whole grid: it finds
// the map of each button (an unlock button's map, or "btnLevel<n>" for the first map) and gives the
// button a label of its own.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class MapRecordLabels : public engine::Component {
 public:
  engine::ObjectRef maps;  // the grid of map buttons

  void start() override;
};
