/*
 * Readers and writers sit in two separate tables under the same name, so a static can be readable
 * without being writable.
 */
#include "platform/core/statics.hpp"

namespace engine {

namespace {
std::map<std::string, Statics::Writer>& writers() {
  static std::map<std::string, Statics::Writer> all;
  return all;
}
}  // namespace

std::map<std::string, Statics::Reader>& Statics::all() {
  // Built on first use, so a static initialiser elsewhere can register before this file's own
  // globals would exist.
  static std::map<std::string, Reader> readers;
  return readers;
}

void Statics::add(const std::string& name, Reader reader, Writer writer) {
  // Registering a name again replaces its reader; leaving out the writer also drops an earlier
  // one, making the name read-only.
  all()[name] = std::move(reader);
  if (writer)
    writers()[name] = std::move(writer);
  else
    writers().erase(name);
}

std::optional<nlohmann::json> Statics::read(const std::string& name) {
  auto it = all().find(name);
  if (it == all().end()) return std::nullopt;
  return it->second();
}

bool Statics::writable(const std::string& name) {
  return writers().count(name) != 0;
}

bool Statics::write(const std::string& name, const nlohmann::json& value) {
  auto it = writers().find(name);
  return it != writers().end() && it->second(value);
}

}  // namespace engine
