#include "platform/core/log.hpp"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
bool g_stderr = true;
// Read by library error handlers that may run on another thread (an audio thread).
std::atomic<bool> g_verbose = false;
int g_nextId = 1;
}  // namespace

std::vector<Log::Entry>& Log::sinks() {
  static std::vector<Entry> all;
  return all;
}

void Log::write(Level level, std::string_view text) {
  if (g_stderr && (level == Level::Warning || g_verbose)) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  // A sink may add or remove sinks while it runs; iterate over a copy.
  auto copy = sinks();
  for (auto& entry : copy) entry.sink(level, text);
}

void Log::line(std::string_view text) {
  write(Level::Warning, text);
}

void Log::debug(std::string_view text) {
  write(Level::Debug, text);
}

int Log::addSink(Sink sink) {
  return addSink(LevelSink([sink = std::move(sink)](Level, std::string_view text) { sink(text); }));
}

int Log::addSink(LevelSink sink) {
  int id = g_nextId++;
  sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::removeSink(int id) {
  auto& all = sinks();
  std::erase_if(all, [id](const Entry& e) { return e.id == id; });
}

void Log::setStderrEnabled(bool enabled) {
  g_stderr = enabled;
}

void Log::setVerbose(bool verbose) {
  g_verbose = verbose;
}

bool Log::verbose() {
  return g_verbose;
}

}  // namespace engine
