/*
 * Holds the table that ties each clip name to its sample rate, loop flag, target peak and render
 * function, and turns an entry into a finished clip. A lookup by name walks the table, and the
 * matching recipe is rendered to floating point and then quantised to 16 bits.
 */
#include "tools/soundgen/catalogue.hpp"

#include "tools/soundgen/recipes.hpp"

namespace soundgen {

namespace {

// ClipRecipe stores a plain function pointer that takes just a sample rate, so the index is fixed
// at compile time and each scream becomes a function of its own.
template <int Index>
Buffer scream(int sampleRate) {
  return renderScream(Index, sampleRate);
}

}  // namespace

const std::vector<ClipRecipe>& catalogue() {
  // Built on the first call and kept until the program ends, so references to its recipes stay
  // valid.
  static const std::vector<ClipRecipe> recipes = {
      {"engine", 44100, true, 0.7, renderEngine}, {"stone", 44100, false, 0.85, renderStone},
      {"box", 44100, false, 0.85, renderBox},     {"carhit", 44100, false, 0.85, renderCarHit},
      {"bulk", 44100, false, 0.9, renderBulk},    {"container", 44100, false, 0.85, renderContainer},
      {"win", 44100, false, 0.8, renderWin},      {"button", 44100, false, 0.6, renderButton},
      {"scream0", 44100, false, 0.8, scream<0>},  {"scream1", 44100, false, 0.8, scream<1>},
      {"scream2", 44100, false, 0.8, scream<2>},  {"scream3", 44100, false, 0.8, scream<3>},
      {"scream4", 44100, false, 0.8, scream<4>},  {"scream5", 44100, false, 0.8, scream<5>},
      {"scream6", 44100, false, 0.8, scream<6>},  {"scream7", 44100, false, 0.8, scream<7>},
      {"scream8", 44100, false, 0.8, scream<8>},  {"deathcry", 44100, false, 0.85, renderDeathCry},
      {"shot", 44100, false, 0.9, renderShot},    {"explosion", 44100, false, 0.92, renderExplosion},
      {"coin", 44100, false, 0.65, renderCoin},   {"drivercry", 44100, false, 0.85, renderDriverCry},
      {"music", 22050, true, 0.7, renderMusic},
  };
  static_assert(kScreamCount == 9, "one recipe line per scream");
  return recipes;
}

// The rate used for rendering is also stored in the clip; a mismatch would change its pitch and
// length.
Clip synthesise(const ClipRecipe& recipe) {
  return quantise(recipe.name, recipe.render(recipe.sampleRate), recipe.sampleRate, recipe.loop, recipe.targetPeak);
}

std::optional<Clip> synthesise(std::string_view name) {
  for (const ClipRecipe& r : catalogue())
    if (r.name == name) return synthesise(r);
  return std::nullopt;
}

}  // namespace soundgen
