/*
 * Clears the preference store on awake if the flag that scene files call isDeleteData is set.
 */
#include "foundation/delete_all_data.hpp"

#include "foundation/player_prefs.hpp"
#include "platform/content/component_registry.hpp"

void DeleteAllData::awake() {
  if (wipeOnStart) PlayerPrefs::DeleteAll();
}

void DeleteAllData::bind(engine::TypeBuilder<DeleteAllData>& type) {
  type.name("DeleteAllData").field("isDeleteData", &DeleteAllData::wipeOnStart);
}
