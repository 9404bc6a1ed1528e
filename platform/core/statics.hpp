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
  static void add(const std::string& name, Reader reader);
  static std::optional<nlohmann::json> read(const std::string& name);
  static std::map<std::string, Reader>& all();
};

}  // namespace engine
