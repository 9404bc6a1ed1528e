#pragma once
// The automation driver's output: one JSON object a line, flushed at once, in the order things
// happen (host messages, log lines, scene loads, sounds, on-screen notices, answers). A log line says
// its level: {"event":"log","text":"OnLevelWasLoaded: lv3","level":"debug"}, or "warning"; a notice
// the engine puts on screen says its words: {"event":"notice","text":"..."}.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class EventStream {
 public:
  explicit EventStream(std::ostream& out) : out_(out) {}
  // {"event": name, field: value, ...} with the fields in the order given.
  void event(std::string_view name, std::initializer_list<std::pair<const char*, nlohmann::json>> fields = {}) {
    nlohmann::ordered_json line;
    line["event"] = name;
    for (auto& [key, value] : fields) line[key] = value;
    // Text that is not valid UTF-8 (a bad store value, say) is replaced, never a crash.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
  }

 private:
  std::ostream& out_;
};

}  // namespace engine
