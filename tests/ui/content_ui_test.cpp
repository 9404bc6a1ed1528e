// UI from content files: a scene with a canvas, a button and a label loads through the content
// library, its content-bound handler runs on a click, and bad UI content gets clear errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_library.hpp"
#include "platform/ui/register.hpp"
#include "tests/support/content_folder.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;
namespace fs = std::filesystem;

namespace {

// A game-side component whose handler the scene binds to the button.
struct MenuProbe : Component {
  // Goes up for a tap and a driver click alike: the first test reaches 3 from a tap, a driver
  // click and a second tap.
  int plays = 0;
  // Borrowed from the test that sets it and null otherwise, so play() just counts by default. The
  // vector it points to must outlive the last click.
  std::vector<std::string>* order = nullptr;
  void play() {
    ++plays;
    if (order) order->push_back("content");
  }
  // Handlers of one value, as a level list binds one button per level.
  std::vector<std::string> calls;
  // Appends to the same list as playLevel's sibling below, so one vector shows the order in which
  // handlers of both kinds ran.
  void playLevel(int level) { calls.push_back("level " + std::to_string(level)); }
  void playScene(std::string scene) { calls.push_back("scene " + scene); }
};

// The scaler matches the 600 × 800 test screen, so one canvas unit is one pixel and the panel
// covers 50..550 by 200..600. The binding's "btnPlay" is the name given at registration, not the
// C++ name play, and it equals the button object's own name only by choice of the scene.
const char* kMenuScene = R"({
  "objects": [
    {"name": "Menu", "components": [{"type": "MenuProbe"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas",
     "components": [{"type": "Canvas", "sortOrder": 2},
                    {"type": "CanvasScaler", "referenceResolution": [600, 800], "matchWidthOrHeight": 0}],
     "children": [
       {"name": "Panel",
        "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                        "sizeDelta": [500, 400]},
                       {"type": "Image", "color": "#ffffff", "shape": "roundedRect", "cornerRadius": 24,
                        "shadowColor": "#00000066"},
                       {"type": "CanvasGroup", "alpha": 1}],
        "children": [
          {"name": "Title",
           "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                           "sizeDelta": [0, 80]},
                          {"type": "Text", "text": "选择模式", "fontSize": 40, "alignment": "middleCenter",
                           "overflow": "overflow", "color": "#333333"}]},
          {"name": "btnPlay",
           "components": [{"type": "RectTransform", "anchoredPosition": [0, -60], "sizeDelta": [500, 100]},
                          {"type": "Image", "color": "#3cb371", "icon": "play"},
                          {"type": "Button", "onClick": [{"target": "Menu", "type": "MenuProbe", "method": "btnPlay"}]}]}
        ]}
     ]}
  ]
})";

// Each test gets its own content folder and library, while the component registry is shared by the
// whole process.
class ContentUi : public UiTest {
 protected:
  // Runs once before the first test of the suite, because the registry is global. The names given
  // here are the ones scene files and ComponentRegistry::call use, so renaming one means changing
  // the JSON and the expected error texts as well.
  static void SetUpTestSuite() {
    registerUiComponents(ComponentRegistry::global());
    ComponentRegistry::global()
        .add<MenuProbe>("MenuProbe")
        .method("btnPlay", &MenuProbe::play)
        .method("btnLevel", &MenuProbe::playLevel)
        .method("Level", &MenuProbe::playScene);
  }
  // The base fixture is set up first, then the engine is pointed at the library so that
  // loadSceneNow("menu") finds scenes/menu.json in this test's folder.
  void SetUp() override {
    UiTest::SetUp();
    library = std::make_unique<ContentLibrary>(root);
    // The engine gets a plain pointer; the fixture keeps ownership through the unique_ptr.
    engine.setSceneSource(library.get());
  }
  // Clearing the cache after each write lets a test replace a file under the same name, as the
  // bad-content loop does with scenes/bad.json, and have the new text read.
  void write(const std::string& relative, const std::string& text) {
    folder.write(relative, text);
    library->clearCache();
  }
  ContentFolder folder{"ui"};
  // Must stay below folder: members are initialised in the order they are declared, and this one
  // reads folder.
  const fs::path root = folder.root();
  std::unique_ptr<ContentLibrary> library;
};

TEST_F(ContentUi, ASceneWithACanvasButtonAndTextRunsItsBoundHandlerOnClick) {
  write("scenes/menu.json", kMenuScene);
  ASSERT_TRUE(engine.loadSceneNow("menu").ok()) << engine.lastSceneError();
  frame();
  auto* probe = engine.findByPath("Menu")->getComponent<MenuProbe>();
  ASSERT_NE(probe, nullptr);

  // The label prints its text.
  auto* title = engine.findByPath("Canvas/Panel/Title")->getComponent<Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->displayValue(), nlohmann::json("选择模式"));

  // The button sits 60 units below the centre of a 600 × 800 screen: 50..550 across, 410..510 down.
  tap({300, 460});
  EXPECT_EQ(probe->plays, 1);
  expectRectNear(engine.findByPath("Canvas/Panel/btnPlay")->getComponent<RectTransform>()->rect(), {50, 410, 500, 100});
  // The point lies inside the panel's 200..600 but 110 units above the button's top edge at 410.
  tap({300, 300});  // on the panel, not the button
  EXPECT_EQ(probe->plays, 1);

  // The driver's click, and the order of content-bound and code-added listeners.
  std::vector<std::string> order;
  // From here on each play() also records itself, so the vector shows its place among the other
  // listeners.
  probe->order = &order;
  auto* button = engine.findByPath("Canvas/Panel/btnPlay")->getComponent<Button>();
  button->addListener([&] { order.push_back("code"); });
  // Raises plays from 1 to 2, which the final count of 3 depends on.
  driverClick("Canvas/Panel/btnPlay");
  frame();
  EXPECT_EQ(order, (std::vector<std::string>{"content", "code"}));

  // Remove-all leaves the content-bound handler.
  button->removeAllListeners();
  // Without this the "content" and "code" entries of the driver's click would still be in the list
  // and hide what the next tap adds.
  order.clear();
  tap({300, 460});
  EXPECT_EQ(order, (std::vector<std::string>{"content"}));
  EXPECT_EQ(probe->plays, 3);
}

TEST_F(ContentUi, AButtonCallsAHandlerWithTheIntegerOrTextOfItsBinding) {
  // Two bindings leave out "type" and are still resolved on the target. The last argument is the
  // lowest 32-bit integer, so the lower bound is shown to load and print unchanged.
  write("scenes/levels.json", R"({"objects": [
    {"name": "Menu", "components": [{"type": "MenuProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "btn", "components": [{"type": "Button", "onClick": [
        {"target": "Menu", "method": "btnLevel", "argument": 3},
        {"target": "Menu", "type": "MenuProbe", "method": "Level", "argument": "map12"},
        {"target": "Menu", "method": "btnLevel", "argument": -2147483648}]}]}]}]})");
  ASSERT_TRUE(engine.loadSceneNow("levels").ok()) << engine.lastSceneError();
  auto* probe = engine.findByPath("Menu")->getComponent<MenuProbe>();
  auto* button = engine.findByPath("Canvas/btn")->getComponent<Button>();
  // A single click runs the three bindings in the order the file lists them, so the calls below
  // are compared as one sequence.
  button->click();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"level 3", "scene map12", "level -2147483648"}));
  // Written back as it was bound, for the inspector and the driver.
  const auto written = ComponentRegistry::global().find<Button>()->field("onClick")->write(*button);
  // Entries come back in binding order and keep their kind: 3 is a number here, not the text "3".
  EXPECT_EQ(written[0]["argument"], 3);
  EXPECT_EQ(written[1]["argument"], "map12");
  // The registry calls them by name with a value of the right kind, and refuses another kind.
  EXPECT_TRUE(ComponentRegistry::call(*probe, "btnLevel", HandlerArgument(7)));
  // A text made of digits is not converted. The next two lines cover a missing value for a handler
  // that takes one, and a value for a handler that takes none.
  EXPECT_FALSE(ComponentRegistry::call(*probe, "btnLevel", HandlerArgument(std::string("7"))));
  EXPECT_FALSE(ComponentRegistry::call(*probe, "btnLevel"));
  EXPECT_FALSE(ComponentRegistry::call(*probe, "btnPlay", HandlerArgument(1)));
  EXPECT_EQ(probe->calls.back(), "level 7");
  // Three calls came from the click and one from the accepted call with 7; the refused btnLevel
  // calls added nothing.
  EXPECT_EQ(probe->calls.size(), 4u);
}

TEST_F(ContentUi, AHandlerWhoseTargetIsGoneIsLoggedAndTheRestStillRun) {
  LogCapture log;
  write("scenes/menu.json", kMenuScene);
  ASSERT_TRUE(engine.loadSceneNow("menu").ok()) << engine.lastSceneError();
  auto* button = engine.findByPath("Canvas/Panel/btnPlay")->getComponent<Button>();
  int code = 0;
  button->addListener([&] { ++code; });
  // The target goes after the scene has loaded, so the binding was valid at load time and fails at
  // the click. Content with a missing target from the start is a load error, tested below.
  engine.destroyImmediate(*engine.findByPath("Menu"));
  button->click();
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(log.contains("button \"Canvas/Panel/btnPlay\": the handler \"btnPlay\" of \"Menu\""));
}

TEST_F(ContentUi, BadUiContentIsReportedWithItsPlace) {
  // The first member is the JSON of one component, pasted into a scene; the second is a part of
  // the error text, not the whole of it.
  struct Case {
    const char* component;
    const char* expected;
  };
  // Each row holds one mistake. The handler rows aim at "Menu", which the scene really has with a
  // MenuProbe, so they get past the target lookup and fail on the value. 4294967296 is 2 to the
  // power 32, a whole number too large for the handler's int.
  const Case cases[] = {
      {R"({"type": "CanvasScaler", "referenceResolution": [0, 800]})",
       "referenceResolution must be a width and height above 0, got [0, 800]"},
      {R"({"type": "CanvasScaler", "matchWidthOrHeight": 1.5})", "matchWidthOrHeight must be between 0"},
      {R"({"type": "Image", "shape": "hexagon"})", R"(expected one of "rect", "roundedRect", "circle")"},
      {R"({"type": "Image", "icon": "rocket"})", R"(got the string "rocket")"},
      {R"({"type": "Image", "fillAmount": -0.5})", "fillAmount must be between 0 and 1, got -0.5"},
      {R"({"type": "Text", "fontSize": 0})", "fontSize must be above 0, got 0"},
      {R"({"type": "Text", "alignment": "centre"})", R"(expected one of "upperLeft")"},
      {R"({"type": "CanvasGroup", "alpha": 2})", "alpha must be between 0 and 1, got 2"},
      {R"({"type": "OnScreenControl"})", "controlName must name the control"},
      {R"({"type": "OnScreenControl", "controlName": "gas", "key": "pedal"})",
       R"(key must be left, right, up, down, space, enter or escape, got "pedal")"},
      {R"({"type": "GridLayoutGroup", "padding": [1, 2, 3]})", "[left, right, top, bottom]"},
      {R"({"type": "GridLayoutGroup", "constraint": "fixedColumnCount", "constraintCount": 0})",
       "constraintCount must be 1 or more"},
      {R"({"type": "Button", "onClick": [{"target": "Nobody", "method": "btnPlay"}]})",
       R"(no object at the path "Nobody")"},
      {R"({"type": "Button", "onClick": [{"target": "Canvas", "type": "Canvas", "method": "btnPlay"}]})",
       R"(the component Canvas has no handler "btnPlay")"},
      {R"({"type": "RectTransform", "pivot": [0.5]})", "an array of 2 numbers"},
      // A handler's value must be what the handler takes.
      {R"({"type": "Button", "onClick": [{"target": "Menu", "method": "btnLevel"}]})",
       R"(the handler "btnLevel" of MenuProbe takes an integer, and the binding gives it nothing)"},
      {R"({"type": "Button", "onClick": [{"target": "Menu", "method": "btnLevel", "argument": "3"}]})",
       R"(takes an integer, and the binding gives it a text)"},
      {R"({"type": "Button", "onClick": [{"target": "Menu", "method": "Level", "argument": 3}]})",
       R"(the handler "Level" of MenuProbe takes a text, and the binding gives it an integer)"},
      {R"({"type": "Button", "onClick": [{"target": "Menu", "method": "btnPlay", "argument": 1}]})",
       R"(takes nothing, and the binding gives it an integer)"},
      {R"({"type": "Button", "onClick": [{"target": "Menu", "method": "btnLevel", "argument": 2.5}]})",
       R"(must be an integer or a text, not the number 2.5)"},
      {R"({"type": "Button", "onClick": [{"target": "Menu", "method": "btnLevel", "argument": 4294967296}]})",
       R"(does not fit an integer of 32 bits)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // The component lands on Canvas/Thing, the path the last check looks for. All rows reuse one
    // file name, which works because write() clears the library's cache.
    write("scenes/bad.json", std::string(R"({"objects": [{"name": "Menu", "components": [{"type": "MenuProbe"}]},
       {"name": "Canvas", "components": [{"type": "Canvas"}],
       "children": [{"name": "Thing", "components": [)") +
                                 c.component + "]}]}]}");
    auto built = library->buildScene(engine, "bad");
    // A scene that builds has no error to inspect, so this ends the whole test, and the rows after
    // it are not tried.
    ASSERT_FALSE(built.ok());
    // Every message must carry three things: what is wrong, the file and the object's path.
    EXPECT_NE(built.error().find(c.expected), std::string::npos) << built.error();
    EXPECT_NE(built.error().find("bad.json"), std::string::npos) << built.error();
    EXPECT_NE(built.error().find("Canvas/Thing"), std::string::npos) << built.error();
  }
}

}  // namespace
