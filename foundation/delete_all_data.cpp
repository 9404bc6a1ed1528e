/*
 * Clears the preferences through PlayerPrefs, so without a store it does nothing.
 */
#include "foundation/delete_all_data.hpp"

#include "foundation/player_prefs.hpp"

void DeleteAllData::awake() {
  if (isDeleteData) PlayerPrefs::DeleteAll();
}
