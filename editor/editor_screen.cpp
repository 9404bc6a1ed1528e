/*
 * Turns pointer, wheel and key events into changes of the workshop's draft and view, then derives
 * what is on the screen from those two. The refresh step rebuilds terrain, problem list, preview
 * objects, handles, panel and labels from the draft; the tools call it after an edit, and
 * lateUpdate catches a draft that changed without it. The marks are drawn by a component on
 * another object, which calls back into the screen for those derived lists. A workshop with an
 * open draft has to exist before the tools are built, because their handlers rely on it. Draft,
 * view and selection are held by the workshop, not by the screen.
 */
#include "editor/editor_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/freehand_stroke.hpp"
#include "editor/item_fields.hpp"
#include "editor/ui_kit.hpp"
#include "editor/workshop.hpp"
#include "foundation/own_level_play.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/world_drawable_component.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/focus_group.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace editor {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using levelgen::FeatureType;
using levelgen::LevelDescription;

namespace {

// Measured in screen pixels, not metres, so a handle is as easy to take with 600 m in view as with
// 10 m.
constexpr float kHandlePixels = 22;  // how near a press must land to take a handle
constexpr double kSnapMetres = 0.5;
// The things the bottom row places, as addThing numbers them: obstacles, then arena items, then an
// arc of coins.
constexpr int kObstacleKinds = static_cast<int>(levelgen::ObstacleType::Bulk) + 1;
// Both counts rest on Bulk and Boxes having the highest value of their enums; a kind numbered
// after them would get no button.
constexpr int kArenaKinds = static_cast<int>(levelgen::ArenaItemType::Boxes) + 1;
// One past the last arena kind, so it matches no ArenaItemType and must be tested before any cast
// to that type.
constexpr int kCoinArc = kObstacleKinds + kArenaKinds;
constexpr double kFewestMetres = 10, kMostMetres = 600;  // how much road the screen shows across, zoomed
const Color kHandle = Color::rgb(0xffca28);
const Color kSelected = Color::rgb(0xffffff, 0.18f);
const Color kProblem = Color::rgb(0xe53935);

// The editor's marks, drawn over the road.
class EditorMarks : public engine::WorldDrawableComponent {
 public:
  // The marks sit on an object of their own, so the screen is looked up through a reference on
  // every draw, and nothing is drawn once it is gone.
  engine::Ref<EditorScreen> screen;
  void drawWorld(engine::Renderer& renderer, const engine::WorldView& view) override {
    if (auto* s = screen.get()) s->drawMarks(renderer, view);
  }
  int sortingOrder() const override { return 60; }
};

double snapped(double v, bool snap, double step = kSnapMetres) {
  return snap ? std::round(v / step) * step : std::round(v * 100) / 100;
}

// The field of a feature that its end handle drags: what makes it long.
void setSpan(levelgen::Feature& f, double span) {
  // A handle dragged behind the start of its feature gives a negative span. It is raised to 0.5
  // first, then each type applies its own narrower range.
  span = std::max(span, 0.5);
  switch (f.type) {
    case FeatureType::Flat:
      f.length = std::clamp(span, 1.0, 2000.0);
      break;
    case FeatureType::Hills:
      f.length = std::clamp(span, 4.0, 2000.0);
      break;
    case FeatureType::Climb:
      f.length = std::clamp(span, 2.0, 500.0);
      break;
    case FeatureType::Ramp:
      // A ramp is never made shorter than it is high: one 5 m high stops at 5 m. setHeight keeps
      // the same rule from the other side.
      f.length = std::clamp(span, std::max(1.0, f.height), 60.0);
      break;
    case FeatureType::Gap:
      f.width = std::clamp(span, 0.5, 40.0);
      break;
    case FeatureType::Bridge:
      f.width = std::clamp(span, 2.0, 60.0);
      break;
    case FeatureType::Hole:
      f.width = std::clamp(span, 1.0, 16.0);
      break;
    case FeatureType::Steps:
      // The dragged span is shared out over the steps, so 12 m over 4 steps gives a run of 3 m and
      // the count stays. The max keeps a count of zero from dividing.
      f.run = std::clamp(span / std::max(1, f.count), 0.6, 20.0);
      break;
    case FeatureType::Bumps:
      f.spacing = std::clamp(span / std::max(1, f.count), 0.8, 30.0);
      break;
    // refresh gives freehand stretches no end handle, so no drag reaches this case.
    case FeatureType::Freehand:
      break;
  }
}

// Has to name the same types that setHeight has a case for; a type listed only here would show a
// handle that moves nothing.
bool hasHeightHandle(FeatureType t) {
  return t == FeatureType::Hills || t == FeatureType::Climb || t == FeatureType::Ramp || t == FeatureType::Bumps;
}

void setHeight(levelgen::Feature& f, double height) {
  switch (f.type) {
    case FeatureType::Hills:
      f.height = std::clamp(height, 0.0, 8.0);
      break;
    // The bound is the length divided by 1.5707963, up or down: a 30 m climb may rise or fall
    // about 19.1 m.
    case FeatureType::Climb:
      // No steeper than a climb may be.
      f.height = std::clamp(height, -f.length / 1.5707963, f.length / 1.5707963);
      break;
    case FeatureType::Ramp:
      f.height = std::clamp(height, 0.2, std::min(12.0, f.length));
      // The drop follows the height, so dragging the handle replaces a drop that had been set to
      // something else.
      f.drop = f.height;
      break;
    case FeatureType::Bumps:
      f.height = std::clamp(height, 0.05, 2.0);
      break;
    default:
      break;
  }
}

// Where an arena item or obstacle stands.
double* thingAt(LevelDescription& l, const LevelItem& item) {
  // An index of -1 turns into a huge unsigned number here and fails the bounds checks, so the
  // flag, the start and an empty selection yield null. The pointer returned points into the vector
  // and holds only until that list changes.
  const auto i = static_cast<std::size_t>(item.index);
  if (item.kind == ItemKind::Obstacle && i < l.obstacles.size()) return &l.obstacles[i].at;
  if (item.kind == ItemKind::Arena && i < l.arena.size()) return &l.arena[i].at;
  return nullptr;
}

// Rounds to two decimals, and %g then drops the trailing zeros: 12.50 reads 12.5 and 3.00 reads 3.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::round(v * 100) / 100);
  return buf;
}

}  // namespace

void EditorScreen::bind(engine::TypeBuilder<EditorScreen>& type) {
  // Its tools are buttons it makes itself (their number follows the level), wired in code.
  type.name("EditorScreen");
}

// Null in a game without a workshop. The frame methods test for that; the button handlers need
// not, since awake builds no buttons until it has found one.
Workshop* EditorScreen::workshop() const {
  return Workshop::of(engine());
}

void EditorScreen::awake() {
  Workshop* w = workshop();
  if (!w) {
    engine::Log::line("editor: no workshop in this game; nothing to edit");
    return;
  }
  // A draft that is already open is kept. One must be open before buildUi, which reads its mode to
  // choose the buttons.
  if (!w->editing()) w->openNew(levelgen::LevelMode::Survival);
  // Nothing moves while a level is edited: the road's bodies wait for the test drive.
  engine().setTimeScale(0);
  GameObject& marks = engine().createObject("EditorMarks");
  marks.addComponent<EditorMarks>().screen = engine::Ref<EditorScreen>(this);
  // Parts first, contents second: refresh writes into the labels and buttons made here, and would
  // find empty references if it ran earlier.
  buildUi();
  refresh();
  // Said once a screen is up: a test drive comes back to the same level, view and selection.
  const EditorView& v = w->view();
  // snprintf cuts the line to fit, so a long name only shortens the log entry. Whatever is not a
  // feature is logged as an item, including the level itself, whose index is -1 after a delete.
  char where[160];
  std::snprintf(where, sizeof where, "editor: editing %s at %.1f m, %.0f m across, selected %s %d",
                w->draft().level().name.c_str(), v.centreX, v.metresAcross,
                v.selected.kind == ItemKind::Feature ? "feature" : "item", v.selected.index);
  engine::Log::line(where);
}

// The time scale belongs to the engine and outlives this object. Left at 0, it would hold the next
// scene still, whichever way the editor was left.
void EditorScreen::onDestroy() {
  engine().setTimeScale(1);
}

// ---------------------------------------------------------------- the screen's parts

void EditorScreen::buildUi() {
  // Runs once, from awake. The mode read here settles which buttons exist, and no later refresh
  // adds or removes any in these rows.
  GameObject& root = gameObject();
  ui_ = engine::ObjectRef(&root);
  Workshop& w = *workshop();
  auto& e = engine();
  using ui::button;
  // Across the top: leave, keep, undo, redo, and the drives.
  GameObject& top = ui::box(e, root, "Toolbar", {0.5f, 1}, {0, -40}, {1260, 70});
  // Half the row's width, so that it sits centred: the twelve buttons take 1100 and the eleven
  // gaps of 8 take 88, together 1188. A button added or widened has to shift this start.
  float x = -594;
  // Lays the buttons from left to right. Positions are centres, so the first, 90 wide, is placed
  // at -594 + 45 = -549 and the next begins at -594 + 90 + 8 = -496.
  auto tool = [&](const char* name, const char* caption, Color color, void (EditorScreen::*fn)(), float width = 100) {
    GameObject& b = button(e, top, name, caption, {0.5f, 0.5f}, {x + width / 2, 0}, {width, 56}, color,
                           [this, fn] { (this->*fn)(); });
    x += width + 8;
    return engine::ObjectRef(&b);
  };
  const engine::ObjectRef back = tool("btnBack", "返回", ui::kGrey, &EditorScreen::btnBack, 90);
  saveButton_ = tool("btnSave", w.readOnly() ? "另存副本" : "保存", ui::kGreen, &EditorScreen::btnSave, 120);
  undoButton_ = tool("btnUndo", "撤销", ui::kBlue, &EditorScreen::btnUndo, 90);
  redoButton_ = tool("btnRedo", "重做", ui::kBlue, &EditorScreen::btnRedo, 90);
  gridButton_ = tool("btnGrid", "网格", ui::kBlue, &EditorScreen::btnGrid, 90);
  snapButton_ = tool("btnSnap", "吸附", ui::kBlue, &EditorScreen::btnSnap, 90);
  penButton_ = tool("btnPen", "手绘", ui::kBlue, &EditorScreen::btnPen, 90);
  tool("btnZoomIn", "放大", ui::kBlue, &EditorScreen::btnZoomIn, 70);
  tool("btnZoomOut", "缩小", ui::kBlue, &EditorScreen::btnZoomOut, 70);
  vehicleButton_ = tool("btnVehicle", "车辆", ui::kOrange, &EditorScreen::btnVehicle, 100);
  tool("btnTestDrive", "试驾", ui::kGreen, &EditorScreen::btnTestDrive, 90);
  tool("btnAutopilot", "自动驾驶", ui::kGreen, &EditorScreen::btnAutopilot, 110);
  // The keyboard's arrows and a gamepad reach every button; Escape or B is back.
  auto& focus = root.addComponent<engine::FocusGroup>();
  // Kept so that renaming can switch the group off while keys are being typed into the name.
  focus_ = engine::Ref<engine::FocusGroup>(&focus);
  focus.cancelButton = engine::Ref<engine::Button>(back.get()->getComponent<engine::Button>());

  // The labels start out empty; refreshLabels fills them.
  title_ = engine::Ref<engine::Text>(&ui::label(e, root, "Title", "", {0.5f, 1}, {0, -100}, {900, 36}, 28));
  renameButton_ = engine::ObjectRef(
      &button(e, root, "btnRename", "改名", {0.5f, 1}, {540, -100}, {100, 40}, ui::kBlue, [this] { btnRename(); }));
  status_ = engine::Ref<engine::Text>(&ui::label(e, root, "Status", "", {0.5f, 1}, {0, -134}, {900, 28}, 20));
  trial_ = engine::Ref<engine::Text>(
      &ui::label(e, root, "Trial", "", {0.5f, 1}, {0, -162}, {900, 28}, 22, Color::rgb(0xfff176)));
  problem_ = engine::Ref<engine::Text>(
      &ui::label(e, root, "Problem", "", {0.5f, 0}, {0, 150}, {1200, 30}, 22, ui::kProblemText));

  // Along the bottom: the road's features, then the things this level's mode may hold.
  GameObject& roads = ui::box(e, root, "Features", {0.5f, 0}, {0, 100}, {1260, 56});
  // Holes, arena items and the coin arc are offered in every mode except Survival.
  const bool arena = w.draft().mode() != levelgen::LevelMode::Survival;
  std::vector<FeatureType> featureTypes;
  for (int t = 0; t <= static_cast<int>(FeatureType::Freehand); ++t) {
    const auto type = static_cast<FeatureType>(t);
    if (type == FeatureType::Hole && !arena) continue;
    if (type == FeatureType::Freehand) continue;  // drawn with the pen
    featureTypes.push_back(type);
  }
  // Each row fits the screen's width however many buttons the mode gives it.
  constexpr float kRow = 1260, kGap = 8, kReorderAndDelete = 60 + kGap + 60 + kGap + 90 + kGap;
  // The reorder and delete buttons reserve 234 of the 1260, which leaves 1026. Nine types get 1026
  // / 9 = 114 each, while eight would get about 128 and are held to 118. The step includes the
  // gap, so a button is 8 narrower.
  const float featureStep = std::min(118.0f, (kRow - kReorderAndDelete) / static_cast<float>(featureTypes.size()));
  float fx = -kRow / 2;
  for (const FeatureType type : featureTypes) {
    button(e, roads, std::string("add_") + levelgen::featureName(type), "+" + featureCaption(type), {0.5f, 0.5f},
           {fx + (featureStep - kGap) / 2, 0}, {featureStep - kGap, 48}, ui::kBlue,
           [this, type] { addFeature(static_cast<int>(type)); });
    fx += featureStep;
  }
  // By now fx is the left edge of what remains of the row; 30, 98 and 180 are the centres of
  // buttons 60, 60 and 90 wide.
  button(e, roads, "btnMoveEarlier", "◀", {0.5f, 0.5f}, {fx + 30, 0}, {60, 48}, ui::kGrey,
         [this] { btnMoveEarlier(); });
  button(e, roads, "btnMoveLater", "▶", {0.5f, 0.5f}, {fx + 98, 0}, {60, 48}, ui::kGrey, [this] { btnMoveLater(); });
  button(e, roads, "btnDelete", "删除", {0.5f, 0.5f}, {fx + 180, 0}, {90, 48}, ui::kRed, [this] { btnDelete(); });

  struct Thing {
    std::string name, caption;
    Color color;
    int kind;  // as addThing takes it
  };
  std::vector<Thing> kinds;
  for (int k = 0; k < kObstacleKinds; ++k) {
    const auto type = static_cast<levelgen::ObstacleType>(k);
    kinds.push_back({levelgen::obstacleName(type), "+" + obstacleCaption(type), ui::kOrange, k});
  }
  if (arena) {
    for (int k = 0; k < kArenaKinds; ++k) {
      const auto type = static_cast<levelgen::ArenaItemType>(k);
      // Arena kinds are shifted past the obstacle kinds, so one integer tells addThing both the
      // list and the type; it subtracts the same offset again.
      kinds.push_back({levelgen::arenaItemName(type), "+" + arenaItemCaption(type), ui::kRed, kObstacleKinds + k});
    }
    kinds.push_back({"coinarc", "+金币弧", ui::kRed, kCoinArc});
  }
  GameObject& things = ui::box(e, root, "Things", {0.5f, 0}, {0, 40}, {kRow, 56});
  const float thingStep = std::min(118.0f, kRow / static_cast<float>(kinds.size()));
  float tx = -kRow / 2;
  for (const Thing& t : kinds) {
    // The kind is captured by value because t refers into a local vector that is gone by the time
    // the button is pressed.
    button(e, things, "place_" + t.name, t.caption, {0.5f, 0.5f}, {tx + (thingStep - kGap) / 2, 0},
           {thingStep - kGap, 48}, t.color, [this, kind = t.kind] { addThing(kind); });
    tx += thingStep;
  }
}

// Does nothing without an open draft. The terrain is rebuilt first, because the handles below, and
// later the hit tests and marks, look up feature starts and road heights in it.
void EditorScreen::refresh() {
  Workshop* w = workshop();
  if (!w || !w->editing()) return;
  const LevelDescription& level = w->draft().level();
  terrain_ = levelgen::buildTerrain(level);
  problems_ = w->draft().problems();
  // Any refresh takes back the first press of the back button, so after a further edit or
  // selection the warning comes up again before unsaved work is left.
  backArmed_ = false;
  rebuildPreview();
  // The handles of what is selected, and the flag's and the start's always.
  handles_.clear();
  const LevelItem sel = w->view().selected;
  // The selection is stored apart from the draft, so its index may lie past the end of a list that
  // has since become shorter. It then simply gets no handles.
  if (sel.kind == ItemKind::Feature && sel.index >= 0 && static_cast<std::size_t>(sel.index) < level.features.size()) {
    const auto i = static_cast<std::size_t>(sel.index);
    const auto& f = level.features[i];
    const double x0 = terrain_.featureStarts[i], y0 = terrain_.heightAt(x0);
    if (f.type != FeatureType::Freehand) {
      const double x1 = x0 + f.span();
      handles_.push_back(
          {HandleKind::FeatureEnd, sel, {static_cast<float>(x1), static_cast<float>(terrain_.heightAt(x1))}});
    }
    // The height handle floats over the middle of the feature, measured from the road at its
    // start: start 40, road height 2, span 20 and height 3 put it at (50, 5). dragHandle subtracts
    // the same base, so a drag to 6.04 with snapping gives a height of 4.0.
    if (hasHeightHandle(f.type))
      handles_.push_back(
          {HandleKind::FeatureHeight, sel, {static_cast<float>(x0 + f.span() / 2), static_cast<float>(y0 + f.height)}});
  }
  if (sel.kind == ItemKind::Obstacle || sel.kind == ItemKind::Arena) {
    // thingAt wants a description it may write to, while the draft's is const here, so the
    // position is read from a copy.
    LevelDescription copy = level;
    if (double* at = thingAt(copy, sel))
      handles_.push_back(
          {HandleKind::Thing, sel, {static_cast<float>(*at), static_cast<float>(terrain_.heightAt(*at) + 1)}});
  }
  // Flag and start go in last, and a press takes the first handle within reach, so a selected
  // item's handle wins where they overlap. Their different heights, 2.5 m and 1.5 m, keep the two
  // apart when both stand at the same place.
  handles_.push_back({HandleKind::Flag,
                      {ItemKind::Flag, -1},
                      {static_cast<float>(level.flag), static_cast<float>(terrain_.heightAt(level.flag) + 2.5)}});
  handles_.push_back({HandleKind::Start,
                      {ItemKind::Start, -1},
                      {static_cast<float>(level.start), static_cast<float>(terrain_.heightAt(level.start) + 1.5)}});
  rebuildPanel();
  refreshLabels();
}

void EditorScreen::rebuildPreview() {
  Workshop& w = *workshop();
  // The level's text serves as the change test: a refresh that altered only the selection or a
  // label keeps the objects already built.
  const std::string text = w.draft().text();
  if (text == builtText_ && !preview_.empty()) return;
  auto scene = w.sceneOf(w.draft().level(), false);
  if (!scene) {
    // A level the generator refuses still shows its road as far as it can be laid.
    levelgen::LevelDescription level = w.draft().level();
    level.obstacles.clear();
    level.arena.clear();
    // Only this copy is altered; the draft keeps its values. On a 120 m road a flag at 300 is
    // shown at 118, and on a 5 m road the inner max keeps the upper bound from falling below 10.
    level.flag = std::clamp(level.flag, 10.0, std::max(10.0, level.length - 2));
    level.start = 0;
    scene = w.sceneOf(level, false);
    if (!scene) return;
  }
  // The old objects go only once there is a scene to replace them, so when even the bare road is
  // refused the last picture stays up.
  for (auto& ref : preview_)
    if (GameObject* o = ref.get()) engine().destroyImmediate(*o);
  preview_.clear();
  auto* content = dynamic_cast<engine::ContentLibrary*>(engine().sceneSource());
  if (!content) return;
  // Writing the objects out and parsing them again gives a separate document, whose camera can be
  // edited without touching the scene.
  nlohmann::json objects = nlohmann::json::parse((*scene)["objects"].dump());
  // The camera is the editor's: it goes where the player looks, not after a vehicle.
  for (auto& o : objects)
    if (o.value("name", "") == "Main Camera") {
      auto& components = o["components"];
      components.erase(std::remove_if(components.begin(), components.end(),
                                      [](const nlohmann::json& c) { return c.value("type", "") == "CameraFollow"; }),
                       components.end());
    }
  auto built = content->buildObjects(engine(), objects, "the level being edited");
  if (!built) {
    engine::Log::line("editor: " + built.error());
    return;
  }
  for (auto& root : *built) {
    GameObject& live = engine().adopt(root);
    // Every rebuild brings a new camera, so the reference has to be renewed before placeCamera
    // runs below.
    if (live.name() == "Main Camera") camera_ = engine::ObjectRef(&live);
    preview_.push_back(engine::ObjectRef(&live));
  }
  // Recorded only after a finished build, so one that stopped early does not count as done and
  // lateUpdate asks for it again.
  builtText_ = text;
  ++builds_;
  // The new camera still has the position the scene gave it; this puts it back where the player
  // was looking.
  placeCamera();
}

engine::WorldView EditorScreen::view() const {
  engine::WorldView v;
  const Workshop* w = const_cast<EditorScreen*>(this)->workshop();
  auto* uiSystem = engine().system<engine::UiSystem>();
  v.screen = uiSystem ? uiSystem->screenSize(engine()) : Vec2{1280, 720};
  if (!w) return v;
  const EditorView& ev = const_cast<Workshop*>(w)->view();
  v.center = {static_cast<float>(ev.centreX), static_cast<float>(ev.centreY)};
  // The width decides and the height follows from the screen's shape: 100 m across at 1280x720
  // gives 100 * 720 / 1280 / 2 = 28.125 m above and below the centre.
  v.halfHeight = static_cast<float>(ev.metresAcross * v.screen.y / v.screen.x / 2);
  return v;
}

void EditorScreen::placeCamera() {
  GameObject* cam = camera_.get();
  if (!cam) return;
  const engine::WorldView v = view();
  // Only x, y and the visible height follow the view; the depth stays as the scene set it.
  const engine::Vec3 was = cam->position();
  cam->setPosition({v.center.x, v.center.y, was.z});
  if (auto* c = cam->getComponent<engine::Camera>()) c->orthographicSize = v.halfHeight;
}

void EditorScreen::rebuildPanel() {
  Workshop& w = *workshop();
  const LevelItem sel = w.view().selected;
  const LevelDescription& level = w.draft().level();
  const auto fields = fieldsOf(level, sel);
  // The panel is kept while the selection stays the same, and only its values are rewritten. This
  // matters because its own buttons end in refresh: rebuilding here would destroy a button while
  // its handler is still running.
  const bool same = sel == panelFor_ && panel_.get();
  auto& e = engine();
  if (!same) {
    if (GameObject* old = panel_.get()) e.destroyImmediate(*old);
    GameObject& p =
        ui::panel(e, gameObject(), "Panel", {1, 0.5f}, {-130, 30}, {240, 70 + 58 * static_cast<float>(fields.size())});
    panel_ = engine::ObjectRef(&p);
    panelFor_ = sel;
    // Coordinates are measured from the panel's centre. Three fields make it 244 high, so top is
    // 122, the caption sits at 94 and the rows at 42, -16 and -74.
    const float top = (70 + 58 * static_cast<float>(fields.size())) / 2;
    ui::label(e, p, "Caption", itemCaption(level, sel), {0.5f, 0.5f}, {0, top - 28}, {220, 32}, 24);
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const float y = top - 80 - 58 * static_cast<float>(k);
      GameObject& row = ui::box(e, p, "Field" + std::to_string(k), {0.5f, 0.5f}, {0, y}, {230, 54});
      ui::label(e, row, "Name", fields[k].caption, {0.5f, 0.5f}, {-78, 10}, {80, 24}, 18);
      ui::label(e, row, "Value", "", {0.5f, 0.5f}, {-78, -14}, {80, 24}, 20, Color::rgb(0xfff176));
      // Captures the row number only, and looks up the selection, the fields and the value afresh
      // on each press, since the level may have changed since the row was made. A row the item no
      // longer has does nothing.
      auto nudge = [this, k](double sign) {
        Workshop& ws = *workshop();
        const LevelItem item = ws.view().selected;
        const auto fs = fieldsOf(ws.draft().level(), item);
        if (k >= fs.size()) return;
        ws.draft().change([&](LevelDescription& l) {
          fs[k].set(l, item.index, fs[k].get(l, item.index) + sign * fs[k].step, false);
        });
        refresh();
      };
      ui::button(e, row, "btnLess", "−", {0.5f, 0.5f}, {10, 0}, {56, 46}, ui::kBlue, [nudge] { nudge(-1); });
      ui::button(e, row, "btnMore", "+", {0.5f, 0.5f}, {78, 0}, {56, 46}, ui::kBlue, [nudge] { nudge(1); });
    }
  }
  // Runs for a new panel and a kept one alike. The path has to match the names given to the rows
  // and labels above, or the value stays blank.
  if (GameObject* p = panel_.get())
    for (std::size_t k = 0; k < fields.size(); ++k)
      if (GameObject* v = p->find("Field" + std::to_string(k) + "/Value"))
        if (auto* t = v->getComponent<engine::Text>()) t->text = number(fields[k].get(level, sel.index));
}

// The light part of refresh, enough for switches such as grid, snap and pen that leave the level
// as it is. It overwrites the status and problem labels, so one-off messages have to be written
// after it.
void EditorScreen::refreshLabels() {
  Workshop& w = *workshop();
  const LevelDraft& d = w.draft();
  // Indexed by the number of the mode, so the order has to match LevelMode.
  static const char* kModes[] = {"生存", "杀手", "赛车"};
  if (auto* t = title_.get())
    t->text = renaming_ ? "名称: " + typedName_ + "|"
                        : d.level().title + "  (" + kModes[static_cast<int>(d.mode())] + ")" +
                              (w.readOnly() ? "  只读示例" : "") + (d.modified() ? "  *" : "");
  if (GameObject* b = renameButton_.get()) ui::setCaption(*b, renaming_ ? "确定" : "改名");
  if (auto* t = status_.get()) {
    const EditorView& v = w.view();
    // While a name is being typed, the labels and button colours below keep their last state;
    // endRename brings them up to date with a full refresh.
    if (renaming_) {
      t->text = "输入关卡名, 回车确定, Esc 取消";
      return;
    }
    t->text = "选中: " + itemCaption(d.level(), v.selected) + "   路长 " + number(d.level().length) + " 米   终点 " +
              number(d.level().flag) + " 米" + (pen_ ? "   手绘: 在路上画出一段地面" : "");
  }
  // Only the first problem has room here; those that belong to an item are also marked on the
  // road.
  if (auto* t = problem_.get()) t->text = problems_.empty() ? "" : "问题: " + problems_.front().message;
  if (auto* t = trial_.get()) t->text = w.lastTrial() ? w.lastTrial()->text() : "";
  if (GameObject* b = undoButton_.get()) ui::setColor(*b, d.canUndo() ? ui::kBlue : ui::kGrey);
  if (GameObject* b = redoButton_.get()) ui::setColor(*b, d.canRedo() ? ui::kBlue : ui::kGrey);
  if (GameObject* b = gridButton_.get()) ui::setColor(*b, w.view().grid ? ui::kGreen : ui::kGrey);
  if (GameObject* b = snapButton_.get()) ui::setColor(*b, w.view().snap ? ui::kGreen : ui::kGrey);
  if (GameObject* b = penButton_.get()) ui::setColor(*b, pen_ ? ui::kGreen : ui::kBlue);
  if (GameObject* b = vehicleButton_.get()) ui::setCaption(*b, "车辆 " + std::to_string(w.vehicle()));
  if (GameObject* b = saveButton_.get()) ui::setCaption(*b, w.readOnly() ? "另存副本" : "保存");
}

// ---------------------------------------------------------------- every frame

void EditorScreen::update() {
  Workshop* w = workshop();
  if (!w || !w->editing()) return;
  // Input comes first and the camera last, so a pan or zoom shows in the frame that received it.
  for (const engine::PointerEvent& e : engine().input().pointerEvents()) onPointer(e);
  for (const engine::WheelEvent& e : engine().input().wheelEvents()) onWheel(e);
  // The keys go to one reader or the other, never both: Delete while renaming removes a letter,
  // not the selected item.
  if (renaming_)
    onNameKeys();
  else
    onKeys();
  placeCamera();
}

void EditorScreen::onWheel(const engine::WheelEvent& event) {
  if (overUi(event.position)) return;
  // The point under the mouse stays where it is, as in every map on a screen.
  EditorView& ev = workshop()->view();
  const Vec2 before = view().toWorld(event.position);
  // With 100 m across, one step up leaves 80. A point 25 m right of the centre would then lie 20 m
  // from it, so the centre moves 5 m towards it below. At either zoom limit the two points agree
  // and the view does not drift.
  ev.metresAcross = std::clamp(ev.metresAcross * std::pow(1.25, -event.steps), kFewestMetres, kMostMetres);
  const Vec2 after = view().toWorld(event.position);
  ev.centreX += before.x - after.x;
  ev.centreY += before.y - after.y;
}

namespace {
constexpr std::size_t kLongestName = 40;  // letters (of any script) a level's name may have
// In UTF-8 every byte of a character after its first has the top bits 10.
bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}
// Counts first bytes only, so 关卡 is two letters although it takes six bytes.
std::size_t letters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !continuation(c); }));
}
}  // namespace

// The same button starts and finishes renaming; the second press keeps the name just as Enter
// does.
void EditorScreen::btnRename() {
  if (renaming_) {
    endRename(true);
    return;
  }
  renaming_ = true;
  // Typing works on a copy. The draft keeps its old title until endRename, so cancelling only has
  // to drop the copy.
  typedName_ = workshop()->draft().level().title;
  // The keys are the name's while it is typed: Space and Enter type and end it, they press no button.
  if (auto* f = focus_.get()) f->setEnabled(false);
  refreshLabels();
}

void EditorScreen::endRename(bool keep) {
  renaming_ = false;
  if (auto* f = focus_.get()) f->setEnabled(true);
  // Trims spaces at both ends: for "  My road " the first letter is at 2 and the last at 8, so 7
  // characters are kept. A name of spaces alone becomes empty, and the old title stays.
  const auto first = typedName_.find_first_not_of(' ');
  const std::string name =
      first == std::string::npos ? "" : typedName_.substr(first, typedName_.find_last_not_of(' ') + 1 - first);
  if (keep && !name.empty() && name != workshop()->draft().level().title) workshop()->draft().setTitle(name);
  refresh();
}

void EditorScreen::onNameKeys() {
  using engine::Key;
  const engine::Input& in = engine().input();
  // Text is taken in before Enter is looked at, so letters that arrive in the same frame as Enter
  // still belong to the name.
  for (char c : in.typedText()) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;  // no control characters in a name
    // The limit stops at a letter's first byte, so no letter is cut.
    if (!continuation(c) && letters(typedName_) >= kLongestName) break;
    typedName_ += c;
  }
  // Removes one whole letter from the end: first its continuation bytes, then its first byte.
  // Dropping a single byte of 卡 would leave broken UTF-8.
  if (in.keyPressedThisFrame(Key::Delete) && !typedName_.empty()) {
    while (!typedName_.empty() && continuation(typedName_.back())) typedName_.pop_back();
    if (!typedName_.empty()) typedName_.pop_back();
  }
  if (in.keyPressedThisFrame(Key::Enter)) {
    endRename(true);
    return;
  }
  if (in.keyPressedThisFrame(Key::Escape)) {
    endRename(false);
    return;
  }
  refreshLabels();
}

void EditorScreen::onKeys() {
  using engine::Key;
  const engine::Input& in = engine().input();
  const bool control = in.keyHeld(Key::Control);
  if (control && in.keyPressedThisFrame(Key::Z)) {
    if (in.keyHeld(Key::Shift))
      btnRedo();
    else
      btnUndo();
  }
  if (control && in.keyPressedThisFrame(Key::Y)) btnRedo();
  if (control && in.keyPressedThisFrame(Key::S)) btnSave();
  // Not during a gesture: a dragged handle remembers its item by index, and a delete would leave
  // that index on a neighbour or past the end.
  if (in.keyPressedThisFrame(Key::Delete) && gesture_ == Gesture::None) btnDelete();
  if (in.keyPressedThisFrame(Key::Plus)) btnZoomIn();
  if (in.keyPressedThisFrame(Key::Minus)) btnZoomOut();
}

void EditorScreen::lateUpdate() {
  Workshop* w = workshop();
  if (!w || !w->editing()) return;
  // Catches a draft that changed without a call to refresh. When a tool has already refreshed in
  // this frame the texts match and nothing is done twice.
  if (w->draft().text() != builtText_) refresh();
}

bool EditorScreen::overUi(Vec2 pixel) const {
  auto* uiSystem = engine().system<engine::UiSystem>();
  return uiSystem && uiSystem->objectAt(engine(), pixel) != nullptr;
}

void EditorScreen::onPointer(const engine::PointerEvent& event) {
  // A press on the road starts a gesture, moves feed it and the release ends it. The list down_
  // holds the pointers pressed on the road, oldest first, and pointer_ is the one that pans, drags
  // or draws.
  Workshop& w = *workshop();
  const engine::WorldView v = view();
  const Vec2 world = v.toWorld(event.position);
  using Phase = engine::PointerEvent::Phase;
  if (event.phase == Phase::Down) {
    // A press on a button is never listed in down_, so its later moves and release are ignored
    // below as well.
    if (overUi(event.position)) return;
    down_.push_back({event.id, event.position});
    if (down_.size() == 2) {
      // A second finger: the two pinch the road.
      if (gesture_ == Gesture::Handle || gesture_ == Gesture::Pen) w.draft().endGesture();
      gesture_ = Gesture::Pinch;
      const Vec2 d = down_[0].second - down_[1].second;
      pinchDistance_ = std::sqrt(d.x * d.x + d.y * d.y);
      return;
    }
    // Further fingers are only listed; the pinch goes by the first two entries.
    if (down_.size() > 2) return;
    pointer_ = event.id;
    last_ = event.position;
    if (pen_) {
      gesture_ = Gesture::Pen;
      stroke_ = {{world.x, world.y}};
      return;
    }
    for (const Handle& h : handles_) {
      const Vec2 at = v.toScreen(h.world);
      const Vec2 d = at - event.position;
      // Compares squared distances, so no root is needed: 15 pixels off both ways gives 450,
      // within 484, and takes the handle, while 16 both ways gives 512 and misses.
      if (d.x * d.x + d.y * d.y <= kHandlePixels * kHandlePixels) {
        gesture_ = Gesture::Handle;
        // A copy, because each refresh during the drag empties and refills handles_.
        dragged_ = h;
        w.draft().beginGesture();
        // These two handles are shown even when unselected, so taking one selects its item; the
        // others belong to the selection already. The call refills the list being looped over,
        // which is why the method returns straight after it.
        if (h.kind == HandleKind::Flag || h.kind == HandleKind::Start) select(h.item);
        return;
      }
    }
    // A press that meets no handle selects what lies under it and starts a pan at once. Where
    // nothing is found, the level itself becomes the selection.
    select(itemAt(world));
    gesture_ = Gesture::Pan;
    return;
  }
  auto held = std::find_if(down_.begin(), down_.end(), [&](const auto& p) { return p.first == event.id; });
  if (held == down_.end()) return;
  if (event.phase == Phase::Move) {
    held->second = event.position;
    if (gesture_ == Gesture::Pinch && down_.size() >= 2) {
      const Vec2 d = down_[0].second - down_[1].second;
      const float distance = std::sqrt(d.x * d.x + d.y * d.y);
      // Each move scales by the change since the last one: fingers going from 200 to 400 pixels
      // apart halve the metres shown. Distances of a pixel or less are skipped, as the division
      // would make the zoom jump.
      if (pinchDistance_ > 1 && distance > 1) {
        w.view().metresAcross =
            std::clamp(w.view().metresAcross * pinchDistance_ / distance, kFewestMetres, kMostMetres);
        pinchDistance_ = distance;
      }
      return;
    }
    if (event.id != pointer_) return;
    if (gesture_ == Gesture::Pan) {
      const float ppu = v.pixelsPerUnit();
      // The road follows the pointer, so the centre goes the other way: at 12.8 pixels per metre,
      // 64 pixels to the right move it 5 m left. The sign differs for y because pixels count
      // downwards and metres upwards.
      w.view().centreX -= (event.position.x - last_.x) / ppu;
      w.view().centreY += (event.position.y - last_.y) / ppu;
    } else if (gesture_ == Gesture::Handle) {
      dragHandle(dragged_, world);
    } else if (gesture_ == Gesture::Pen) {
      stroke_.push_back({world.x, world.y});
    }
    last_ = event.position;
    return;
  }
  // Up.
  down_.erase(held);
  // The pinch lasts until every finger is up. Otherwise the one left behind would start panning
  // from an old position and the road would jump.
  if (gesture_ == Gesture::Pinch) {
    if (down_.empty()) gesture_ = Gesture::None;
    return;
  }
  if (event.id != pointer_) return;
  if (gesture_ == Gesture::Handle) w.draft().endGesture();
  if (gesture_ == Gesture::Pen) {
    levelgen::Feature drawn = freehandFromStroke(stroke_);
    // A stroke that yields no points adds nothing to the road.
    if (!drawn.points.empty()) {
      // The stretch goes in after the feature the stroke began on, or at the end of the road.
      const LevelDescription& level = w.draft().level();
      // With features over 0 to 50 and 50 to 120, a stroke begun at 60 passes the first and stops
      // at the second, so the new one goes in at index 2. A stroke begun left of the road counts
      // as begun on the first feature.
      std::size_t at = level.features.size();
      for (std::size_t i = 0; i < level.features.size(); ++i)
        if (stroke_.front().x < terrain_.featureStarts[i] + level.features[i].span()) {
          at = i + 1;
          break;
        }
      w.draft().insertFeature(at, drawn);
      select({ItemKind::Feature, static_cast<int>(at)});
    }
    stroke_.clear();
  }
  gesture_ = Gesture::None;
  pointer_ = -1;
  refresh();
}

void EditorScreen::dragHandle(const Handle& handle, Vec2 world) {
  Workshop& w = *workshop();
  const bool snap = w.view().snap;
  // Flag and start carry the index -1. The max only keeps the conversion in range, as their cases
  // never use i.
  const std::size_t i = static_cast<std::size_t>(std::max(0, handle.item.index));
  switch (handle.kind) {
    case HandleKind::FeatureEnd: {
      const double x0 = terrain_.featureStarts[i];
      w.draft().change([&](LevelDescription& l) { setSpan(l.features[i], snapped(world.x - x0, snap)); });
      break;
    }
    case HandleKind::FeatureHeight: {
      const double y0 = terrain_.heightAt(terrain_.featureStarts[i]);
      // Heights snap to 0.1 m, finer than the half metre used along the road.
      w.draft().change([&](LevelDescription& l) { setHeight(l.features[i], snapped(world.y - y0, snap, 0.1)); });
      break;
    }
    case HandleKind::Flag:
      w.draft().change([&](LevelDescription& l) { l.flag = std::clamp(snapped(world.x, snap), 10.0, 5000.0); });
      break;
    case HandleKind::Start:
      w.draft().change([&](LevelDescription& l) { l.start = std::clamp(snapped(world.x, snap), -20.0, 5000.0); });
      break;
    case HandleKind::Thing:
      w.draft().change([&](LevelDescription& l) {
        // The position is looked up inside the change, in the description being edited; if the
        // item is not there, nothing is moved.
        if (double* at = thingAt(l, handle.item)) *at = std::clamp(snapped(world.x, snap), 0.0, 5000.0);
      });
      break;
  }
  // The road follows the handle as it moves.
  refresh();
  // The rebuilt list holds the handle at its new place, so it is fetched again by kind and item.
  // The parameter may refer to dragged_ itself, which does no harm here because the match leaves
  // kind and item as they were.
  for (const Handle& h : handles_)
    if (h.kind == handle.kind && h.item == handle.item) dragged_ = h;
}

LevelItem EditorScreen::itemAt(Vec2 world) const {
  const Workshop* w = const_cast<EditorScreen*>(this)->workshop();
  const LevelDescription& level = const_cast<Workshop*>(w)->draft().level();
  // A thing near the press first (it stands on the road), then the stretch of road under it.
  double best = 1.5;
  LevelItem found{ItemKind::Level, -1};
  auto consider = [&](ItemKind kind, int index, double at) {
    // Keeps the nearest thing within 1.5 m along the road and 3 m of a point 0.8 m above it. With
    // things at 30 and 31, a press at 30.8 first takes the one at 0.8 m and then the one at 0.2 m.
    // On a tie the earlier one stays.
    const double dx = std::fabs(at - world.x), dy = std::fabs(terrain_.heightAt(at) + 0.8 - world.y);
    if (dx < best && dy < 3) {
      best = dx;
      found = {kind, index};
    }
  };
  for (std::size_t k = 0; k < level.obstacles.size(); ++k)
    consider(ItemKind::Obstacle, static_cast<int>(k), level.obstacles[k].at);
  for (std::size_t k = 0; k < level.arena.size(); ++k)
    consider(ItemKind::Arena, static_cast<int>(k), level.arena[k].at);
  if (found.kind != ItemKind::Level) return found;
  // The height of the press is not tested, so one in the sky selects the stretch below it. A
  // border belongs to the later feature, since each range leaves out its end.
  for (std::size_t k = 0; k < level.features.size(); ++k)
    if (world.x >= terrain_.featureStarts[k] && world.x < terrain_.featureStarts[k] + level.features[k].span())
      return {ItemKind::Feature, static_cast<int>(k)};
  return found;
}

void EditorScreen::select(const LevelItem& item) {
  workshop()->view().selected = item;
  refresh();
}

// ---------------------------------------------------------------- the tools

void EditorScreen::btnBack() {
  Workshop& w = *workshop();
  // What is not saved stays in the editor only until another level is opened: the first press says so.
  if (w.draft().modified() && !backArmed_) {
    // No refresh on this path: it would clear the flag again and replace the warning.
    backArmed_ = true;
    if (auto* t = problem_.get()) t->text = "还没保存! 再按一次 返回 就离开 (没保存的修改在打开别的关卡时丢失)";
    return;
  }
  engine().setTimeScale(1);
  engine().loadScene(OwnLevelPlay::kListScene);
}

void EditorScreen::btnSave() {
  Workshop& w = *workshop();
  if (auto saved = w.save(); !saved) {
    if (auto* t = problem_.get()) t->text = "没有保存: " + saved.error();
    return;
  }
  // Refresh comes before the message, because it rewrites the status label. The failure path above
  // skips it for the same reason, so its text stays readable.
  refresh();
  if (auto* t = status_.get()) t->text = "已保存 " + w.draft().level().name;
}

void EditorScreen::btnUndo() {
  workshop()->draft().undo();
  refresh();
}

void EditorScreen::btnRedo() {
  workshop()->draft().redo();
  refresh();
}

void EditorScreen::btnGrid() {
  workshop()->view().grid = !workshop()->view().grid;
  refreshLabels();
}

void EditorScreen::btnSnap() {
  workshop()->view().snap = !workshop()->view().snap;
  refreshLabels();
}

void EditorScreen::btnPen() {
  // The pen stays on after a stroke, so several can be drawn one after another until the button is
  // pressed again.
  pen_ = !pen_;
  refreshLabels();
}

void EditorScreen::btnTestDrive() {
  if (auto driven = workshop()->testDrive(false); !driven)
    if (auto* t = problem_.get()) t->text = "不能试驾: " + driven.error();
}

void EditorScreen::btnAutopilot() {
  if (auto driven = workshop()->testDrive(true); !driven)
    if (auto* t = problem_.get()) t->text = "不能试驾: " + driven.error();
}

void EditorScreen::btnVehicle() {
  Workshop& w = *workshop();
  // Goes round the numbers 0 to 5, so 5 is followed by 0.
  w.setVehicle((w.vehicle() + 1) % 6);
  refreshLabels();
}

void EditorScreen::btnZoomIn() {
  // The buttons zoom about the middle of the screen, so the centre needs no correction as it does
  // for the wheel. 100 m becomes about 71, and only the lower limit can be met in this direction.
  workshop()->view().metresAcross = std::max(kFewestMetres, workshop()->view().metresAcross / 1.4);
}

void EditorScreen::btnZoomOut() {
  workshop()->view().metresAcross = std::min(kMostMetres, workshop()->view().metresAcross * 1.4);
}

void EditorScreen::btnDelete() {
  Workshop& w = *workshop();
  const LevelItem sel = w.view().selected;
  if (sel.kind == ItemKind::Feature)
    w.draft().removeFeature(static_cast<std::size_t>(sel.index));
  else
    w.draft().removeItem(sel);
  // The old index would now name the next item or none, so a second press could delete something
  // the player never chose.
  w.view().selected = {ItemKind::Level, -1};
  refresh();
}

void EditorScreen::btnMoveEarlier() {
  Workshop& w = *workshop();
  // A reference into the view, so changing the index below moves the selection along with the
  // feature and repeated presses carry it further.
  LevelItem& sel = w.view().selected;
  if (sel.kind != ItemKind::Feature || sel.index <= 0) return;
  w.draft().moveFeature(static_cast<std::size_t>(sel.index), static_cast<std::size_t>(sel.index - 1));
  --sel.index;
  refresh();
}

void EditorScreen::btnMoveLater() {
  Workshop& w = *workshop();
  LevelItem& sel = w.view().selected;
  // The last feature has nowhere to go: of three, index 2 gives 2 + 1 >= 3 and returns.
  if (sel.kind != ItemKind::Feature || sel.index < 0 ||
      static_cast<std::size_t>(sel.index) + 1 >= w.draft().level().features.size())
    return;
  w.draft().moveFeature(static_cast<std::size_t>(sel.index), static_cast<std::size_t>(sel.index + 1));
  ++sel.index;
  refresh();
}

void EditorScreen::addFeature(int type) {
  Workshop& w = *workshop();
  const LevelItem sel = w.view().selected;
  // The new feature goes right after the selected one, or at the end of the road when something
  // else is selected. It then becomes the selection, so repeated presses lay features in order.
  const std::size_t at =
      sel.kind == ItemKind::Feature ? static_cast<std::size_t>(sel.index) + 1 : w.draft().level().features.size();
  w.draft().insertFeature(at, levelgen::newFeature(static_cast<FeatureType>(type)));
  w.view().selected = {ItemKind::Feature, static_cast<int>(at)};
  refresh();
}

void EditorScreen::addThing(int kind) {
  Workshop& w = *workshop();
  // Things land at the middle of the view, on the nearest half metre even with snapping off: 37.3
  // gives round(74.6) / 2 = 37.5.
  const double at = std::round(w.view().centreX * 2) / 2;
  if (kind < kObstacleKinds) {
    w.draft().addObstacle(levelgen::newObstacle(static_cast<levelgen::ObstacleType>(kind), at));
    // Selecting the last index relies on addObstacle putting the new one at the end of the list.
    w.view().selected = {ItemKind::Obstacle, static_cast<int>(w.draft().level().obstacles.size()) - 1};
  } else {
    // The coin arc is tested first because its number less the offset is one past the last arena
    // type; it is an ordinary coins item with its shape, count and rise set below.
    levelgen::ArenaItem item = levelgen::newArenaItem(
        kind == kCoinArc ? levelgen::ArenaItemType::Coins : static_cast<levelgen::ArenaItemType>(kind - kObstacleKinds),
        at);
    if (kind == kCoinArc) {
      // Coins over a jump: the arc a vehicle flies, highest in the middle.
      item.shape = "arc";
      item.count = 7;
      item.rise = 2.5;
    }
    w.draft().addArenaItem(item);
    w.view().selected = {ItemKind::Arena, static_cast<int>(w.draft().level().arena.size()) - 1};
  }
  refresh();
}

// ---------------------------------------------------------------- the marks over the road

void EditorScreen::drawMarks(engine::Renderer& r, const engine::WorldView& v) const {
  const Workshop* ws = const_cast<EditorScreen*>(this)->workshop();
  if (!ws || !ws->editing()) return;
  Workshop& w = *const_cast<Workshop*>(ws);
  const LevelDescription& level = w.draft().level();
  const float ppu = v.pixelsPerUnit();
  if (w.view().grid) {
    // The visible stretch in metres: half the screen in pixels over pixels per metre, so 640 /
    // 12.8 reaches 50 m to each side.
    const float left = v.center.x - v.screen.x / 2 / ppu, right = v.center.x + v.screen.x / 2 / ppu;
    const float bottom = v.center.y - v.screen.y / 2 / ppu, top = v.center.y + v.screen.y / 2 / ppu;
    // The grid coarsens as the view widens, which keeps lines apart: 60 m across shows about 60
    // upright lines at 1 m, and 600 m about 60 at 10 m.
    const float step = w.view().metresAcross > 150 ? 10.0f : w.view().metresAcross > 60 ? 5.0f : 1.0f;
    // Starts on a multiple of the step at or before the left edge, so lines stay fixed to the road
    // while it is panned: from -3.2 with a step of 5 they stand at -5, 0 and 5.
    for (float x = std::floor(left / step) * step; x <= right; x += step) {
      const Vec2 a = v.toScreen({x, bottom}), b = v.toScreen({x, top});
      // Every tenth metre is brighter. The absolute value is needed because fmod keeps the sign:
      // -15 would leave -5, which is below 0.01, and be drawn bright.
      r.fillRect({a.x, b.y, 1, a.y - b.y},
                 Color::rgb(0xffffff, std::fmod(std::fabs(x), 10.0f) < 0.01f ? 0.28f : 0.12f));
    }
    for (float y = std::floor(bottom / step) * step; y <= top; y += step) {
      const Vec2 a = v.toScreen({left, y}), b = v.toScreen({right, y});
      r.fillRect({a.x, a.y, b.x - a.x, 1}, Color::rgb(0xffffff, 0.12f));
    }
  }
  // Where each feature begins, and the selected one lit.
  const LevelItem sel = w.view().selected;
  // Bounded by both lists, since the terrain dates from the last refresh and the draft may have
  // gained a feature since.
  for (std::size_t k = 0; k < level.features.size() && k < terrain_.featureStarts.size(); ++k) {
    const double x0 = terrain_.featureStarts[k], x1 = x0 + level.features[k].span();
    // Both corners use the road's height at the feature's start, so the band is an upright box
    // from 6 m below to 8 m above that point even where the road climbs.
    const Vec2 a = v.toScreen({static_cast<float>(x0), static_cast<float>(terrain_.heightAt(x0) - 6)});
    const Vec2 b = v.toScreen({static_cast<float>(x1), static_cast<float>(terrain_.heightAt(x0) + 8)});
    r.fillRect({a.x, b.y, 2, a.y - b.y}, Color::rgb(0x263238, 0.5f));
    if (sel.kind == ItemKind::Feature && sel.index == static_cast<int>(k))
      r.fillRect({a.x, b.y, b.x - a.x, a.y - b.y}, kSelected);
  }
  // Problems on their items.
  for (const Problem& p : problems_) {
    // The flag is the fallback, which serves problems of the flag itself. Those of the level as a
    // whole have no place on the road and are skipped below.
    double x = level.flag;
    LevelDescription copy = level;
    if (p.item.kind == ItemKind::Feature && p.item.index >= 0 &&
        static_cast<std::size_t>(p.item.index) < terrain_.featureStarts.size())
      x = terrain_.featureStarts[static_cast<std::size_t>(p.item.index)] +
          level.features[static_cast<std::size_t>(p.item.index)].span() / 2;
    else if (double* at = thingAt(copy, p.item))
      x = *at;
    else if (p.item.kind == ItemKind::Start)
      x = level.start;
    else if (p.item.kind == ItemKind::Level)
      continue;
    const Vec2 at = v.toScreen({static_cast<float>(x), static_cast<float>(terrain_.heightAt(x) + 1)});
    r.fillCircle(at, 20, kProblem);
    r.fillCircle(at, 15, Color::white());
    r.fillCircle(at, 11, kProblem);
    engine::TextStyle style;
    style.size = 18;
    style.bold = true;
    style.color = Color::rgb(0xb71c1c);
    r.fillRoundedRect({at.x - 150, at.y - 62, 300, 30}, 8, Color::rgb(0xffffff, 0.9f));
    r.drawText(p.message, {at.x - 148, at.y - 62, 296, 30}, style);
  }
  // The pen's stroke as it is drawn.
  if (stroke_.size() > 1) {
    std::vector<Vec2> pts;
    for (const auto& p : stroke_) pts.push_back(v.toScreen({static_cast<float>(p.x), static_cast<float>(p.y)}));
    r.drawPolyline(pts, 4, Color::rgb(0xffeb3b));
  }
  // Handles are drawn last, so no other mark hides them. The disc has a radius of 14 pixels, while
  // a press is accepted up to 22 away.
  for (const Handle& h : handles_) {
    const Vec2 at = v.toScreen(h.world);
    const bool flagOrStart = h.kind == HandleKind::Flag || h.kind == HandleKind::Start;
    r.fillCircle(at, 14, Color::rgb(0x263238));
    r.fillCircle(at, 11, flagOrStart ? Color::rgb(0x81d4fa) : kHandle);
  }
}

}  // namespace editor
