/*
 * An entry exists only while its count is above zero, so finding the tag's key is enough to answer
 * anyCarries without reading the count.
 */
#include "platform/core/tag_census.hpp"

namespace engine {

void TagCensus::add(std::string_view tag) {
  auto it = counts_.find(tag);
  if (it == counts_.end()) it = counts_.emplace(std::string(tag), 0).first;
  ++it->second;
}

void TagCensus::remove(std::string_view tag) {
  if (auto it = counts_.find(tag); it != counts_.end() && --it->second <= 0) counts_.erase(it);
}

bool TagCensus::anyCarries(std::string_view tag) const {
  return counts_.find(tag) != counts_.end();
}

}  // namespace engine
