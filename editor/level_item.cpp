/*
 * Turns the generator's error text into problems tied to level items. problemsOf cuts the text
 * into lines, and itemOfMessage finds the item each line names first, using indexAt to read list
 * indices.
 */
#include "editor/level_item.hpp"

#include <cctype>

namespace editor {

namespace {

// The index after "key[" at `at`, or -1.
int indexAt(std::string_view text, std::size_t at) {
  int n = 0;
  std::size_t digits = 0;
  // Six digits at most keep `n` within an int; a seventh is not the `]` expected next, so the
  // result is -1.
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 6) {
    n = n * 10 + (text[at++] - '0');
    ++digits;
  }
  if (digits == 0 || at >= text.size() || text[at] != ']') return -1;
  return n;
}

}  // namespace

LevelItem itemOfMessage(std::string_view message) {
  struct Key {
    std::string_view text;
    ItemKind kind;
  };
  static constexpr Key kLists[] = {{"features[", ItemKind::Feature},
                                   {"obstacles[", ItemKind::Obstacle},
                                   {"decorations[", ItemKind::Decoration},
                                   {"arena[", ItemKind::Arena}};
  static constexpr Key kSingles[] = {{"\"flag\"", ItemKind::Flag}, {"\"start\"", ItemKind::Start}};
  LevelItem best;
  std::size_t bestAt = std::string_view::npos;
  for (const Key& k : kLists)
    for (std::size_t at = message.find(k.text); at != std::string_view::npos; at = message.find(k.text, at + 1)) {
      const int index = indexAt(message, at + k.text.size());
      if (index < 0) continue;
      // The earliest mention wins, whatever the order of the tables: "obstacles[0] overlaps
      // features[3]" is about obstacle 0.
      if (at < bestAt) {
        bestAt = at;
        best = {k.kind, index};
      }
      break;
    }
  for (const Key& k : kSingles)
    if (const std::size_t at = message.find(k.text); at != std::string_view::npos && at < bestAt) {
      bestAt = at;
      best = {k.kind, -1};
    }
  return best;
}

std::vector<Problem> problemsOf(const std::string& failure) {
  std::vector<Problem> out;
  std::size_t at = 0;
  // `<=` lets `at` reach the end after a final newline; the empty rest is skipped, as blank lines
  // are.
  while (at <= failure.size()) {
    const std::size_t end = failure.find('\n', at);
    const std::string line = failure.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!line.empty()) out.push_back({itemOfMessage(line), line});
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

}  // namespace editor
