/*
 * Reads and writes string-only records through a table of member names and pointers, so a read
 * fills the caller's own strings in place.
 */
#include "services/string_record_codec.hpp"

engine::Result<void> readStringRecord(const nlohmann::json& j, const char* recordName, const StringMembers& members) {
  if (!j.is_object()) return engine::fail(std::string(recordName) + " must be an object, got " + engine::describe(j));
  // Members are stored as they are met, so an error at a later key leaves the earlier ones already
  // overwritten; a caller that needs all or nothing must read into a copy.
  for (auto& [key, value] : j.items()) {
    std::string* target = nullptr;
    for (auto& [name, member] : members)
      if (key == name) target = member;
    if (!target) {
      std::string known;
      for (auto& [name, member] : members) known += (known.empty() ? "\"" : ", \"") + std::string(name) + "\"";
      return engine::fail("unknown member \"" + key + "\" in " + recordName + " (expected " + known + ")");
    }
    if (!value.is_string())
      return engine::fail("the member \"" + key + "\" of " + recordName + " must be a string, got " +
                          engine::describe(value));
    *target = value.get<std::string>();
  }
  return {};
}

nlohmann::json writeStringRecord(const std::vector<std::pair<const char*, const std::string*>>& members) {
  nlohmann::json out = nlohmann::json::object();
  for (auto& [name, member] : members) out[name] = *member;
  return out;
}
