// The menu screens from the keyboard and a gamepad: the visible focus moves between the front
// panel's buttons and presses the right one, B goes back or closes a panel, and Escape keeps its own
// role in the main menu (the quit question) while it is "back" in the garage.
#include <gtest/gtest.h>

#include "tests/menus/menus_content.hpp"

using namespace menustest;
using Strings = std::vector<std::string>;

namespace {

std::string press(const std::string& device, const std::string& name) {
  return device + " down " + name + "\nframes 1\n" + device + " up " + name + "\nframes 1";
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessStatics();
    h = std::make_unique<GameHarness>(settings());
  }
  std::string focus() {
    const auto f = h->value("print focus");
    return f["button"].is_null() ? "" : f["button"].get<std::string>();
  }
  bool visible() { return h->value("print focus")["visible"].get<bool>(); }
  bool active(const std::string& path) { return h->value("print active " + path).get<bool>(); }
  std::unique_ptr<GameHarness> h;
};

TEST_F(Keyboard, TheMenuIsPlayedWithTheArrowsAndEnterToTheGarage) {
  h->run("load menu\nframes 1");
  EXPECT_FALSE(visible()) << "a mouse player never sees the focus";
  h->run(press("key", "down"));
  EXPECT_TRUE(visible());
  EXPECT_EQ(focus(), "MenuUI/btnPlay");
  // Down to the bar of small buttons, along it, and back up to play.
  h->run(press("key", "down"));
  EXPECT_EQ(focus().rfind("MenuUI/BottomBar/", 0), 0u) << focus();
  h->run(press("key", "right") + "\n" + press("key", "right") + "\n" + press("key", "right") + "\n" +
         press("key", "right"));
  EXPECT_EQ(focus(), "MenuUI/BottomBar/btnQuitSlot/btnQuit");
  h->run(press("key", "up"));
  EXPECT_EQ(focus(), "MenuUI/btnPlay");
  EXPECT_TRUE(clicks(*h).empty()) << "moving presses nothing";

  h->run(press("key", "enter") + "\nframes 20");
  EXPECT_TRUE(active("MenuUI/PanelGameMode"));
  EXPECT_EQ(focus(), "MenuUI/PanelGameMode/Card/btnSurvivalRacingGame");
  h->run(press("key", "right"));
  EXPECT_EQ(focus(), "MenuUI/PanelGameMode/Card/btnKillerMode");
  h->run(press("key", "left") + "\n" + press("key", "space"));
  EXPECT_EQ(clicks(*h), (Strings{"ClickStartGame", "ClickbtnSurvivalRacingGame"}));
  EXPECT_EQ(requestedScene(*h), "seleclvehice");
}

TEST_F(Keyboard, BGoesBackAndClosesPanelsInTheMenu) {
  h->run("load menu\nframes 1\n" + press("pad", "a") + "\nframes 20");
  ASSERT_TRUE(active("MenuUI/PanelGameMode"));
  h->run(press("pad", "b"));
  EXPECT_FALSE(active("MenuUI/PanelGameMode"));
  EXPECT_EQ(focus(), "MenuUI/btnPlay");
  // On the front screen back is the quit question, which B closes again without quitting.
  h->run(press("pad", "b") + "\nframes 20");
  EXPECT_TRUE(active("MenuUI/PanelQuit"));
  EXPECT_EQ(focus(), "MenuUI/PanelQuit/Card/btnNo");
  h->run(press("pad", "b"));
  EXPECT_FALSE(active("MenuUI/PanelQuit"));
  EXPECT_EQ(clicks(*h), (Strings{"ClickStartGame", "ClickBackToStartGame"}));
  for (auto& e : h->events()) EXPECT_NE(e["event"], "quit");
}

TEST_F(Keyboard, EscapeInTheMenuAsksToQuitAndOnlyTheChosenAnswerQuits) {
  h->run("load menu\nframes 1\n" + press("key", "escape") + "\nframes 20");
  EXPECT_TRUE(active("MenuUI/PanelQuit"));
  h->run(press("key", "escape"));
  EXPECT_TRUE(active("MenuUI/PanelQuit")) << "Escape shows the question; it does not answer it";
  // "No" is the first choice: Enter on it quits without the store page.
  h->run(press("key", "down"));
  EXPECT_EQ(focus(), "MenuUI/PanelQuit/Card/btnNo");
  h->run(press("key", "enter"));
  bool quit = false;
  for (auto& e : h->events()) {
    quit = quit || e["event"] == "quit";
    EXPECT_NE(e["event"], "url");
  }
  EXPECT_TRUE(quit);
}

TEST_F(Keyboard, TheGarageIsPlayedWithTheArrowsAndEscapeGoesBackToTheMenu) {
  h->run("load seleclvehice\nframes 1\n" + press("key", "left"));
  EXPECT_EQ(focus(), "GarageUI/btnPlay");
  h->run(press("key", "up") + "\n" + press("key", "right") + "\n" + press("key", "enter"));
  EXPECT_EQ(focus(), "GarageUI/ButtonNeck");
  EXPECT_EQ(h->value("print field ShopFreeControler id"), 1) << "next vehicle";
  h->run(press("key", "down"));
  EXPECT_EQ(focus(), "GarageUI/btnPractice") << "the practice list's button lies below the next arrow";
  h->run(press("key", "left") + "\n" + press("pad", "a"));
  EXPECT_EQ(clicks(*h), Strings{"ClickButtonPlay"});
  EXPECT_EQ(requestedScene(*h).rfind("lv", 0), 0u);

  h->restart();
  h->clearEvents();
  h->run("load seleclvehice\nframes 1\n" + press("key", "escape"));
  EXPECT_EQ(clicks(*h), Strings{"ClickBackToSelectModel"});
  EXPECT_EQ(requestedScene(*h), "menu");
}

TEST_F(Keyboard, TheShopAndTheLevelSelectStartOnPlayAndEscapeGoesBack) {
  const struct {
    const char* scene;
    const char* first;
    const char* back;
  } screens[] = {{"carshop", "ShopUI/ButtonPlayGame", "menu"}, {"levelselect", "LevelUI/Maps/btnLevel1", "carshop"}};
  for (const auto& screen : screens) {
    h->clearEvents();
    h->run(std::string("load ") + screen.scene + "\nframes 1");
    EXPECT_EQ(focus(), screen.first);
    EXPECT_EQ(visible(), std::string(screen.scene) == "levelselect") << "a keyboard player keeps seeing it";
    h->run(press("key", "down"));
    h->run(press("key", "escape"));
    EXPECT_EQ(requestedScene(*h), screen.back) << screen.scene;
  }
}

// A press acts once, on the screen it was made on: Escape held for a normal 100-150 ms press goes back
// from the garage or the shop, and the menu that appears meanwhile does not also ask to quit. Only a
// new press there does.
TEST_F(Keyboard, AnEscapeHeldIntoTheMenuActsOnlyOnTheScreenItWasPressedOn) {
  for (const char* scene : {"seleclvehice", "carshop"}) {
    for (int heldFrames : {6, 9}) {
      SCOPED_TRACE(std::string(scene) + ", held for " + std::to_string(heldFrames) + " frames");
      h->run(std::string("load ") + scene + "\nframes 1\nkey down escape\nframes " + std::to_string(heldFrames));
      ASSERT_EQ(h->scene(), "menu");
      h->run("key up escape\nframes 20");
      EXPECT_FALSE(active("MenuUI/PanelQuit")) << "the press that went back asks nothing in the menu";
      h->run("key down escape\nframes 1\nkey up escape\nframes 20");
      EXPECT_TRUE(active("MenuUI/PanelQuit")) << "a new press asks";
      for (auto& e : h->events()) EXPECT_NE(e["event"], "quit");
    }
  }
}

TEST_F(Keyboard, TheMouseStillWorksAndHidesTheFocus) {
  h->run("load menu\nframes 1\n" + press("key", "down"));
  ASSERT_TRUE(visible());
  h->run("click MenuUI/btnPlay\nframes 20");
  EXPECT_TRUE(active("MenuUI/PanelGameMode"));
  // A real pointer press anywhere hides the focus.
  h->engine().input().push(engine::PointerEvent{0, engine::PointerEvent::Phase::Down, {5, 5}});
  h->engine().input().push(engine::PointerEvent{0, engine::PointerEvent::Phase::Up, {5, 5}});
  h->run("frames 1");
  EXPECT_FALSE(visible());
}

}  // namespace
