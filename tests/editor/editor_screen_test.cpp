// The editor's screens played through the driver as a player would: from the main menu to the list,
// a new level of each mode made with the tools, a hill's handle dragged with the pointer and the road
// built again, a stretch drawn freehand, a problem shown on its item, undo and redo from the buttons,
// saved and found after a restart, test-driven and back at the same view and selection.
#include "editor/editor_screen.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "editor/workshop.hpp"
#include "foundation/process_statics.hpp"
#include "levelgen/level_writer.hpp"
#include "tests/support/game_harness.hpp"

using editor::EditorScreen;
using editor::ItemKind;
using editor::Workshop;
using levelgen::FeatureType;

namespace {

GameHarness::Settings menuFirst() {
  GameHarness::Settings s;
  s.firstScene = "menu";
  return s;
}

EditorScreen* screenOf(GameHarness& h) {
  return h.engine().findFirst<EditorScreen>();
}

// The pointer at a world point of the editor's view.
std::string at(GameHarness& h, engine::Vec2 world) {
  const engine::Vec2 p = screenOf(h)->view().toScreen(world);
  return std::to_string(p.x) + " " + std::to_string(p.y);
}

const EditorScreen::Handle* handle(GameHarness& h, EditorScreen::HandleKind kind) {
  for (const auto& hd : screenOf(h)->handles())
    if (hd.kind == kind) return &hd;
  return nullptr;
}

void screenshot(GameHarness& h, const std::string& name) {
  if (const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR")) h.run("screenshot " + std::string(dir) + "/" + name);
}

}  // namespace

TEST(EditorScreen, FromTheMenuToANewLevelBuiltWithTheToolsAndTheHandles) {
  GameHarness h(menuFirst());
  h.run("click MenuUI/btnMyLevels\nframes 1");
  ASSERT_EQ(h.scene(), "mylevels");
  EXPECT_EQ(h.value("print text MyLevelsUI/Rows/Empty").get<std::string>().substr(0, 9), "还没有");
  h.run("click MyLevelsUI/Toolbar/btnNewSurvival\nframes 1");
  ASSERT_EQ(h.scene(), "editor");
  Workshop& w = *Workshop::of(h.engine());
  ASSERT_NE(screenOf(h), nullptr);
  EXPECT_EQ(w.draft().level().name, "mylv1");
  EXPECT_EQ(h.timeScale(), 0) << "nothing moves while a level is edited";
  const std::size_t builds = screenOf(h)->previewBuilds();
  ASSERT_GE(builds, 1u);
  EXPECT_NE(h.engine().findByPath("Ground"), nullptr) << "the road is drawn as the game draws it";

  // Select the hills by pressing on them, then drag their height handle up.
  const double hillsMiddle = 20 + 20;
  h.run("pointer down " + at(h, {static_cast<float>(hillsMiddle), 0.5f}) + "\npointer up " +
        at(h, {static_cast<float>(hillsMiddle), 0.5f}));
  ASSERT_EQ(w.view().selected.kind, ItemKind::Feature);
  ASSERT_EQ(w.view().selected.index, 1);
  const auto* height = handle(h, EditorScreen::HandleKind::FeatureHeight);
  ASSERT_NE(height, nullptr);
  const engine::Vec2 from = height->world;
  h.run("pointer down " + at(h, from));
  for (int k = 1; k <= 5; ++k) h.run("pointer move " + at(h, {from.x, from.y + 0.6f * k}));
  h.run("pointer up " + at(h, {from.x, from.y + 3}));
  EXPECT_NEAR(w.draft().level().features[1].height, 4, 0.11) << "the hill follows the handle";
  EXPECT_GT(screenOf(h)->previewBuilds(), builds + 3) << "the road is built again as the handle moves";
  ASSERT_TRUE(w.draft().undo());
  EXPECT_DOUBLE_EQ(w.draft().level().features[1].height, 1) << "one drag, one undo";
  h.run("click EditorUI/Toolbar/btnRedo");
  EXPECT_NEAR(w.draft().level().features[1].height, 4, 0.11);

  // The field panel: the hill's length one step longer.
  const double length = w.draft().level().features[1].length;
  h.run("click EditorUI/Panel/Field0/btnMore");
  EXPECT_DOUBLE_EQ(w.draft().level().features[1].length, length + 2);
  h.run("click EditorUI/Toolbar/btnUndo");
  EXPECT_DOUBLE_EQ(w.draft().level().features[1].length, length);

  // A ramp after the hills, and a freehand stretch drawn with the pen across the end of the road.
  h.run("click EditorUI/Features/add_ramp");
  ASSERT_EQ(w.draft().level().features.size(), 3u);
  EXPECT_EQ(w.draft().level().features[2].type, FeatureType::Ramp);
  h.run("click EditorUI/Toolbar/btnPen");
  EXPECT_TRUE(screenOf(h)->penOn());
  h.run("pointer down " + at(h, {70, 1}));
  for (int k = 1; k <= 12; ++k) h.run("pointer move " + at(h, {70.0f + k, 1.0f + 0.4f * std::sin(k * 0.6f)}));
  h.run("pointer up " + at(h, {82, 1}));
  const auto& features = w.draft().level().features;
  ASSERT_EQ(features.size(), 4u);
  EXPECT_EQ(features[3].type, FeatureType::Freehand);
  EXPECT_GE(features[3].points.size(), 10u);
  EXPECT_TRUE(w.draft().problems().empty()) << w.draft().problems().front().message;
  h.run("click EditorUI/Toolbar/btnPen");

  // A stone set down over a gap: the problem is shown, on the stone.
  h.run("click EditorUI/Features/add_gap");
  const double gapAt = 20 + 40 + 8 + 12 + 2;  // inside the gap after the freehand stretch
  w.view().centreX = gapAt;
  h.run("click EditorUI/Things/place_stone\nframes 1");
  ASSERT_FALSE(w.draft().problems().empty());
  EXPECT_EQ(w.draft().problems().front().item.kind, ItemKind::Obstacle);
  EXPECT_NE(h.value("print text EditorUI/Problem").get<std::string>().find("stands over the pit"), std::string::npos);
  screenshot(h, "editor_problem_on_item.png");
  h.run("click EditorUI/Features/btnDelete");  // the stone goes
  EXPECT_TRUE(w.draft().problems().empty());
  EXPECT_EQ(h.value("print text EditorUI/Problem").get<std::string>(), "");
  w.view().centreX = 45;
  h.run("frames 1");
  screenshot(h, "editor_level_open.png");

  // Saved, and found in the list after a restart.
  h.run("click EditorUI/Toolbar/btnSave");
  const std::string saved = w.draft().text();
  h.restart(menuFirst());
  // Beside it, a file spoilt by hand: listed, with the reason it cannot be played.
  std::ofstream(h.dataDir() / "mylevels" / "mylv2.json") << "{\"mode\": \"survival\", \"length\": 100,";
  h.run("click MenuUI/btnMyLevels\nframes 1");
  screenshot(h, "my_levels_list.png");
  EXPECT_NE(h.value("print text MyLevelsUI/Rows/mylv2/Error").get<std::string>().find("not valid JSON"),
            std::string::npos);
  EXPECT_EQ(h.engine().findByPath("MyLevelsUI/Rows/mylv2/btnPlay"), nullptr);
  EXPECT_NE(h.value("print text MyLevelsUI/Rows/mylv1/Name").get<std::string>().find("生存"), std::string::npos);
  h.run("click MyLevelsUI/Rows/mylv1/btnEdit\nframes 1");
  ASSERT_EQ(h.scene(), "editor");
  EXPECT_EQ(Workshop::of(h.engine())->draft().text(), saved);
}

TEST(EditorScreen, ATestDriveComesBackToTheSameViewAndSelection) {
  GameHarness h(menuFirst());
  h.run("click MenuUI/btnEditor\nframes 1");
  ASSERT_EQ(h.scene(), "editor");
  Workshop& w = *Workshop::of(h.engine());
  h.run("pointer down " + at(h, {40, 0.5f}) + "\npointer up " + at(h, {40, 0.5f}));
  h.run("click EditorUI/Toolbar/btnZoomOut");
  const editor::EditorView before = w.view();
  // Any vehicle for the drive, owned or not; the player's own comes back after it.
  ProcessStatics::survivalVehicle = 1;
  for (int k = 0; k < 3; ++k) h.run("click EditorUI/Toolbar/btnVehicle");
  EXPECT_EQ(h.value("print text EditorUI/Toolbar/btnVehicle/Label").get<std::string>(), "车辆 4");
  EXPECT_EQ(ProcessStatics::survivalVehicle, 1);
  h.run("click EditorUI/Toolbar/btnTestDrive\nframes 2");
  ASSERT_EQ(h.scene(), "mylv1");
  EXPECT_EQ(ProcessStatics::survivalVehicle, 4) << "the drive's vehicle";
  EXPECT_EQ(h.timeScale(), 1);
  h.run("key down left\nwait 1\nkey up left\nclick HUD/btnPause\nclick Canvas/PanePause/panelimg/btnHome\nframes 2");
  ASSERT_EQ(h.scene(), "editor") << "home from a test drive is the editor";
  EXPECT_EQ(ProcessStatics::survivalVehicle, 1) << "the player's own vehicle again, for the shipped levels";
  EXPECT_EQ(w.view().selected, before.selected);
  EXPECT_DOUBLE_EQ(w.view().centreX, before.centreX);
  EXPECT_DOUBLE_EQ(w.view().metresAcross, before.metresAcross);

  // The autopilot's drive, and what it says when it is back.
  h.run("click EditorUI/Toolbar/btnAutopilot");
  for (int i = 0; i < 60 && h.scene() != "editor"; ++i) h.run("wait 1");
  ASSERT_EQ(h.scene(), "editor");
  EXPECT_NE(h.value("print text EditorUI/Trial").get<std::string>().find("自动驾驶 到达终点"), std::string::npos);
}

// Control with Z, Y or Shift+Z, the Delete key, + and -, the wheel about the mouse; a gamepad or the
// arrows walk the buttons; back with changes not saved asks once.
TEST(EditorScreen, TheKeyboardTheWheelAndAGamepadEditToo) {
  GameHarness h(menuFirst());
  h.run("click MenuUI/btnEditor");
  Workshop& w = *Workshop::of(h.engine());
  const std::string fresh = w.draft().text();
  h.run("click EditorUI/Features/add_ramp\nclick EditorUI/Features/add_steps");
  const std::string edited = w.draft().text();
  auto chord = [&](std::vector<std::string> keys) {
    for (const auto& k : keys) h.run("key down " + k);
    h.run("frames 1");
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) h.run("key up " + *k);
    h.run("frames 1");
  };
  chord({"ctrl", "z"});
  chord({"ctrl", "z"});
  EXPECT_EQ(w.draft().text(), fresh);
  chord({"z"});
  EXPECT_EQ(w.draft().text(), fresh) << "Z alone is no undo";
  chord({"ctrl", "y"});
  chord({"ctrl", "shift", "z"});
  EXPECT_EQ(w.draft().text(), edited);
  ASSERT_EQ(w.view().selected.kind, ItemKind::Feature);
  chord({"delete"});
  EXPECT_EQ(w.draft().level().features.size(), 3u) << "the steps, selected, are gone";

  const double across = w.view().metresAcross;
  chord({"minus"});
  EXPECT_GT(w.view().metresAcross, across);
  chord({"plus"});
  EXPECT_NEAR(w.view().metresAcross, across, 1e-9);
  // The wheel: the road under the mouse stays under it.
  const engine::Vec2 mouse{300, 420};
  const engine::Vec2 before = screenOf(h)->view().toWorld(mouse);
  h.run("wheel 2 300 420");
  EXPECT_LT(w.view().metresAcross, across);
  const engine::Vec2 after = screenOf(h)->view().toWorld(mouse);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  h.run("wheel -40 300 420");
  EXPECT_DOUBLE_EQ(w.view().metresAcross, 600) << "no further out than the widest view";

  chord({"ctrl", "s"});
  EXPECT_FALSE(w.draft().modified());
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "mylevels" / "mylv1.json"));

  // A gamepad: the D-pad walks along the toolbar from back to undo, and A presses it.
  h.run("click EditorUI/Features/add_hills");
  const std::string withHills = w.draft().text();
  // (The first press shows the focus where it is, on back.)
  for (int k = 0; k < 3; ++k) h.run("pad down right\nframes 1\npad up right\nframes 1");
  EXPECT_EQ(h.value("print focus")["button"], "EditorUI/Toolbar/btnUndo") << h.value("print focus").dump();
  h.run("pad down a\nframes 1\npad up a\nframes 1");
  EXPECT_NE(w.draft().text(), withHills);
  h.run("click EditorUI/Toolbar/btnRedo");
  EXPECT_EQ(w.draft().text(), withHills);

  // Back (Escape) with a change not saved: said once, then left.
  h.run("key down escape\nframes 1\nkey up escape\nframes 1");
  EXPECT_EQ(h.scene(), "editor");
  EXPECT_NE(h.value("print text EditorUI/Problem").get<std::string>().find("还没保存"), std::string::npos);
  h.run("key down escape\nframes 1\nkey up escape\nframes 2");
  EXPECT_EQ(h.scene(), "mylevels");
}

// A long edit made with the screen's own buttons and handles, undone to the start from the button and
// the keys and redone to the end: every description on the way comes back byte for byte, and a save
// writes the one shown.
TEST(EditorScreen, ALongEditWithTheToolsUndoesAndRedoesByteForByte) {
  GameHarness h(menuFirst());
  h.run("click MenuUI/btnMyLevels\nclick MyLevelsUI/Toolbar/btnNewKiller");
  Workshop& w = *Workshop::of(h.engine());
  const std::vector<std::string> tools = {
      "EditorUI/Features/add_ramp",    "EditorUI/Features/add_bumps",      "EditorUI/Features/add_steps",
      "EditorUI/Features/add_hole",    "EditorUI/Things/place_stickmen",   "EditorUI/Things/place_coinarc",
      "EditorUI/Things/place_box",     "EditorUI/Panel/Field0/btnMore",    "EditorUI/Panel/Field1/btnLess",
      "EditorUI/Panel/Field1/btnMore", "EditorUI/Features/btnMoveEarlier", "EditorUI/Features/btnMoveLater",
      "EditorUI/Features/btnDelete"};
  std::mt19937 random(2025);
  std::vector<std::string> texts = {w.draft().text()};
  for (int step = 0; step < 80; ++step) {
    const int pick = static_cast<int>(random() % (tools.size() + 2));
    if (pick < static_cast<int>(tools.size())) {
      if (h.engine().findByPath(tools[pick])) h.run("click " + tools[pick]);
    } else if (pick == static_cast<int>(tools.size())) {
      // A press on the road selects what is there.
      const float x = 5 + static_cast<float>(random() % 100);
      h.run("pointer down " + at(h, {x, 0.5f}) + "\npointer up " + at(h, {x, 0.5f}));
    } else {
      // The hills' handle dragged a few metres.
      const auto* flag = handle(h, EditorScreen::HandleKind::Flag);
      const engine::Vec2 from = flag->world;
      const float by = static_cast<float>(random() % 9) - 4;
      h.run("pointer down " + at(h, from) + "\npointer move " + at(h, {from.x + by / 2, from.y}) + "\npointer up " +
            at(h, {from.x + by, from.y}));
    }
    if (w.draft().text() != texts.back()) texts.push_back(w.draft().text());
  }
  ASSERT_GT(texts.size(), 40u) << "most steps change the level";
  auto pressKeys = [&](const std::string& letter) {
    h.run("key down ctrl\nkey down " + letter + "\nframes 1\nkey up " + letter + "\nkey up ctrl\nframes 1");
  };
  for (std::size_t i = texts.size() - 1; i-- > 0;) {
    if (i % 2)
      h.run("click EditorUI/Toolbar/btnUndo");
    else
      pressKeys("z");
    ASSERT_EQ(w.draft().text(), texts[i]) << "undone to step " << i;
  }
  EXPECT_FALSE(w.draft().canUndo());
  for (std::size_t i = 1; i < texts.size(); ++i) {
    if (i % 2)
      h.run("click EditorUI/Toolbar/btnRedo");
    else
      pressKeys("y");
    ASSERT_EQ(w.draft().text(), texts[i]) << "redone to step " << i;
  }
  // So long an edit broke a rule of the generator: not saved, and said so. Undone to the last level
  // it takes, saved as it is.
  const auto file = h.dataDir() / "mylevels" / "mymap1.json";
  ASSERT_FALSE(w.draft().problems().empty());
  h.run("click EditorUI/Toolbar/btnSave");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(h.value("print text EditorUI/Problem").get<std::string>().rfind("没有保存", 0), 0u);
  while (!w.draft().problems().empty() && w.draft().canUndo()) h.run("click EditorUI/Toolbar/btnUndo");
  h.run("click EditorUI/Toolbar/btnSave");
  std::ifstream saved(file);
  const std::string written((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, w.draft().text());
}

// Two fingers pinch the road closer or farther, one drags it along; a second finger that lands
// while a handle is dragged ends that drag as one step.
TEST(EditorScreen, FingersPinchAndDragTheView) {
  GameHarness h(menuFirst());
  h.run("click MenuUI/btnEditor");
  Workshop& w = *Workshop::of(h.engine());
  ASSERT_DOUBLE_EQ(w.view().metresAcross, 60);
  h.run("pointer down 400 300 1\npointer down 600 300 2\npointer move 700 300 2\npointer move 800 300 2");
  EXPECT_NEAR(w.view().metresAcross, 30, 1e-6) << "the fingers twice as far apart, the road twice as near";
  h.run("pointer move 600 300 2\npointer up 600 300 2\npointer up 400 300 1");
  EXPECT_NEAR(w.view().metresAcross, 60, 1e-6);

  const double centre = w.view().centreX;
  const float ppu = screenOf(h)->view().pixelsPerUnit();
  h.run("pointer down 700 250 3\npointer move 600 250 3\npointer move 500 250 3\npointer up 500 250 3");
  EXPECT_NEAR(w.view().centreX, centre + 200 / ppu, 1e-3) << "the road follows the finger";

  // The hills' height handle taken by one finger, then a second lands: the drag so far is one step.
  h.run("pointer down " + at(h, {40, 0.5f}) + " 4\npointer up " + at(h, {40, 0.5f}) + " 4");
  const std::string before = w.draft().text();
  const engine::Vec2 top = handle(h, EditorScreen::HandleKind::FeatureHeight)->world;
  h.run("pointer down " + at(h, top) + " 4\npointer move " + at(h, {top.x, top.y + 2}) + " 4");
  h.run("pointer down 300 300 5\npointer move 200 300 5\npointer up 200 300 5\npointer up 100 100 4");
  EXPECT_NE(w.draft().text(), before);
  ASSERT_TRUE(w.draft().undo());
  EXPECT_EQ(w.draft().text(), before);
}

// The level's name typed in: Chinese as the input method gives it, Backspace, Enter keeps it and
// Escape drops it; Space and Enter type, they press no button; a name is at most 40 letters.
TEST(EditorScreen, ALevelIsNamedByTyping) {
  GameHarness h(menuFirst());
  h.run("click MenuUI/btnEditor");
  Workshop& w = *Workshop::of(h.engine());
  auto press = [&](const std::string& key) { h.run("key down " + key + "\nframes 1\nkey up " + key + "\nframes 1"); };
  h.run("click EditorUI/btnRename");
  for (int k = 0; k < 6; ++k) press("delete");  // "我的生存关卡", letter by letter
  h.run("type 朋友的 路 XY");
  press("space");  // the key (its letter comes as typed text)
  for (int k = 0; k < 3; ++k) press("delete");
  EXPECT_NE(h.value("print text EditorUI/Title").get<std::string>().find("朋友的 路"), std::string::npos);
  EXPECT_EQ(h.scene(), "editor");
  press("enter");
  EXPECT_EQ(w.draft().level().title, "朋友的 路");
  ASSERT_TRUE(w.draft().undo());
  EXPECT_EQ(w.draft().level().title, "我的生存关卡") << "a new name is one step to undo";
  ASSERT_TRUE(w.draft().redo());

  h.run("click EditorUI/btnRename\ntype 不要");
  press("escape");
  EXPECT_EQ(w.draft().level().title, "朋友的 路") << "Escape drops what was typed";
  EXPECT_EQ(h.scene(), "editor") << "and does not leave the editor";

  h.run("click EditorUI/btnRename\ntype " + std::string(50, 'a') + "长");
  h.run("click EditorUI/btnRename");
  EXPECT_EQ(w.draft().level().title, "朋友的 路" + std::string(35, 'a'));
  EXPECT_TRUE(w.draft().problems().empty());
}

TEST(EditorScreen, AShippedLevelOpensReadOnlyAndIsSavedAsACopy) {
  GameHarness h(menuFirst());
  h.run("click MenuUI/btnMyLevels\nclick MyLevelsUI/Toolbar/btnExampleSurvival");
  for (const char* shipped : {"lv1", "lv17", "lv30"})
    EXPECT_NE(h.engine().findByPath(std::string("MyLevelsUI/Examples/") + shipped), nullptr) << shipped;
  h.run("click MyLevelsUI/Examples/btnClose");
  EXPECT_EQ(h.engine().findByPath("MyLevelsUI/Examples"), nullptr);
  h.run("click MyLevelsUI/Toolbar/btnExampleBonus");
  EXPECT_NE(h.engine().findByPath("MyLevelsUI/Examples/race18"), nullptr);
  h.run("click MyLevelsUI/Toolbar/btnExampleKiller");
  EXPECT_EQ(h.engine().findByPath("MyLevelsUI/Examples/race18"), nullptr) << "one mode's examples at a time";
  screenshot(h, "my_levels_examples.png");
  h.run("click MyLevelsUI/Examples/map1\nframes 1");
  ASSERT_EQ(h.scene(), "editor");
  Workshop& w = *Workshop::of(h.engine());
  EXPECT_TRUE(w.readOnly());
  EXPECT_EQ(w.draft().level().name, "map1");
  EXPECT_EQ(h.value("print text EditorUI/Toolbar/btnSave/Label").get<std::string>(), "另存副本");
  h.run("click EditorUI/Toolbar/btnSave");
  EXPECT_FALSE(w.readOnly());
  EXPECT_EQ(w.draft().level().name, "mymap1");
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "mylevels" / "mymap1.json"));
  EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "mylevels" / "map1.json"));
}
