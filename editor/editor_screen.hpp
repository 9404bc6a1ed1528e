#pragma once
// The level editor's screen (scene "editor"): the level being edited drawn as the game draws it and
// built again as it changes, with its features' boundaries, handles to drag (a feature's end, its
// height, the flag, the start, a thing's place), a small panel of the selected item's fields, the
// problems the generator finds marked on their items, and the tools along the edges: undo and redo,
// the road's features and the things of the level's mode to add, a freehand pen, grid and snapping,
// zoom, saving and test drives. Dragging the road pans it; two fingers pinch it.
#include <string>
#include <vector>

#include "editor/level_item.hpp"
#include "levelgen/terrain.hpp"
#include "platform/core/component.hpp"
#include "platform/core/input.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/drawable.hpp"

namespace engine {
class FocusGroup;
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace editor {

class Workshop;

class EditorScreen : public engine::Component {
 public:
  static void bind(engine::TypeBuilder<EditorScreen>& type);

  // Built as the scene loads, so its tools are there from its first frame, like a screen of content.
  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

  // The tools, each also a button of the screen.
  void btnBack();
  void btnSave();
  void btnUndo();
  void btnRedo();
  void btnGrid();
  void btnSnap();
  void btnPen();
  void btnTestDrive();
  void btnAutopilot();
  void btnVehicle();
  void btnZoomIn();
  void btnZoomOut();
  void btnDelete();
  void btnMoveEarlier();
  void btnMoveLater();
  // Starts typing the level's name, or ends it keeping what was typed.
  void btnRename();

  enum class HandleKind { FeatureEnd, FeatureHeight, Flag, Start, Thing };
  struct Handle {
    HandleKind kind;
    LevelItem item;
    engine::Vec2 world;
  };
  const std::vector<Handle>& handles() const { return handles_; }
  // World and window pixels as the screen maps them now.
  engine::WorldView view() const;
  bool penOn() const { return pen_; }
  // The objects of the road drawn now (rebuilt whenever the level changes).
  std::size_t previewBuilds() const { return builds_; }

  // Draws the editor's marks over the road (the overlay object calls it).
  void drawMarks(engine::Renderer& renderer, const engine::WorldView& view) const;

 private:
  Workshop* workshop() const;
  void buildUi();
  void refresh();  // after any change: road, handles, panel, labels
  void rebuildPreview();
  void placeCamera();
  void rebuildPanel();
  void refreshLabels();
  void addFeature(int type);
  void addThing(int kind);
  void select(const LevelItem& item);
  void onPointer(const engine::PointerEvent& event);
  void onWheel(const engine::WheelEvent& event);
  // Control+Z undoes, Control+Y or Control+Shift+Z redoes, Control+S saves, Delete deletes the
  // selected item, + and - zoom.
  void onKeys();
  // While the name is typed: letters, Delete (Backspace) takes the last back, Enter keeps the name,
  // Escape drops it.
  void onNameKeys();
  void endRename(bool keep);
  void dragHandle(const Handle& handle, engine::Vec2 world);
  LevelItem itemAt(engine::Vec2 world) const;
  bool overUi(engine::Vec2 pixel) const;

  std::vector<engine::ObjectRef> preview_;
  engine::ObjectRef camera_;
  engine::ObjectRef ui_, panel_;
  engine::Ref<engine::Text> title_, problem_, trial_, status_;
  engine::ObjectRef undoButton_, redoButton_, saveButton_, gridButton_, snapButton_, penButton_, vehicleButton_;
  std::string builtText_;
  std::size_t builds_ = 0;
  levelgen::Terrain terrain_;
  std::vector<Handle> handles_;
  std::vector<Problem> problems_;
  LevelItem panelFor_{ItemKind::Level, -2};

  // The gesture under way.
  enum class Gesture { None, Pan, Handle, Pen, Pinch };
  Gesture gesture_ = Gesture::None;
  std::int64_t pointer_ = -1;
  engine::Vec2 last_;
  Handle dragged_{};
  std::vector<levelgen::Point> stroke_;
  std::vector<std::pair<std::int64_t, engine::Vec2>> down_;  // pointers held over the road
  float pinchDistance_ = 0;
  bool pen_ = false;
  bool backArmed_ = false;  // back was pressed once with changes not saved
  bool renaming_ = false;
  std::string typedName_;
  engine::ObjectRef renameButton_;
  engine::Ref<engine::FocusGroup> focus_;
};

}  // namespace editor
