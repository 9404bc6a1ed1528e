#pragma once
// The log: plain text lines in two kinds. Every line goes to each registered sink (the log file in
// the data folder, the automation driver's event stream); standard error shows the warnings, and the
// debug lines too only when verbose, so that a terminal holds progress, results and real problems.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  enum class Level { Debug, Warning };
  using Sink = std::function<void(std::string_view line)>;
  using LevelSink = std::function<void(Level level, std::string_view line)>;

  // A warning: something went wrong or is missing (bad content, no audio output, a failed write).
  static void line(std::string_view text);
  // The game's debug log ("OnLevelWasLoaded: menu", "游戏胜利"): kept, but not shown on the terminal
  // unless verbose.
  static void debug(std::string_view text);

  // Adds a sink of every line; the returned id removes it again.
  static int addSink(Sink sink);
  static int addSink(LevelSink sink);
  static void removeSink(int id);
  // Standard error is a sink from the start; headless tools may silence it.
  static void setStderrEnabled(bool enabled);
  // Whether standard error shows the debug lines as well.
  static void setVerbose(bool verbose);
  static bool verbose();

  static const char* levelName(Level level) { return level == Level::Debug ? "debug" : "warning"; }

 private:
  struct Entry {
    int id;
    LevelSink sink;
  };
  static void write(Level level, std::string_view text);
  static std::vector<Entry>& sinks();
};

}  // namespace engine
