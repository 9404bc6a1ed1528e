#pragma once
// The debug log: plain text lines. Every line goes to each registered sink (standard error, the log
// file in the data folder, the automation driver's event stream).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // Writes one line to every sink.
  static void line(std::string_view text);

  // Adds a sink; the returned id removes it again.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Standard error is a sink from the start; headless tools may silence it.
  static void setStderrEnabled(bool enabled);

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  static std::vector<Entry>& sinks();
};

}  // namespace engine
