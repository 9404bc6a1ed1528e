/*
 * Writes each map's best result onto its button once, when the component starts. The map key comes
 * from the button itself, the text from RunRecords under that key, and an empty text keeps the
 * label hidden.
 */
#include "menus/map_record_labels.hpp"

#include <string>

#include "foundation/run_records.hpp"
#include "menus/level_unlock_button.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace {
constexpr const char* kLabel = "lbBest";

// An unlock button with mapNumber 3 gives "map3"; without that component, the object name
// "btnLevel1" gives "map1". Other names, and a bare "btnLevel", give an empty string, which start
// skips.
std::string mapOf(engine::GameObject& button) {
  if (auto* unlock = button.getComponent<LevelUnlockButton>()) return "map" + std::to_string(unlock->mapNumber);
  const std::string& name = button.name();
  const std::string prefix = "btnLevel";
  if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
    return "map" + name.substr(prefix.size());
  return "";
}
}  // namespace

void MapRecordLabels::start() {
  engine::GameObject* grid = maps.get();
  if (!grid) return;
  for (const auto& child : grid->children()) {
    const std::string map = mapOf(*child);
    if (map.empty()) continue;
    engine::GameObject* label = child->find(kLabel);
    if (!label) {
      // Only a label made here gets this placement and style; one already in the scene keeps its
      // own.
      label = &engine().createObject(kLabel, child.get());
      label->addComponent<engine::RectTransform>().place({0.5f, 0}, {0, 26}, {168, 34});
      auto& text = label->addComponent<engine::Text>();
      text.fontSize = 22;
      text.bold = true;
      text.color = engine::Color::white();
    }
    const std::string best = RunRecords::bestText(map);
    if (auto* text = label->getComponent<engine::Text>()) text->text = best;
    label->setActive(!best.empty());
    // The first map's "free" tag sits where the record goes; once it is won, the record says more.
    if (engine::GameObject* tag = child->find("FreeTag"); tag && !best.empty()) tag->setActive(false);
  }
}

void MapRecordLabels::bind(engine::TypeBuilder<MapRecordLabels>& type) {
  type.name("MapRecordLabels").field("maps", &MapRecordLabels::maps);
}
