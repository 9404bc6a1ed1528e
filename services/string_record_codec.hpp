#pragma once
// Content reading for small records whose members are all strings, written as a JSON object
// {"member": "text", ...}: an unknown member or one that is not a string is an error naming it,
// and members left out keep their defaults.
#include <string>
#include <utility>
#include <vector>

#include "platform/content/field_codec.hpp"

using StringMembers = std::vector<std::pair<const char*, std::string*>>;

engine::Result<void> readStringRecord(const nlohmann::json& j, const char* recordName, const StringMembers& members);
nlohmann::json writeStringRecord(const std::vector<std::pair<const char*, const std::string*>>& members);
