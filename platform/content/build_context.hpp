#pragma once
// State of one content file while its objects are built: the objects made so far, references
// waiting to be linked once every object exists, and where in the file the reader is.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace engine {

class Engine;
class GameObject;
class ContentLibrary;

class BuildContext {
 public:
  BuildContext(Engine& engine, const ContentLibrary& library, std::string file)
      : engine_(engine), library_(library), file_(std::move(file)) {}

  Engine& engine() const { return engine_; }
  const ContentLibrary& library() const { return library_; }
  const std::string& file() const { return file_; }

  // Where the reader is, e.g. `object "Canvas/Panel" component Button field "onClick"`.
  const std::string& place() const { return place_; }
  void setPlace(std::string place) { place_ = std::move(place); }

  // The file's top objects; a reference path starts with one of their names.
  void addRoot(GameObject* root) { roots_.push_back(root); }
  GameObject* resolve(std::string_view path) const;

  // Runs after every object of the file exists; an error is reported at the place it was asked from.
  void defer(std::function<Result<void>()> link) { links_.push_back({place_, std::move(link)}); }
  std::size_t pendingLinks() const { return links_.size(); }
  // Links every deferred reference, collecting the errors.
  void link(std::vector<std::string>& errors);

  // "file: place: message".
  std::string error(std::string_view message) const;

  int depth = 0;  // template instances nested inside this file

 private:
  struct Link {
    std::string place;
    std::function<Result<void>()> fn;
  };
  Engine& engine_;
  const ContentLibrary& library_;
  std::string file_;
  std::string place_;
  std::vector<GameObject*> roots_;
  std::vector<Link> links_;
};

}  // namespace engine
