#pragma once
// The game's content folder: scenes (scenes/NAME.json), templates (resources/PATH.json) and sounds
// (sounds/NAME.wav). Builds objects from them through the component registry, and checks them all.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/build_context.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/scene_source.hpp"

namespace engine {

// True for a scene name or resource path that stays inside its folder: non-empty segments separated
// by '/', none of them "." or "..", no backslash, colon or control character.
bool isSafeContentName(std::string_view name);

class ContentLibrary : public SceneSource {
 public:
  explicit ContentLibrary(std::filesystem::path root, const ComponentRegistry& registry = ComponentRegistry::global());

  const std::filesystem::path& root() const { return root_; }

  Result<std::vector<std::shared_ptr<GameObject>>> buildScene(Engine& engine, const std::string& name) override;
  Result<std::shared_ptr<GameObject>> buildTemplate(Engine& engine, const std::string& path) override;
  bool sceneExists(const std::string& name) const override;
  // A scene made while the game runs (a level built in the game), loaded by name like the files
  // and before a file of the same name; kept until dropped. Not among sceneNames() or checkAll().
  void putScene(const std::string& name, nlohmann::json scene);
  void dropScene(const std::string& name);
  // Builds a list of root objects described in memory as a scene's are (linked, not yet live);
  // `where` names them in errors.
  Result<std::vector<std::shared_ptr<GameObject>>> buildObjects(Engine& engine, const nlohmann::json& objects,
                                                                const std::string& where);
  bool templateExists(const std::string& path) const;
  bool soundExists(const std::string& name) const;
  std::filesystem::path soundFile(const std::string& name) const;

  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templatePaths() const;

  // Builds every scene and template (nothing is made live) and returns every error found.
  std::vector<std::string> checkAll(Engine& engine);

  // Builds one object description (and its subtree) inside a file being built. Used for template
  // instances placed in a scene.
  Result<std::shared_ptr<GameObject>> buildObject(const nlohmann::json& desc, BuildContext& ctx, GameObject* parent,
                                                  const std::string& pointer, std::vector<std::string>& errors);

  // Drops cached files (content changed on disk).
  void clearCache() { cache_.clear(); }

 private:
  Result<const nlohmann::json*> readFile(const std::filesystem::path& relative);
  Result<std::vector<std::shared_ptr<GameObject>>> buildRoots(const nlohmann::json& objects, BuildContext& ctx);
  Result<std::shared_ptr<GameObject>> buildTemplateInto(const std::string& path, BuildContext& outer);
  void buildComponents(const nlohmann::json& list, GameObject& object, BuildContext& ctx, const std::string& pointer,
                       std::vector<std::string>& errors);

  void beginBuild();
  Result<void> endBuild(const std::string& file, std::vector<std::string>& errors);

  std::filesystem::path root_;
  const ComponentRegistry& registry_;
  std::map<std::string, nlohmann::json> cache_;
  std::map<std::string, nlohmann::json> madeScenes_;
  // The build under way: how deep it nests, how much it has made, which templates are open (to find
  // a template that copies itself) and, once a limit is hit, the one error that stopped it.
  int buildsOpen_ = 0;
  int nesting_ = 0;
  std::size_t objectsBuilt_ = 0;
  std::vector<std::string> templateStack_;
  std::optional<std::string> abort_;
};

}  // namespace engine
