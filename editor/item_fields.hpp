#pragma once
// The fields of a level's items that the editor's panel and handles change, with the steps and bounds
// a player moves them by (the generator's own bounds: a value the panel gives is one a file may hold).
#include <string>
#include <vector>

#include "editor/level_item.hpp"
#include "levelgen/level_description.hpp"

namespace editor {

struct ItemField {
  std::string caption;  // "高度"
  double step = 1, least = 0, most = 1;
  bool whole = false;
  double* (*of)(levelgen::LevelDescription&, int index) = nullptr;
  int* (*wholeOf)(levelgen::LevelDescription&, int index) = nullptr;

  double get(const levelgen::LevelDescription& level, int index) const;
  // The value set, held to the field's bounds (and to its step, when snapping).
  void set(levelgen::LevelDescription& level, int index, double value, bool snap) const;
};

// The fields of the item, in the order the panel shows them (none for a freehand stretch, whose
// shape is drawn, and for a missing item).
std::vector<ItemField> fieldsOf(const levelgen::LevelDescription& level, const LevelItem& item);

// What the item is called on screen ("山丘", "石头", "敌人", "终点旗").
std::string itemCaption(const levelgen::LevelDescription& level, const LevelItem& item);
std::string featureCaption(levelgen::FeatureType type);
std::string obstacleCaption(levelgen::ObstacleType type);
std::string arenaItemCaption(levelgen::ArenaItemType type);

}  // namespace editor
