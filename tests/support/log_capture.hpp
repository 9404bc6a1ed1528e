#pragma once
// Collects the debug log's lines for the life of a test scope, with standard error kept quiet.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.hpp"

class LogCapture {
 public:
  LogCapture() {
    engine::Log::setStderrEnabled(false);
    id_ = engine::Log::addSink([this](std::string_view text) { lines.emplace_back(text); });
  }
  ~LogCapture() {
    engine::Log::removeSink(id_);
    engine::Log::setStderrEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // How many lines hold the fragment, and whether any does.
  int count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(fragment) != std::string::npos;
    return n;
  }
  bool contains(std::string_view fragment) const { return count(fragment) > 0; }

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};
