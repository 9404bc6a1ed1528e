#pragma once
// The mode of play, held by the panel set and chosen in the main menu.
#include "platform/content/field_codec.hpp"

enum class GameMode { None = 0, Survival = 1, Bonus = 2, Killer = 3 };

template <>
struct engine::EnumNames<GameMode> {
  static constexpr std::pair<GameMode, const char*> values[] = {{GameMode::None, "None"},
                                                                {GameMode::Survival, "Suvival"},
                                                                {GameMode::Bonus, "Bonus"},
                                                                {GameMode::Killer, "Killer"}};
};
