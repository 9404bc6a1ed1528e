#pragma once
// One thing of a level being edited, as the editor selects it and as its problems name it: a feature
// of the road, an obstacle, a piece of scenery, an arena item, the flag, the start, or the level as a
// whole (its length, its title).
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class ItemKind { Level, Feature, Obstacle, Decoration, Arena, Flag, Start };

struct LevelItem {
  ItemKind kind = ItemKind::Level;
  int index = -1;  // in its list; -1 for the flag, the start and the level
  bool operator==(const LevelItem&) const = default;
};

// A rule the level breaks, on the item it is about.
struct Problem {
  LevelItem item;
  std::string message;
};

// The item a generator's message is about: the first "features[3]", "obstacles[0]", "decorations[2]",
// "arena[1]", "\"flag\"" or "\"start\"" it names; anything else is about the level.
LevelItem itemOfMessage(std::string_view message);

// The problems of one generator failure, one a line, each on its item.
std::vector<Problem> problemsOf(const std::string& failure);

}  // namespace editor
