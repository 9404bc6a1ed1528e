#include "platform/core/log.hpp"

#include <cstdio>

namespace engine {

namespace {
bool g_stderr = true;
int g_nextId = 1;
}  // namespace

std::vector<Log::Entry>& Log::sinks() {
  static std::vector<Entry> all;
  return all;
}

void Log::line(std::string_view text) {
  if (g_stderr) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  // A sink may add or remove sinks while it runs; iterate over a copy.
  auto copy = sinks();
  for (auto& entry : copy) entry.sink(text);
}

int Log::addSink(Sink sink) {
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

}  // namespace engine
