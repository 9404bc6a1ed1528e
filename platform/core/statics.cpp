#include "platform/core/statics.hpp"

namespace engine {

std::map<std::string, Statics::Reader>& Statics::all() {
  static std::map<std::string, Reader> readers;
  return readers;
}

void Statics::add(const std::string& name, Reader reader) {
  all()[name] = std::move(reader);
}

std::optional<nlohmann::json> Statics::read(const std::string& name) {
  auto it = all().find(name);
  if (it == all().end()) return std::nullopt;
  return it->second();
}

}  // namespace engine
