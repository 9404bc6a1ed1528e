// Scene reports to the host and example loading by name.
#include <gtest/gtest.h>

#include "menus/scene_loader.hpp"
#include "tests/services/services_content.hpp"

using nlohmann::json;

namespace {

// Checks two separate things that carry similar names. A LoadScene component only sends a message
// to the host and leaves the current scene alone, while the example buttons really change the
// scene through a SceneLoader. The fixture provides an empty scene, one that reports and one with
// the buttons, and the tests judge the outcome by the host messages, the scene name in the printed
// state and the log.
class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("away", json::array());
    content.scene("announce",
                  json::parse(R"([{"name": "Report", "components": [{"type": "LoadScene", "sceneName": "menu"}]}])"));
    // The first button names its loader, the second does not, yet pressing the second still leads
    // to a log line with its scene name.
    content.scene("examples", json::parse(R"([
      {"template": "Services/services"},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Loader", "components": [{"type": "LoadExamples"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
        {"name": "ToAway", "components": [{"type": "Image"},
          {"type": "LoadExampleButton", "level": "away", "loader": "Loader"},
          {"type": "Button", "onClick": [{"target": "Canvas/ToAway", "type": "LoadExampleButton", "method": "btnLoadExample"}]}]},
        {"name": "ToNowhere", "components": [{"type": "Image"},
          {"type": "LoadExampleButton", "level": "nowhere"},
          {"type": "Button", "onClick": [{"target": "Canvas/ToNowhere", "type": "LoadExampleButton", "method": "btnLoadExample"}]}]}
      ]}
    ])"));
  }
  ServicesContent content;
};

TEST_F(SceneLoading, LoadSceneReportsItsNameToTheHostOnceAndChangesNothing) {
  GameHarness h(content.settings("announce"));
  h.run("frames 30");
  EXPECT_EQ(h.hostMessages(), (std::vector<std::string>{"Loadmenu"}));
  EXPECT_EQ(h.value("print state")["scene"], "announce");
  // The report is made once per load of the scene, not once per process, so coming back adds a
  // second message.
  h.run("load away\nload announce\nframes 30");
  EXPECT_EQ(h.hostMessages(), (std::vector<std::string>{"Loadmenu", "Loadmenu"}));
}

TEST_F(SceneLoading, LoadSceneWithoutANameIsAContentError) {
  content.scene("unnamed", json::parse(R"([{"name": "Report", "components": [{"type": "LoadScene"}]}])"));
  // Starts in a valid scene so that the error arises in the load command, whose events can be
  // examined.
  GameHarness h(content.settings("away"));
  auto events = h.run("load unnamed", true);
  ASSERT_FALSE(events.empty());
  // The message must name the missing field, so that whoever wrote the content can find it.
  EXPECT_NE(events.back().value("message", "").find("sceneName"), std::string::npos);
  EXPECT_TRUE(h.hostMessages().empty());
}

TEST_F(SceneLoading, AnExampleButtonLoadsItsSceneAndKeptObjectsStay) {
  GameHarness h(content.settings("examples"));
  h.run("click Canvas/ToAway");
  EXPECT_EQ(h.value("print state")["scene"], "away");
  // The services object survives the change, while the loader goes with its scene even though it
  // carried out the load.
  EXPECT_NE(h.engine().findByPath("Services"), nullptr);
  EXPECT_EQ(h.engine().findByPath("Loader"), nullptr);
}

TEST_F(SceneLoading, AnUnknownOrEmptySceneNameLeavesTheSceneAsItIs) {
  GameHarness h(content.settings("examples"));
  h.run("click Canvas/ToNowhere\nframes 1");
  EXPECT_EQ(h.value("print state")["scene"], "examples");
  bool reported = false;
  // The quotes are part of the search, so the name has to be logged in quotation marks.
  for (auto& l : h.logLines()) reported = reported || l.find("\"nowhere\"") != std::string::npos;
  EXPECT_TRUE(reported);

  // Called directly, since neither button in this scene has an empty level.
  h.engine().findFirst<SceneLoader>()->load("");
  h.run("frames 1");
  EXPECT_EQ(h.value("print state")["scene"], "examples");
  EXPECT_EQ(h.logLines().back(), "LoadExample: no scene name given; the current scene stays");

  // The same loader must still work after both refusals.
  h.engine().findFirst<SceneLoader>()->load("away");
  h.run("frames 1");
  EXPECT_EQ(h.value("print state")["scene"], "away");
}

}  // namespace
