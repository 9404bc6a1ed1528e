// The pop-up animator: its animator runs on real time, is stepped by hand at a time scale of 0.5 or
// less (once, never on top of its own advance), and the operations content calls; then the real
// panels popping in while the game is paused and while it runs.
#include "match/pop_up_animator.hpp"

#include <gtest/gtest.h>

#include "match/panel_set.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/fx/animator.hpp"
#include "platform/ui/canvas_group.hpp"
#include "tests/match/match_content.hpp"

using namespace matchtest;

namespace {

// A pop-up whose states are long enough for their time to be read as the time it was advanced by.
std::string popup(const std::string& name, bool active) {
  // The content asks for "normal" update mode, so a script that left the mode alone would fail the
  // first test's check for real time. "Show" has no trigger and is the state an animator starts
  // in.
  std::string object = R"({"name": "NAME", "active": ACTIVE,
    "components": [
      {"type": "Animator", "updateMode": "normal", "states": [
        {"name": "Show", STATE},
        {"name": "ShowII", "enterOn": ["showII"], STATE},
        {"name": "Hide", "enterOn": ["hide"], STATE},
        {"name": "HideII", "enterOn": ["hideII"], STATE},
        {"name": "Wave", "enterOn": ["wave"], STATE}]},
      {"type": "AnimatorPopUpScript", "anim": "NAME", "goMain": "NAME/Card"}],
    "children": [{"name": "Card"}]})";
  // The keys are upper case so that they match the placeholders and not the JSON's own "name",
  // "active" and "states". No value contains a key, so the order of the fills does not change the
  // result.
  const std::pair<std::string, std::string> fills[] = {
      {"NAME", name},
      {"ACTIVE", active ? "true" : "false"},
      {"STATE", R"("tracks": [{"target": "Card", "scale": [[0, 0.5], [10, 1]]}])"}};
  // Stepping on by the value's length skips the text just inserted. "NAME/Card" becomes
  // "Popup/Card", and the search goes on behind "Popup".
  for (const auto& [key, value] : fills)
    for (std::size_t at = 0; (at = object.find(key, at)) != std::string::npos; at += value.size())
      object.replace(at, key.size(), value);
  return object;
}

constexpr double kFrame = 1.0 / 60;

// Two equal active pop-ups let one call be compared with another under the same history. The third
// starts inactive, for calls made on a sleeping object.
class PopUp : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("popups", R"({"objects": [)" + popup("Popup", true) + "," + popup("Twin", true) + "," +
                                popup("Sleeper", false) + "]}");
    h = startGame(content, "popups");
  }
  // The result is dereferenced unchecked, so use it for objects that must exist. A test that
  // expects an object to be gone calls findByPath() itself and compares with nullptr.
  engine::GameObject& object(const char* name) { return *h->engine().findByPath(name); }
  PopUpAnimator& script(const char* name) { return *object(name).getComponent<PopUpAnimator>(); }
  engine::Animator& animator(const char* name) { return *object(name).getComponent<engine::Animator>(); }
  void frames(int n) { h->run("frames " + std::to_string(n)); }

  // Members are destroyed in reverse order, so the game goes before the content folder it was
  // started on. Keep this order.
  ContentFolder content{"match"};
  std::unique_ptr<GameHarness> h;
};

TEST_F(PopUp, CreationLeavesTheAnimatorDisabledAndOnRealTime) {
  EXPECT_FALSE(animator("Popup").enabled());
  EXPECT_EQ(animator("Popup").updateMode, engine::AnimatorUpdateMode::UnscaledTime);
  frames(10);
  EXPECT_EQ(animator("Popup").stateTime(), 0) << "time scale 1: nothing steps a disabled animator";
}

TEST_F(PopUp, AtATimeScaleOfHalfOrLessTheAnimatorAdvancesByRealTimeExactlyOnce) {
  struct Case {
    float timeScale;
    bool animEnabled;
    double secondsPerFrame;  // how far the animator gets each frame
  };
  // The rows without an enabled animator fix the threshold from both sides: 0.5 is stepped, 0.51
  // is not. At 0.25 a frame still counts in full, because the step takes real time and not scaled
  // time.
  const Case cases[] = {
      {0, false, kFrame},      // paused: stepped by hand
      {0.25f, false, kFrame},  // slowed
      {0.5f, false, kFrame},   // exactly 0.5 counts
      {0.51f, false, 0},       // just above: nothing
      {1, false, 0},
      // An enabled animator on real time advances by itself: the hand step would double it.
      {0, true, kFrame},
      {0.5f, true, kFrame},
      {1, true, kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + (c.animEnabled ? ", enabled" : ", disabled"));
    script("Popup").setAnimatorManual(c.animEnabled);
    // All cases share one animator, so its time goes back to zero here. Otherwise the second case
    // would start at the 0.5 s the first one left.
    animator("Popup").rebind();
    h->engine().setTimeScale(c.timeScale);
    frames(30);
    // 30 frames make 0.5 s, and a doubled step would read 1.0 s. The tolerance is far below one
    // frame (about 0.0167 s), so a single frame too many or too few also fails.
    EXPECT_NEAR(animator("Popup").stateTime(), 30 * c.secondsPerFrame, 1e-4);
    // The hand step must not leave a disabled animator switched on, or it would advance by itself
    // from the next frame.
    EXPECT_EQ(animator("Popup").enabled(), c.animEnabled);
  }
}

TEST_F(PopUp, DisableAnimWaitsForTheFrameEndAndDoesNothingOnAnInactiveObject) {
  script("Popup").setAnimatorManual(true);
  script("Popup").disableAnimator();
  // Still enabled right after the call: the switch-off is deferred, and the frame below carries it
  // out.
  EXPECT_TRUE(animator("Popup").enabled());
  frames(1);
  EXPECT_FALSE(animator("Popup").enabled());

  // Enabled directly on the component, so that a switch-off would be visible. The object stays
  // inactive.
  animator("Sleeper").setEnabled(true);
  script("Sleeper").disableAnimator();
  frames(3);
  EXPECT_TRUE(animator("Sleeper").enabled());
  EXPECT_FALSE(object("Sleeper").activeSelf());
}

TEST_F(PopUp, ShowIgnoresItsFlag) {
  // Both pop-ups get the same past: shown, run for five frames and hidden, which leaves the hide
  // trigger set. show() has to cope with that leftover as well.
  for (const char* name : {"Popup", "Twin"}) {
    script(name).replayShow();
    frames(5);
    script(name).hide();
  }
  script("Popup").show(false);
  script("Twin").show(true);
  // The first round compares the two straight after show(), the second after seven frames, when a
  // difference in trigger or enabled state would have had time to act.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(object("Popup").activeSelf());
    EXPECT_TRUE(object("Twin").activeSelf());
    EXPECT_EQ(animator("Popup").enabled(), animator("Twin").enabled());
    EXPECT_EQ(animator("Popup").currentState(), animator("Twin").currentState());
    EXPECT_FLOAT_EQ(animator("Popup").stateTime(), animator("Twin").stateTime());
    EXPECT_EQ(animator("Popup").isTriggerSet("hide"), animator("Twin").isTriggerSet("hide"));
    EXPECT_FLOAT_EQ(object("Popup/Card").localScale().x, object("Twin/Card").localScale().x);
    frames(7);
  }
  EXPECT_TRUE(animator("Popup").enabled());
  // Still "Show" after 14 frames, so the trigger left by hide() did not carry the pop-up into
  // "Hide".
  EXPECT_EQ(animator("Popup").currentState(), "Show");
  EXPECT_NEAR(animator("Popup").stateTime(), 14 * kFrame, 1e-4);
}

TEST_F(PopUp, HideDeactivatesFirstAndLeavesTheHideTriggerOnTheSleepingAnimator) {
  script("Popup").replayShow();
  frames(3);
  script("Popup").hide();
  EXPECT_FALSE(object("Popup").activeSelf());
  EXPECT_FALSE(animator("Popup").enabled());
  EXPECT_TRUE(animator("Popup").isTriggerSet("hide"));
  // The animator was in "ShowII" before hide(), so reading "Show" here proves the rebinding.
  EXPECT_EQ(animator("Popup").currentState(), "Show");  // rebound to the entry state
  frames(3);
  EXPECT_TRUE(animator("Popup").isTriggerSet("hide")) << "nothing advances a hidden pop-up";
}

TEST_F(PopUp, TriggerOperationsEnableTheAnimatorAndLeadToTheirStates) {
  struct Case {
    const char* name;
    std::function<void(PopUpAnimator&)> call;
    const char* state;
  };
  const Case cases[] = {{"showII", [](PopUpAnimator& s) { s.replayShow(); }, "ShowII"},
                        {"hideII", [](PopUpAnimator& s) { s.replayHide(); }, "HideII"},
                        {"PlayAimTrigger", [](PopUpAnimator& s) { s.playTrigger("wave"); }, "Wave"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The calls must enable the animator themselves. Without this line the second and third cases
    // would find it enabled by the one before.
    script("Popup").setAnimatorManual(false);
    c.call(script("Popup"));
    EXPECT_TRUE(animator("Popup").enabled());
    frames(1);
    EXPECT_EQ(animator("Popup").currentState(), c.state);
    // The frame that enters the state also counts towards its time: one frame gives 1/60 s, not
    // zero.
    EXPECT_NEAR(animator("Popup").stateTime(), kFrame, 1e-4);
  }
}

TEST_F(PopUp, APopUpShownAgainByOtherCodeStartsItsAnimationAfresh) {
  // The match controllers show a panel by activating it; the pop-in must play every time.
  script("Popup").show(true);
  // A third of a second into the animation, so a pop-up that merely resumed would show a time
  // other than zero below.
  frames(20);
  object("Popup").setActive(false);
  h->engine().setTimeScale(0);
  object("Popup").setActive(true);
  EXPECT_TRUE(animator("Popup").enabled());
  EXPECT_EQ(animator("Popup").currentState(), "Show");
  EXPECT_EQ(animator("Popup").stateTime(), 0);
  // The card is back at its first key before any frame has run, so it does not appear at the old
  // scale first.
  EXPECT_FLOAT_EQ(object("Popup/Card").localScale().x, 0.5f);
  frames(6);
  EXPECT_NEAR(animator("Popup").stateTime(), 6 * kFrame, 1e-4);
}

TEST_F(PopUp, ContentCallsItsHandlersByName) {
  const engine::ComponentType* type = engine::ComponentRegistry::global().find("AnimatorPopUpScript");
  ASSERT_NE(type, nullptr);
  for (const char* m : {"show", "showII", "hide", "hideII", "disableAnim", "disablePanel", "DESTROYGAMEOBJECT"})
    EXPECT_NE(type->method(m), nullptr) << m;

  h->run("call AnimatorPopUpScript disablePanel");
  EXPECT_FALSE(object("Popup/Card").activeSelf());
  EXPECT_TRUE(object("Popup").activeSelf()) << "the pop-up's own object stays";
  // What goes is the object named by goMain, here the card. The object that carries the script
  // remains.
  h->run("call AnimatorPopUpScript DESTROYGAMEOBJECT\nframes 1");
  EXPECT_EQ(h->engine().findByPath("Popup/Card"), nullptr);
  EXPECT_NE(h->engine().findByPath("Popup"), nullptr);
}

// The real panels pop in with the game paused (pause, wins) and running (a fail in survival).
TEST(PanelPopIn, PlaysWhetherTheGameIsPausedOrRunning) {
  ContentFolder content{"match"};
  content.copyFromGame("resources/Canvas.json");
  content.scene("arena", plainScene());
  auto h = startGame(content, "arena");
  PanelSet* panels = PanelSet::findOrCreate();
  ASSERT_NE(panels, nullptr);

  struct Case {
    const char* name;
    float timeScale;
    std::function<engine::GameObject*()> configure;
  };
  // The configure calls are stored and run one by one, just before their panel is shown. The last
  // row repeats the first, to show that a panel used before pops in again.
  const Case cases[] = {
      {"pause", 0, [&] { return panels->configurePause([] {}, [] {}, [] {}); }},
      {"fail while driving on", 1, [&] { return panels->configureFail([] {}, [] {}); }},
      {"reward notice, first shown", 0, [&] { return panels->configureRewardNotice("20"); }},
      {"pause again", 0, [&] { return panels->configurePause([] {}, [] {}, [] {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h->engine().setTimeScale(c.timeScale);
    engine::GameObject* panel = c.configure();
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    engine::GameObject* card = panel->find("panelimg");
    auto* group = panel->getComponent<engine::CanvasGroup>();
    // 3 frames are 0.05 s, which must fall inside the pop-in: the card has grown past 0.5 but is
    // not yet full size. After 30 more, 0.55 s in all, it must be finished.
    h->run("frames 3");
    EXPECT_LT(card->localScale().x, 1.0f);
    EXPECT_GT(card->localScale().x, 0.5f);
    EXPECT_LT(group->alpha(), 1.0f);
    h->run("frames 30");
    EXPECT_FLOAT_EQ(card->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // Activating a panel that is still active would be no change, so the repeated pause case needs
    // it hidden first.
    panel->setActive(false);
  }
}

}  // namespace
