#pragma once
// How many objects of one engine carry each tag, counted from the moment an object is made until it
// is freed (live or still being built, active or not). A search by a tag that no object carries (the
// autopilot looks for bombs every frame, and most levels have none) answers at once instead of
// walking the whole scene; a tag that some object carries is still searched for by the walk.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class TagCensus {
 public:
  void add(std::string_view tag);
  void remove(std::string_view tag);
  bool anyCarries(std::string_view tag) const;

 private:
  std::map<std::string, int, std::less<>> counts_;
};

}  // namespace engine
