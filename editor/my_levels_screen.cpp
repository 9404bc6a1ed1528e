/*
 * Builds the level list's whole screen in code and turns button presses into calls on the
 * Workshop. awake() lays out the toolbar and the message line, while buildRows() reads the folder
 * and replaces the rows, so code that adds or removes a level file must call it again. Opening a
 * level, be it new, the player's own or an example, hands it to the workshop first and then loads
 * the editor scene. Failures come back as results and reach the player through say().
 */
#include "editor/my_levels_screen.hpp"

#include <cstdio>

#include "editor/share_code.hpp"
#include "editor/ui_kit.hpp"
#include "editor/workshop.hpp"
#include "foundation/own_level_play.hpp"
#include "foundation/run_records.hpp"
#include "levelgen/scene_builder.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/message_text.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/focus_group.hpp"
#include "platform/ui/text.hpp"

namespace editor {

using engine::GameObject;

namespace {
constexpr int kRowsShown = 7;
// The mode's number is the index, so the captions must stand in the order of LevelMode's values.
const char* modeCaption(levelgen::LevelMode mode) {
  static const char* names[] = {"生存", "杀手", "赛车"};
  return names[static_cast<int>(mode)];
}
}  // namespace

void MyLevelsScreen::bind(engine::TypeBuilder<MyLevelsScreen>& type) {
  // Its tools are buttons it makes itself (their number follows the level), wired in code.
  type.name("MyLevelsScreen");
}

// An anchor with y 1 hangs an element from the top edge and one with y 0 stands it on the bottom
// edge, which is why the title's offset is negative and the message's positive.
void MyLevelsScreen::awake() {
  auto& e = engine();
  GameObject& root = gameObject();
  ui::label(e, root, "Title", "我的关卡", {0.5f, 1}, {0, -50}, {600, 60}, 44);
  GameObject& bar = ui::box(e, root, "Toolbar", {0.5f, 1}, {0, -120}, {1260, 64});
  struct Tool {
    const char* name;
    const char* caption;
    engine::Color color;
    void (MyLevelsScreen::*fn)();
  };
  const Tool tools[] = {{"btnBack", "返回", ui::kGrey, &MyLevelsScreen::btnBack},
                        {"btnNewSurvival", "新建生存", ui::kGreen, &MyLevelsScreen::btnNewSurvival},
                        {"btnNewKiller", "新建杀手", ui::kGreen, &MyLevelsScreen::btnNewKiller},
                        {"btnNewBonus", "新建赛车", ui::kGreen, &MyLevelsScreen::btnNewBonus},
                        {"btnImport", "粘贴导入", ui::kOrange, &MyLevelsScreen::btnImport},
                        {"btnExampleSurvival", "示例 生存", ui::kBlue, &MyLevelsScreen::btnExampleSurvival},
                        {"btnExampleKiller", "示例 杀手", ui::kBlue, &MyLevelsScreen::btnExampleKiller},
                        {"btnExampleBonus", "示例 赛车", ui::kBlue, &MyLevelsScreen::btnExampleBonus}};
  // Here x is a button's left edge: 8 * 140 + 7 * 8 = 1176, half of which is 588, and the centres
  // run from -518 to 518. Another tool needs a new start value.
  float x = -588;  // eight buttons of 140 and their gaps, centred
  // The keyboard's arrows and a gamepad reach every button; Escape or B is back.
  auto& focus = root.addComponent<engine::FocusGroup>();
  for (const Tool& t : tools) {
    // The member pointer is copied into the lambda, because `tools` is gone by the time a button
    // is pressed.
    GameObject& b = ui::button(e, bar, t.name, t.caption, {0.5f, 0.5f}, {x + 70, 0}, {140, 56}, t.color,
                               [this, fn = t.fn] { (this->*fn)(); });
    if (t.fn == &MyLevelsScreen::btnBack)
      focus.cancelButton = engine::Ref<engine::Button>(b.getComponent<engine::Button>());
    x += 148;
  }
  message_ = engine::Ref<engine::Text>(
      &ui::label(e, root, "Message", "", {0.5f, 0}, {0, 40}, {1240, 34}, 22, engine::Color::rgb(0xfff176)));
  buildRows();
}

void MyLevelsScreen::buildRows() {
  auto& e = engine();
  // The old box goes at once, with its rows and their buttons, so two sets never lie over each
  // other. Without a workshop the new box stays empty.
  if (GameObject* old = rows_.get()) e.destroyImmediate(*old);
  GameObject& rows = ui::box(e, gameObject(), "Rows", {0.5f, 0.5f}, {0, -30}, {1200, 520});
  rows_ = engine::ObjectRef(&rows);
  Workshop* w = Workshop::of(e);
  if (!w) return;
  const auto list = w->levels().list();
  if (list.empty())
    ui::label(e, rows, "Empty", "还没有自己的关卡: 新建一个, 或者打开示例另存一份", {0.5f, 0.5f}, {0, 0}, {1100, 40},
              26);
  for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kRowsShown); ++i) {
    const auto& entry = list[i];
    // Row 0 is centred at 196 and row 6 at 196 - 408 = -212. Seven rows of height 64 therefore end
    // at -244, above the line for the remaining levels, which is centred at -265.
    const float y = 196 - 68 * static_cast<float>(i);  // the first clear of the toolbar
    GameObject& row = ui::panel(e, rows, entry.scene, {0.5f, 0.5f}, {0, y}, {1180, 64});
    const std::string best = RunRecords::bestText(entry.scene);
    char length[32];
    std::snprintf(length, sizeof length, "%.0f 米", entry.length);
    if (entry.error.empty()) {
      // A level without a title goes by its scene name, and an empty best is shown as not yet
      // finished.
      const std::string text = (entry.title.empty() ? entry.scene : entry.title) + "   " + modeCaption(entry.mode) +
                               "   " + length + "   " + (best.empty() ? "未通关" : best);
      ui::label(e, row, "Name", text, {0.5f, 0.5f}, {-250, 0}, {640, 50}, 24);
    } else {
      // The file stays as it is; the row says which it is and why it cannot be played.
      ui::label(e, row, "Name", entry.scene + "   文件损坏, 不能玩", {0.5f, 0.5f}, {-250, 12}, {640, 30}, 22);
      std::string reason = entry.error;
      // An error that begins with the file's path would spend the small line on it, so that prefix
      // is cut; the row already names the scene. Searching from position 0 backwards matches only
      // at the very start.
      if (const std::string file = w->levels().fileOf(entry.scene).string() + ": "; reason.rfind(file, 0) == 0)
        reason.erase(0, file.size());
      ui::label(e, row, "Error", engine::clipForMessage(reason, 120), {0.5f, 0.5f}, {-70, -16}, {1020, 26}, 16,
                ui::kProblemText);
    }
    // The button actions outlive this loop and `list`, so they capture their own copy of the name.
    const std::string scene = entry.scene;
    const bool playable = entry.error.empty();
    // A damaged level keeps only its delete button; edit and share would have to load the file
    // first.
    if (playable) {
      ui::button(e, row, "btnPlay", "玩", {0.5f, 0.5f}, {170, 0}, {90, 50}, ui::kGreen, [this, scene] { play(scene); });
      ui::button(e, row, "btnEdit", "编辑", {0.5f, 0.5f}, {270, 0}, {90, 50}, ui::kBlue,
                 [this, scene] { edit(scene); });
      ui::button(e, row, "btnShare", "分享", {0.5f, 0.5f}, {370, 0}, {90, 50}, ui::kOrange,
                 [this, scene] { share(scene); });
    }
    ui::button(e, row, "btnDelete", "删除", {0.5f, 0.5f}, {500, 0}, {90, 50}, ui::kRed,
               [this, scene] { remove(scene); });
  }
  // With 9 levels, 7 get a row and this line counts the other 2.
  if (list.size() > static_cast<std::size_t>(kRowsShown))
    ui::label(e, rows, "More", "还有 " + std::to_string(list.size() - kRowsShown) + " 个关卡", {0.5f, 0.5f}, {0, -265},
              {600, 30}, 20);
}

// The text goes to the log too, even when the label no longer exists.
void MyLevelsScreen::say(const std::string& text) {
  if (auto* t = message_.get()) t->text = text;
  engine::Log::line("my levels: " + text);
}

void MyLevelsScreen::btnBack() {
  engine().loadScene("menu");
}

void MyLevelsScreen::btnNewSurvival() {
  // The workshop must have the new level before the scene changes, since loadScene() is given
  // nothing but a scene's name.
  if (Workshop* w = Workshop::of(engine())) w->openNew(levelgen::LevelMode::Survival);
  engine().loadScene(OwnLevelPlay::kEditorScene);
}

void MyLevelsScreen::btnNewKiller() {
  if (Workshop* w = Workshop::of(engine())) w->openNew(levelgen::LevelMode::Killer);
  engine().loadScene(OwnLevelPlay::kEditorScene);
}

void MyLevelsScreen::btnNewBonus() {
  if (Workshop* w = Workshop::of(engine())) w->openNew(levelgen::LevelMode::Bonus);
  engine().loadScene(OwnLevelPlay::kEditorScene);
}

void MyLevelsScreen::btnImport() {
  Workshop* w = Workshop::of(engine());
  if (!w) return;
  auto level = w->levels().importPasted(engine().app().pastedText());
  if (!level) {
    say("不能导入: " + level.error());
    return;
  }
  // The import has already saved the file, so the rows are rebuilt before publishing: if
  // publishing fails, the level is still listed and the message says that only playing it is
  // impossible.
  buildRows();
  if (auto made = w->publish(*level); !made) {
    say("已导入, 但不能玩: " + made.error());
    return;
  }
  say("已导入 " + (level->title.empty() ? level->name : level->title) + " (" + level->name + ")");
}

// Generates the shipped level to get its description and opens that with `true`, which marks it as
// an example; edit() passes `false` for the player's own.
void MyLevelsScreen::openExample(const std::string& scene) {
  Workshop* w = Workshop::of(engine());
  if (!w) return;
  auto made = levelgen::generateLevel(w->contentDir(), scene);
  if (!made) {
    say(made.error());
    return;
  }
  w->open(std::move(made->description), true);
  engine().loadScene(OwnLevelPlay::kEditorScene);
}

void MyLevelsScreen::btnExampleSurvival() {
  showExamples(levelgen::LevelMode::Survival);
}
void MyLevelsScreen::btnExampleKiller() {
  showExamples(levelgen::LevelMode::Killer);
}
void MyLevelsScreen::btnExampleBonus() {
  showExamples(levelgen::LevelMode::Bonus);
}

void MyLevelsScreen::showExamples(levelgen::LevelMode mode) {
  auto& e = engine();
  // A card already up is closed first, so pressing another example button swaps the cards instead
  // of stacking them.
  closeExamples();
  Workshop* w = Workshop::of(e);
  if (!w) return;
  // Indexed by mode, like the captions. The same prefix finds the files and is cut from the
  // button's text, so "lv12" shows as "12".
  static const char* kPrefixes[] = {"lv", "map", "race"};
  const auto files = levelgen::levelFiles(w->contentDir(), kPrefixes[static_cast<int>(mode)]);
  // A card over the list: every shipped level of the mode, by its number, ten to a row.
  constexpr int kPerRow = 10;
  // Rounds up: 24 levels give (24 + 9) / 10 = 3 rows and a card 150 + 186 = 336 high. With no
  // levels the card is 150 high and holds just its caption and the close button.
  const int rows = (static_cast<int>(files.size()) + kPerRow - 1) / kPerRow;
  const float height = 150 + 62 * static_cast<float>(rows);
  GameObject& card =
      ui::panel(e, gameObject(), "Examples", {0.5f, 0.5f}, {0, -20}, {1200, height}, engine::Color::rgb(0x263238));
  examples_ = engine::ObjectRef(&card);
  ui::label(e, card, "Caption", std::string("示例") + modeCaption(mode) + "关卡: 选一关打开 (只读, 可另存副本)",
            {0.5f, 1}, {0, -34}, {1100, 40}, 26);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::string scene = files[k].stem().string();
    // For k = 23 in that card of 336: column 3 gives x = -504 + 336 = -168, and the third row
    // gives y = 168 - 100 - 124 = -56.
    const float x = -504 + 112 * static_cast<float>(k % kPerRow);
    const float y = height / 2 - 100 - 62 * static_cast<float>(k / kPerRow);
    ui::button(e, card, scene, scene.substr(std::string(kPrefixes[static_cast<int>(mode)]).size()), {0.5f, 0.5f},
               {x, y}, {100, 52}, ui::kBlue, [this, scene] { openExample(scene); });
  }
  GameObject& close =
      ui::button(e, card, "btnClose", "关闭", {0.5f, 0}, {0, 40}, {140, 52}, ui::kGrey, [this] { closeExamples(); });
  // Its own buttons take the keys while it is up; Escape or B closes it.
  auto& focus = card.addComponent<engine::FocusGroup>();
  focus.cancelButton = engine::Ref<engine::Button>(close.getComponent<engine::Button>());
}

// Does nothing when no card is up, so showExamples() can call it without asking.
void MyLevelsScreen::closeExamples() {
  if (GameObject* old = examples_.get()) engine().destroyImmediate(*old);
}

void MyLevelsScreen::play(const std::string& scene) {
  Workshop* w = Workshop::of(engine());
  if (!w) return;
  if (auto started = w->play(scene, OwnLevelPlay::kListScene); !started) say(started.error());
}

void MyLevelsScreen::edit(const std::string& scene) {
  Workshop* w = Workshop::of(engine());
  if (!w) return;
  auto level = w->levels().load(scene);
  if (!level) {
    say(level.error());
    return;
  }
  w->open(std::move(level).value(), false);
  engine().loadScene(OwnLevelPlay::kEditorScene);
}

void MyLevelsScreen::share(const std::string& scene) {
  Workshop* w = Workshop::of(engine());
  if (!w) return;
  // Loading comes first, so a level that cannot be read leaves the clipboard as it was.
  auto level = w->levels().load(scene);
  if (!level) {
    say(level.error());
    return;
  }
  const std::string code = encodeShareCode(*level);
  // Copied before the file is written: a failed export still leaves the player with the code, and
  // the message says that only the file is missing.
  engine().app().copyText(code);
  const auto file = w->levels().folder() / "shared" / (scene + ".json");
  if (auto exported = w->levels().exportFile(scene, file); !exported) {
    say("分享码已复制 (" + std::to_string(code.size()) + " 个字符), 文件没有写成: " + exported.error());
    return;
  }
  say("分享码已复制 (" + std::to_string(code.size()) + " 个字符), 文件: " + file.string());
}

// The question is tied to one level. Pressing delete for A and then for B asks again for B, and A
// then needs two new presses.
void MyLevelsScreen::remove(const std::string& scene) {
  Workshop* w = Workshop::of(engine());
  if (!w) return;
  // A level is gone for good once deleted: the first press only asks.
  if (armedDelete_ != scene) {
    armedDelete_ = scene;
    say("再按一次 删除 就删掉 " + scene);
    return;
  }
  // Cleared whether or not the deletion succeeds, so the next press asks again.
  armedDelete_.clear();
  if (auto removed = w->levels().remove(scene); !removed) say(removed.error());
  // The rebuild comes last because it destroys the row whose button was just pressed.
  buildRows();
}

}  // namespace editor
