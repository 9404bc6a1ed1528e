#pragma once
// The game's view of the preference store: read at the moment of use, written back at once. An
// absent key reads as its default. With no store (a component tested alone) reads give the default
// and writes are dropped. While the player's own level is played, the game's fixed keys are a copy
// that the level leaves behind (see OwnLevelPlay): such a level pays no coins and counts no score.
#include <string>
#include <string_view>

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float fallback = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteAll();
  // Adds to the stored integer (coins, scores) and returns the new value.
  static int AddInt(std::string_view key, int amount);
};
