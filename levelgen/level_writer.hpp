#pragma once
// A level description written back as its file: the fields each feature, obstacle, decoration and
// arena item reads, in a fixed order, so that one level always gives the same text. Reading that text
// gives the same description again. The levels players make are kept and shared in this form.
#include <string>

#include "levelgen/level_description.hpp"
#include "levelgen/scene_json.hpp"

namespace levelgen {

Json describeLevel(const LevelDescription& level);
// The file's text (as the generator formats its scenes), ending with a newline.
std::string levelText(const LevelDescription& level);

}  // namespace levelgen
