// The player's own levels made and played only through the driver, as a player would with the
// pointer and the buttons: a level of each mode from a new one (features, things, the flag dragged),
// saved, found in the list after a restart, won by the autopilot, with a record shown in the list and
// a ghost on the next run, paying no coins; shared as a code and pasted back as a new level; codes
// and files that are not levels refused, with their reason on screen.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "editor/editor_screen.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "tests/replay/replay_support.hpp"

using namespace replaytest;

namespace {

struct ModeCase {
  const char* name;
  const char* newButton;  // on the list's toolbar
  const char* scene;      // the first level of the mode
  const char* modeCaption;
  std::vector<std::pair<const char*, float>> things;  // placed from the editor's bottom row, where
  const char* winPanel;
  const char* nextButton;  // on the win panel
  bool nextPlaysAgain;     // a race's next is another race: the same one, for the player's own
};

std::unique_ptr<GameHarness> gameAtTheMenu(const std::filesystem::path& dataDir = {}) {
  GameHarness::Settings s;
  s.seed = 11;
  s.today = "2026-12-24";
  s.firstScene = "menu";
  s.dataDir = dataDir;
  auto h = std::make_unique<GameHarness>(s);
  RunReplays::install(h->runtime(), kVersion);
  return h;
}

// The pointer at a world point of the editor's view, as "X Y" in window pixels.
std::string pixelsAt(GameHarness& h, engine::Vec2 world) {
  const auto* screen = h.engine().findFirst<editor::EditorScreen>();
  EXPECT_NE(screen, nullptr);
  if (!screen) return "0 0";
  const engine::Vec2 p = screen->view().toScreen(world);
  return std::to_string(p.x) + " " + std::to_string(p.y);
}

// Drags the sky, in strokes that stay clear of the panel on the right, until the view's middle is at x.
void dragViewTo(GameHarness& h, float x) {
  for (int stroke = 0; stroke < 20; ++stroke) {
    const engine::WorldView v = h.engine().findFirst<editor::EditorScreen>()->view();
    const float pixels = std::clamp((x - v.center.x) * v.pixelsPerUnit(), -360.0f, 360.0f);
    if (std::fabs(pixels) < 1) return;
    const std::string from = std::to_string(640 + pixels), to = "640";
    h.run("pointer down " + from + " 300\npointer move " + std::to_string(640 + pixels / 2) + " 300\npointer up " + to +
          " 300");
  }
  ADD_FAILURE() << "the view did not reach " << x;
}

engine::Vec2 handleAt(GameHarness& h, editor::EditorScreen::HandleKind kind) {
  for (const auto& hd : h.engine().findFirst<editor::EditorScreen>()->handles())
    if (hd.kind == kind) return hd.world;
  ADD_FAILURE() << "no such handle";
  return {};
}

std::string text(GameHarness& h, const std::string& path) {
  return h.value("print text " + path).get<std::string>();
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class OwnLevelsByDriver : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OwnLevelsByDriver, AreMadeSavedFoundWonRecordedAndGhosted) {
  const ModeCase& c = GetParam();
  // The vehicles the player last chose, as a fresh game has them (the tests before may have chosen).
  ProcessStatics::survivalVehicle = 0;
  ProcessStatics::arenaVehicle = 0;
  auto h = gameAtTheMenu();
  h->run("pref set-int " + std::string(PrefKeys::Coins) + " 500");
  h->run("click MenuUI/btnMyLevels\nclick MyLevelsUI/Toolbar/" + std::string(c.newButton) + "\nframes 1");
  ASSERT_EQ(h->scene(), "editor");
  EXPECT_TRUE(contains(text(*h, "EditorUI/Title"), c.modeCaption));

  // The hills pressed on and a ramp and bumps put after them; the view dragged along the road.
  h->run("pointer down " + pixelsAt(*h, {40, 0.5f}) + "\npointer up " + pixelsAt(*h, {40, 0.5f}));
  EXPECT_TRUE(contains(text(*h, "EditorUI/Status"), "山丘"));
  h->run("click EditorUI/Features/add_ramp\nclick EditorUI/Features/add_bumps");
  // Each thing set down in the middle of the view, the view dragged along the sky to it first.
  for (const auto& [thing, at] : c.things) {
    dragViewTo(*h, at);
    h->run("click EditorUI/Things/place_" + std::string(thing));
  }
  EXPECT_EQ(text(*h, "EditorUI/Problem"), "");

  // The flag dragged 15 m further on.
  const engine::Vec2 flag = handleAt(*h, editor::EditorScreen::HandleKind::Flag);
  h->run("pointer down " + pixelsAt(*h, flag));
  for (int k = 1; k <= 5; ++k) h->run("pointer move " + pixelsAt(*h, {flag.x + 3.0f * k, flag.y}));
  h->run("pointer up " + pixelsAt(*h, {flag.x + 15, flag.y}));
  EXPECT_TRUE(contains(text(*h, "EditorUI/Status"), "终点 105 米")) << text(*h, "EditorUI/Status");
  h->run("click EditorUI/Toolbar/btnSave");
  EXPECT_TRUE(contains(text(*h, "EditorUI/Status"), std::string("已保存 ") + c.scene)) << text(*h, "EditorUI/Problem");

  // After a restart: in the list, played from there and won by the autopilot.
  h->restart();
  RunReplays::install(h->runtime(), kVersion);
  const std::string row = std::string("MyLevelsUI/Rows/") + c.scene;
  h->run("click MenuUI/btnMyLevels");
  const std::string listed = text(*h, row + "/Name");
  EXPECT_TRUE(contains(listed, c.modeCaption) && contains(listed, "105 米") && contains(listed, "未通关")) << listed;
  h->run("click " + row + "/btnPlay\nframes 1");
  ASSERT_EQ(h->scene(), c.scene);
  EXPECT_EQ(h->engine().findByPath("Ghost"), nullptr) << "no record run yet";
  h->run("autopilot on");
  const std::string panel = std::string("Canvas/") + c.winPanel;
  for (int s = 0; s < 90 && !h->active(panel); ++s) h->run("wait 1");
  ASSERT_TRUE(h->active(panel)) << "the autopilot won the level: " << h->value("autopilot status").dump();
  if (std::string(c.winPanel) == "PanelWinGame") {
    EXPECT_FALSE(h->active(panel + "/panelimg/btnX2Coins")) << "no coins to double on the player's own level";
  }
  h->run("autopilot off\nclick " + panel + "/panelimg/" + c.nextButton + "\nframes 30");
  if (c.nextPlaysAgain) {
    EXPECT_EQ(h->scene(), c.scene) << "next, after the player's own race, is the same race again";
  } else {
    EXPECT_EQ(h->scene(), "mylevels") << "next, after the player's own level, is the list";
    EXPECT_FALSE(contains(text(*h, row + "/Name"), "未通关")) << "the record is shown: " << text(*h, row + "/Name");
    h->run("click " + row + "/btnPlay\nframes 1");
  }

  // Played again, the record run is its ghost; home from the pause panel is the list, which shows the
  // record; and the coins are as they were.
  h->run("frames 1");
  EXPECT_NE(h->engine().findByPath("Ghost"), nullptr);
  h->run("click HUD/btnPause\nclick Canvas/PanePause/panelimg/btnHome\nframes 30");
  ASSERT_EQ(h->scene(), "mylevels");
  EXPECT_FALSE(contains(text(*h, row + "/Name"), "未通关")) << "the record is shown: " << text(*h, row + "/Name");
  EXPECT_EQ(h->value("print pref-int " + std::string(PrefKeys::Coins)).get<int>(), 500) << "an own level pays nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OwnLevelsByDriver,
    ::testing::Values(
        ModeCase{
            "Survival", "btnNewSurvival", "mylv1", "生存", {{"box", 30}, {"bulk", 90}}, "PanelWin", "btnNext", false},
        ModeCase{"Killer",
                 "btnNewKiller",
                 "mymap1",
                 "杀手",
                 {{"coins", 40}, {"stickmen", 88}, {"box", 96}},
                 "PanelWinGame",
                 "btnLevel",
                 false},
        ModeCase{"Bonus",
                 "btnNewBonus",
                 "myrace1",
                 "赛车",
                 {{"coins", 40}, {"coinarc", 64}, {"boxes", 90}},
                 "PanelWinGame",
                 "btnLevel",
                 true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(OwnLevelsByDriver, ASharedCodeOrFilePastedBackIsANewLevelAndWhatIsNoLevelIsRefusedOnScreen) {
  auto h = gameAtTheMenu();
  h->run("click MenuUI/btnMyLevels\nclick MyLevelsUI/Toolbar/btnNewKiller\nclick EditorUI/Toolbar/btnSave");
  h->run("click EditorUI/Toolbar/btnBack\nframes 1");
  ASSERT_EQ(h->scene(), "mylevels");
  h->run("click MyLevelsUI/Rows/mymap1/btnShare");
  const std::string code = h->value("clipboard").get<std::string>();
  EXPECT_EQ(code.rfind("SD2.", 0), 0u) << code;
  EXPECT_TRUE(contains(text(*h, "MyLevelsUI/Message"), "分享码已复制"));
  h->run("click MyLevelsUI/Toolbar/btnImport");
  EXPECT_TRUE(contains(text(*h, "MyLevelsUI/Message"), "已导入")) << text(*h, "MyLevelsUI/Message");
  EXPECT_TRUE(contains(text(*h, "MyLevelsUI/Rows/mymap2/Name"), "杀手"));

  // The shared file, by its name as a file manager copies it.
  const auto shared = h->dataDir() / "mylevels" / "shared" / "mymap1.json";
  ASSERT_TRUE(std::filesystem::exists(shared));
  h->run("clipboard copy file://" + shared.string() + "\nclick MyLevelsUI/Toolbar/btnImport");
  EXPECT_TRUE(contains(text(*h, "MyLevelsUI/Rows/mymap3/Name"), "杀手")) << text(*h, "MyLevelsUI/Message");
  h->run("click MyLevelsUI/Rows/mymap3/btnPlay\nframes 1");
  EXPECT_EQ(h->scene(), "mymap3") << "an imported level plays at once";
  h->run("load mylevels");

  // Codes and files that are not levels: refused, the reason said, nothing added.
  std::string damaged = code;
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  const auto notALevel = h->dataDir() / "notes.json";
  std::ofstream(notALevel) << "{\"mode\": \"killer\", \"length\": 1e300}";
  const struct {
    std::string pasted, reason;
  } refused[] = {{damaged, "checksum"},
                 {"SD9." + code.substr(4), "version"},
                 {"{\"mode\": \"killer\", \"features\": " + std::string(5000, '[') + "}", "deep"},
                 {notALevel.string(), "length"},
                 {"/no/such/level.json", "neither a share code"},
                 {"", "nothing was pasted"}};
  for (const auto& r : refused) {
    h->run("clipboard copy " + r.pasted);
    h->run("click MyLevelsUI/Toolbar/btnImport");
    const std::string said = text(*h, "MyLevelsUI/Message");
    EXPECT_TRUE(contains(said, "不能导入") && contains(said, r.reason)) << r.pasted.substr(0, 40) << ": " << said;
  }
  EXPECT_EQ(h->engine().findByPath("MyLevelsUI/Rows/mymap4"), nullptr);
}

}  // namespace
