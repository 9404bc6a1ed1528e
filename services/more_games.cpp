/*
 * Publishes the promoted-games catalogue and its process-wide values under the names content uses,
 * with the items shown as JSON that content cannot set.
 */
#include "services/more_games.hpp"

#include "foundation/kept_instance.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/statics.hpp"
#include "services/read_only_field.hpp"

using nlohmann::json;

void MoreGames::bind(engine::TypeBuilder<MoreGames>& type) {
  type.name("MoreGameController")
      .property<ReadOnly<json>>(
          "items",
          [](const MoreGames& m) {
            // Made an array explicitly, because a default json value is null and an empty
            // catalogue should still print as a list.
            json items = json::array();
            for (auto& i : m.items())
              items.push_back({{"GameID", i.GameID}, {"GameName", i.GameName}, {"IconUrl", i.IconUrl}});
            return ReadOnly<json>{items};
          },
          notSettable<MoreGames, json>());
  engine::Statics::add("MoreGameController.Instance", [] { return keptInstancePath(instance()); });
  engine::Statics::add("MoreGameController.ItemRemoteKey", [] { return json(kRemoteKey); });
  engine::Statics::add("MoreGameController.OnMoreGameItemLoaded", [] { return json(itemsLoaded.listenerCount()); });
}
