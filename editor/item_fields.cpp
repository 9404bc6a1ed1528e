/*
 * Lists the numbers of a level item that can be edited, and reads or writes them through small
 * accessor functions. fieldsOf checks that the item exists, picks the list by kind and type, and
 * returns fields that hold bounds and an accessor but no pointer into the level. The caller passes
 * the level and the item's index to get and set, so a list still works on a later copy of the
 * description, as long as the item keeps its place and type.
 */
#include "editor/item_fields.hpp"

#include <algorithm>
#include <cmath>

namespace editor {

using levelgen::ArenaItemType;
using levelgen::FeatureType;
using levelgen::LevelDescription;
using levelgen::ObstacleType;

// The index is not checked here: the accessors for features, obstacles and arena items subscript
// their vector directly, so the item must exist. Those for the flag, the start and the level
// ignore it, so -1 will do. The cast is there because set shares these accessors; get only reads.
double ItemField::get(const LevelDescription& level, int index) const {
  auto& l = const_cast<LevelDescription&>(level);
  if (whole) return *wholeOf(l, index);
  return *of(l, index);
}

// Snapping comes before clamping, so a bound wins over the step: 9.3 with step 0.1 and most 8
// gives 8. Steps are counted from zero, not from `least`.
void ItemField::set(LevelDescription& level, int index, double value, bool snap) const {
  if (snap) value = std::round(value / step) * step;
  value = std::clamp(value, least, most);
  // Whole fields have integer bounds, so rounding after the clamp cannot leave them. Other values
  // keep three decimals, which drops the noise of snapping: 0.34 with step 0.1 becomes
  // 0.30000000000000004 and is stored as 0.3.
  if (whole)
    *wholeOf(level, index) = static_cast<int>(std::lround(value));
  else
    *of(level, index) = std::round(value * 1000) / 1000;
}

namespace {

// These lambdas capture nothing, so they convert to the plain function pointers of ItemField. A
// double member goes with number(), an int member with whole(); a mix-up does not compile.
#define FEATURE_FIELD(member) [](LevelDescription& l, int i) { return &l.features[static_cast<std::size_t>(i)].member; }
#define OBSTACLE_FIELD(member) \
  [](LevelDescription& l, int i) { return &l.obstacles[static_cast<std::size_t>(i)].member; }
#define ARENA_FIELD(member) [](LevelDescription& l, int i) { return &l.arena[static_cast<std::size_t>(i)].member; }

// Leaves `whole` false, so get and set go through `of`, and `wholeOf` stays null.
ItemField number(const char* caption, double step, double least, double most, double* (*of)(LevelDescription&, int)) {
  ItemField f;
  f.caption = caption;
  f.step = step;
  f.least = least;
  f.most = most;
  f.of = of;
  return f;
}

ItemField whole(const char* caption, int least, int most, int* (*of)(LevelDescription&, int)) {
  ItemField f;
  f.caption = caption;
  f.step = 1;
  f.least = least;
  f.most = most;
  f.whole = true;
  f.wholeOf = of;
  return f;
}

// Bounds belong to the type, not to the member: `height` runs from 0 to 8 for hills but from -80
// to 80 for a climb.
std::vector<ItemField> featureFields(FeatureType type) {
  switch (type) {
    case FeatureType::Flat:
      return {number("长度", 1, 1, 2000, FEATURE_FIELD(length))};
    case FeatureType::Hills:
      return {number("长度", 2, 4, 2000, FEATURE_FIELD(length)), number("高度", 0.1, 0, 8, FEATURE_FIELD(height)),
              number("波长", 1, 4, 200, FEATURE_FIELD(wavelength))};
    case FeatureType::Climb:
      return {number("长度", 1, 2, 500, FEATURE_FIELD(length)), number("高度", 0.5, -80, 80, FEATURE_FIELD(height))};
    case FeatureType::Ramp:
      return {number("长度", 0.5, 1, 60, FEATURE_FIELD(length)), number("高度", 0.1, 0.2, 12, FEATURE_FIELD(height)),
              number("落差", 0.1, 0, 30, FEATURE_FIELD(drop))};
    // `step` in the last field is a member of the feature, not the step of the ItemField.
    case FeatureType::Gap:
      return {number("宽度", 0.5, 0.5, 40, FEATURE_FIELD(width)), number("深度", 0.5, 1, 40, FEATURE_FIELD(depth)),
              number("高低", 0.5, -30, 6, FEATURE_FIELD(step))};
    case FeatureType::Steps:
      return {whole("级数", 1, 60, FEATURE_FIELD(count)), number("每级高", 0.1, -1.5, 1.5, FEATURE_FIELD(rise)),
              number("每级长", 0.2, 0.6, 20, FEATURE_FIELD(run))};
    case FeatureType::Bridge:
      return {number("宽度", 1, 2, 60, FEATURE_FIELD(width)), number("深度", 0.5, 1, 40, FEATURE_FIELD(depth)),
              whole("木板", 2, 120, FEATURE_FIELD(planks))};
    case FeatureType::Bumps:
      return {whole("个数", 1, 100, FEATURE_FIELD(count)), number("高度", 0.05, 0.05, 2, FEATURE_FIELD(height)),
              number("间距", 0.2, 0.8, 30, FEATURE_FIELD(spacing))};
    case FeatureType::Hole:
      return {number("宽度", 0.5, 1, 16, FEATURE_FIELD(width)), number("深度", 0.5, 1.5, 20, FEATURE_FIELD(depth))};
    case FeatureType::Freehand:
      return {};
  }
  return {};
}

std::vector<ItemField> obstacleFields(ObstacleType type) {
  std::vector<ItemField> out = {number("位置", 0.5, -20, 5000, OBSTACLE_FIELD(at))};
  switch (type) {
    case ObstacleType::Box:
      out.push_back(whole("层数", 1, 5, OBSTACLE_FIELD(stack)));
      out.push_back(whole("堆数", 1, 8, OBSTACLE_FIELD(count)));
      break;
    case ObstacleType::Stone:
      out.push_back(number("宽度", 0.1, 0.4, 8, OBSTACLE_FIELD(width)));
      out.push_back(number("高度", 0.05, 0.05, 2.5, OBSTACLE_FIELD(height)));
      break;
    case ObstacleType::Container:
      out.push_back(number("长度", 0.5, 3, 14, OBSTACLE_FIELD(length)));
      break;
    case ObstacleType::House:
      out.push_back(number("宽度", 0.5, 2.5, 8, OBSTACLE_FIELD(width)));
      break;
    case ObstacleType::Bulk:
      out.push_back(whole("个数", 1, 6, OBSTACLE_FIELD(count)));
      break;
    case ObstacleType::Car:
      break;
  }
  return out;
}

std::vector<ItemField> arenaFields(ArenaItemType type, bool arc) {
  // Worked out per type: gallows come 1 to 6 at a time, 3 to 20 apart; coins 1 to 40, 0.6 to 10
  // apart. The last value of each chain serves the types not named.
  const int most = type == ArenaItemType::Stickmen  ? 12
                   : type == ArenaItemType::Gallows ? 6
                   : type == ArenaItemType::Coins   ? 40
                                                    : 8;
  const double least = type == ArenaItemType::Gallows ? 3 : type == ArenaItemType::Coins ? 0.6 : 1;
  std::vector<ItemField> out = {
      number("位置", 0.5, 0, 5000, ARENA_FIELD(at)), whole("数量", 1, most, ARENA_FIELD(count)),
      number("间距", 0.1, least, type == ArenaItemType::Coins ? 10 : 20, ARENA_FIELD(spacing))};
  if (type == ArenaItemType::Coins) out.push_back(number("高度", 0.1, 0.3, 12, ARENA_FIELD(height)));
  if (type == ArenaItemType::Coins && arc) out.push_back(number("拱高", 0.5, 0, 12, ARENA_FIELD(rise)));
  return out;
}

}  // namespace

// An index that no longer fits its list, say after an undo, gives no fields instead of a read past
// the end.
std::vector<ItemField> fieldsOf(const LevelDescription& level, const LevelItem& item) {
  const auto i = static_cast<std::size_t>(item.index);
  switch (item.kind) {
    case ItemKind::Feature:
      return item.index >= 0 && i < level.features.size() ? featureFields(level.features[i].type)
                                                          : std::vector<ItemField>{};
    case ItemKind::Obstacle:
      return item.index >= 0 && i < level.obstacles.size() ? obstacleFields(level.obstacles[i].type)
                                                           : std::vector<ItemField>{};
    case ItemKind::Arena:
      return item.index >= 0 && i < level.arena.size() ? arenaFields(level.arena[i].type, level.arena[i].shape == "arc")
                                                       : std::vector<ItemField>{};
    case ItemKind::Flag:
      return {number("位置", 0.5, 10, 5000, [](LevelDescription& l, int) { return &l.flag; })};
    case ItemKind::Start:
      return {number("位置", 0.5, -20, 5000, [](LevelDescription& l, int) { return &l.start; })};
    case ItemKind::Level:
      return {number("路长", 5, 40, 5000, [](LevelDescription& l, int) { return &l.length; })};
    case ItemKind::Decoration:
      return {};
  }
  return {};
}

// The table is read by the enumerator's number without a range check, so its order must be that of
// FeatureType, and a new type needs its name at the same place. The two tables below work the same
// way.
std::string featureCaption(FeatureType type) {
  static const char* names[] = {"平地", "山丘", "爬坡", "跳台", "沟", "台阶", "桥", "颠簸", "死亡洞", "手绘"};
  return names[static_cast<int>(type)];
}

std::string obstacleCaption(ObstacleType type) {
  static const char* names[] = {"箱子", "石头", "汽车", "集装箱", "房子", "草垛"};
  return names[static_cast<int>(type)];
}

std::string arenaItemCaption(ArenaItemType type) {
  static const char* names[] = {"敌人", "绞架", "炸弹", "金币", "木箱"};
  return names[static_cast<int>(type)];
}

// A negative index needs no test of its own: cast to size_t, -1 becomes the largest value, fails
// the comparison with the list's size and gives an empty caption.
std::string itemCaption(const LevelDescription& level, const LevelItem& item) {
  const auto i = static_cast<std::size_t>(item.index);
  switch (item.kind) {
    case ItemKind::Feature:
      return i < level.features.size() ? featureCaption(level.features[i].type) : "";
    case ItemKind::Obstacle:
      return i < level.obstacles.size() ? obstacleCaption(level.obstacles[i].type) : "";
    case ItemKind::Arena:
      if (i >= level.arena.size()) return "";
      return level.arena[i].type == ArenaItemType::Coins && level.arena[i].shape == "arc"
                 ? "金币弧"
                 : arenaItemCaption(level.arena[i].type);
    case ItemKind::Decoration:
      return "装饰";
    case ItemKind::Flag:
      return "终点旗";
    case ItemKind::Start:
      return "起点";
    case ItemKind::Level:
      return "整条路";
  }
  return "";
}

}  // namespace editor
