#include "platform/ui/focus_group.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"

namespace engine {

namespace {
// Enabled groups of every engine alive on this thread: the focus finds them without a scene walk.
std::vector<FocusGroup*>& groups() {
  static std::vector<FocusGroup*> list;
  return list;
}
void forget(FocusGroup* g) {
  auto& list = groups();
  list.erase(std::remove(list.begin(), list.end(), g), list.end());
}
}  // namespace

FocusGroup::~FocusGroup() {
  forget(this);
}

void FocusGroup::onEnable() {
  groups().push_back(this);
}

void FocusGroup::onDisable() {
  forget(this);
}

std::vector<FocusGroup*> FocusGroup::enabledGroups(const Engine& engine) {
  std::vector<FocusGroup*> out;
  for (FocusGroup* g : groups())
    if (&g->engine() == &engine && !g->destroyed()) out.push_back(g);
  return out;
}

}  // namespace engine
