#pragma once
// Shared by the effect tests: a scratch content folder, a registry with the effect components,
// frame stepping and a log catcher.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/component_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/fx/register.hpp"

namespace fx_test {

inline constexpr double kFrame = 1.0 / 60;

inline void frames(engine::Engine& e, int count, double seconds = kFrame) {
  for (int i = 0; i < count; ++i) e.step(seconds);
}

inline engine::ComponentRegistry& fxRegistry() {
  static engine::ComponentRegistry registry = [] {
    engine::ComponentRegistry r;
    engine::registerFxComponents(r);
    return r;
  }();
  return registry;
}

// A content folder of its own, removed afterwards.
class TempContent {
 public:
  TempContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stickdrive-fx-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
    std::filesystem::create_directories(root_ / "resources");
    std::filesystem::create_directories(root_ / "scenes");
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // Writes resources/PATH.json.
  void write(const std::string& templatePath, const std::string& text) const {
    const auto file = root_ / "resources" / (templatePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Collects the log lines written while it lives.
class LogCatcher {
 public:
  LogCatcher() {
    engine::Log::setStderrEnabled(false);
    id_ = engine::Log::addSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCatcher() {
    engine::Log::removeSink(id_);
    engine::Log::setStderrEnabled(true);
  }
  bool contains(std::string_view part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

}  // namespace fx_test
