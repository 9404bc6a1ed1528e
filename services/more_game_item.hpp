#pragma once
// The more-games catalogue's records: one promoted game, and the list a catalogue source delivers.
#include <string>
#include <vector>

struct MoreGameItem {
  std::string GameID;
  std::string GameName;
  std::string IconUrl;
  bool operator==(const MoreGameItem&) const = default;
};

struct MoreGameCatalogue {
  std::vector<MoreGameItem> items;
};
