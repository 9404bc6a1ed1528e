#pragma once
// Named process-wide values that tools can read (the automation driver's `print static`). Game code
// registers its static fields here under "Class.field".
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Statics {
 public:
  using Reader = std::function<nlohmann::json()>;
  // Sets the value back from what the reader gave; false when the value does not fit.
  using Writer = std::function<bool(const nlohmann::json&)>;
  static void add(const std::string& name, Reader reader, Writer writer = {});
  static std::optional<nlohmann::json> read(const std::string& name);
  // False when there is no such static, it cannot be written or the value does not fit.
  static bool write(const std::string& name, const nlohmann::json& value);
  static std::map<std::string, Reader>& all();
  static bool writable(const std::string& name);
};

}  // namespace engine
