#pragma once
// The list of the player's own levels (scene "mylevels"): a row for each with its name, mode, length
// and the player's best, and buttons to play it, edit it, share it (its code goes to the clipboard and
// is shown) and delete it; above them, new levels of each mode, a code pasted from a friend, and the
// shipped levels to open as examples (read-only, to be saved as a copy).
#include <string>

#include "levelgen/level_description.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace editor {

class MyLevelsScreen : public engine::Component {
 public:
  static void bind(engine::TypeBuilder<MyLevelsScreen>& type);

  // Built as the scene loads, so its buttons are there from its first frame, like a screen of content.
  void awake() override;

  void btnBack();
  void btnNewSurvival();
  void btnNewKiller();
  void btnNewBonus();
  void btnImport();
  // The shipped levels of a mode, to pick one to open as an example.
  void btnExampleSurvival();
  void btnExampleKiller();
  void btnExampleBonus();

  void play(const std::string& scene);
  void edit(const std::string& scene);
  void share(const std::string& scene);
  void remove(const std::string& scene);

 private:
  void buildRows();
  void openExample(const std::string& scene);
  void showExamples(levelgen::LevelMode mode);
  void closeExamples();
  void say(const std::string& text);

  engine::ObjectRef rows_, examples_;
  engine::Ref<engine::Text> message_;
  std::string armedDelete_;  // the level the delete button was pressed for once
};

}  // namespace editor
