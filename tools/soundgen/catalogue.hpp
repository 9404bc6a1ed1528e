#pragma once
// Every clip the game plays, by the name content refers to it with (file = name + ".wav").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/clip.hpp"

namespace soundgen {

struct ClipRecipe {
  std::string name;
  int sampleRate;
  bool loop;
  double targetPeak;  // loudness relative to full scale, < 1
  Buffer (*render)(int sampleRate);
};

const std::vector<ClipRecipe>& catalogue();

// The clip of that name, or nothing when no recipe has that name.
std::optional<Clip> synthesise(std::string_view name);
Clip synthesise(const ClipRecipe& recipe);

}  // namespace soundgen
