// The animator through the real engine: update modes against the time scale, the enabled flag and
// manual stepping, triggers, rebind, the track kinds, and the content form.
#include "platform/fx/animator.hpp"

#include <gtest/gtest.h>

#include "fx_test_support.hpp"
#include "platform/render/drawable.hpp"

using namespace engine;
using fx_test::frames;

namespace {

// Stands in for a UI group: takes the alpha an animation drives.
class Fade : public Component, public AlphaTarget {
 public:
  // Plain storage with no clamping, so a test reads back exactly what a track or a rebind wrote.
  void setAlpha(float a) override { value = a; }
  float alpha() const override { return value; }
  // Starts at neither 0 nor 1, so a rebind that puts back the captured alpha can be told from one
  // that writes a plain default.
  float value = 0.8f;
};

// Each key is {time, {x, y}}. Scale and Offset use both numbers. Alpha reads the first one, and so
// does Active, where 0 hides the target.
AnimationTrack track(AnimatedProperty property, std::vector<AnimationKey> keys, std::string target = "") {
  AnimationTrack t;
  t.property = property;
  t.keys = std::move(keys);
  t.target = std::move(target);
  return t;
}

// A panel whose card grows from 0 to 1 of its scale over one second.
AnimatorState grow(std::string name = "Grow") {
  AnimatorState s;
  s.name = std::move(name);
  // Scale keys are factors of the captured scale, not absolute values: with the card at 2, the
  // pose at 0.5 s is 0.5 * 2 = 1.
  s.tracks.push_back(track(AnimatedProperty::Scale, {{0, {0, 0}}, {1, {1, 1}}}, "Card"));
  return s;
}

// Puts an animator on "Panel" and watches "Card", its child, since tracks find their target by
// name below the animator's object. Tests drive it through engine frames or by calling advance()
// themselves.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : panel(engine.createObject("Panel")), card(engine.createObject("Card", &panel)) {
    // Values other than the defaults, so that a factor and an absolute scale, or an offset and an
    // absolute position, give different results.
    card.setLocalScale({2, 2, 1});
    card.setLocalPosition({10, 20, 0});
  }
  // Returns a reference to the component on the panel. Call it before the first frame or
  // advance(), so that the states are there when the animator starts.
  Animator& animator(std::vector<AnimatorState> states, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
    auto& a = panel.addComponent<Animator>();
    a.states = std::move(states);
    a.updateMode = mode;
    return a;
  }
  // Reading x is enough, because the scale keys used in these tests have equal x and y.
  float cardScale() const { return card.localScale().x; }

  // Must stay declared above the two references: members are initialised in this order, and both
  // references come from createObject() on this engine.
  Engine engine;
  GameObject& panel;
  GameObject& card;
};

struct ModeCase {
  AnimatorUpdateMode mode;
  float timeScale;
  float expectedScale;  // of the card after half a second of real time (captured scale 2)
};

class AnimatorModes : public AnimatorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AnimatorModes, AdvancesByTheClockOfItsMode) {
  const ModeCase c = GetParam();
  animator({grow()}, c.mode);
  // Set before the first frame, so no time passes at the default scale.
  engine.setTimeScale(c.timeScale);
  // 30 frames of 1/60 s are 0.5 s of real time. Unscaled, that is a factor of 0.5 and a scale of
  // 1. In Normal mode at time scale 0.5, only 0.25 s pass, which gives 0.25 * 2 = 0.5.
  frames(engine, 30);
  EXPECT_NEAR(cardScale(), c.expectedScale, 1e-3);
}

// The Normal case at time scale 0 expects 2 and not 0: Grow's first key would shrink the card to
// nothing, so the result also shows that no pose is written while the clock stands still.
INSTANTIATE_TEST_SUITE_P(TimeScales, AnimatorModes,
                         ::testing::Values(
                             // Unscaled time runs on while the game is paused or slowed.
                             ModeCase{AnimatorUpdateMode::UnscaledTime, 0.0f, 1.0f},
                             ModeCase{AnimatorUpdateMode::UnscaledTime, 0.5f, 1.0f},
                             // Game time stands still at 0 (the card keeps the scale it was made with)
                             // and runs at half speed at 0.5.
                             ModeCase{AnimatorUpdateMode::Normal, 0.0f, 2.0f},
                             ModeCase{AnimatorUpdateMode::Normal, 0.5f, 0.5f},
                             ModeCase{AnimatorUpdateMode::Normal, 1.0f, 1.0f}));

TEST_F(AnimatorTest, DisabledAnimatorStandsStillButManualUpdateAdvancesIt) {
  auto& a = animator({grow()}, AnimatorUpdateMode::UnscaledTime);
  a.setEnabled(false);
  frames(engine, 30);
  // Still the captured 2. Had the first key been applied, the scale would be 0.
  EXPECT_FLOAT_EQ(cardScale(), 2.0f);
  EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);

  a.advance(0.25f);
  EXPECT_NEAR(cardScale(), 0.5f, 1e-4);
  a.advance(0.25f);
  EXPECT_NEAR(cardScale(), 1.0f, 1e-4);
  frames(engine, 30);
  EXPECT_NEAR(cardScale(), 1.0f, 1e-4) << "still disabled: the frames move nothing";

  a.setEnabled(true);
  // 15 frames add 0.25 s to the 0.5 s reached by hand, so the factor is 0.75 and the scale 1.5.
  // Time spent disabled is not caught up.
  frames(engine, 15);
  EXPECT_NEAR(cardScale(), 1.5f, 1e-3);
}

TEST_F(AnimatorTest, ManualUpdateWorksWhileTheGameIsPausedInNormalMode) {
  auto& a = animator({grow()});
  engine.setTimeScale(0);
  for (int i = 0; i < 30; ++i) {
    engine.step(fx_test::kFrame);
    // Comes after step(), so it reads the delta of the frame just made. At time scale 0 the step
    // itself adds nothing in Normal mode, so each frame counts once: 30 / 60 = 0.5 s.
    a.advance(engine.time().unscaledDeltaTime);
  }
  EXPECT_NEAR(cardScale(), 1.0f, 1e-3);
}

TEST_F(AnimatorTest, StateEndsIntoNextWithTheTimeLeftOver) {
  AnimatorState first = grow("First");
  first.next = "Second";
  AnimatorState second;
  second.name = "Second";
  second.tracks.push_back(track(AnimatedProperty::Offset, {{0, {0, 0}}, {1, {4, 0}}}, "Card"));
  auto& a = animator({first, second});
  // First uses up 1 s and the remaining 0.25 s goes to Second within the same call: x = 10 + 0.25
  // * 4 = 11. Second has no scale track, so the card keeps First's final scale.
  a.advance(1.25f);
  EXPECT_EQ(a.currentState(), "Second");
  EXPECT_NEAR(a.stateTime(), 0.25f, 1e-5);
  EXPECT_NEAR(cardScale(), 2.0f, 1e-5) << "the first state's last pose was applied before handing over";
  EXPECT_NEAR(card.localPosition().x, 11.0f, 1e-4) << "an offset adds to the position the card was made with";
  // Far past the last key, with neither a next state nor a loop: Second stays current at its last
  // key, x = 10 + 4 = 14.
  a.advance(5);
  EXPECT_EQ(a.currentState(), "Second");
  EXPECT_NEAR(card.localPosition().x, 14.0f, 1e-4) << "holds its last pose";
}

TEST_F(AnimatorTest, LoopingStateStartsOver) {
  AnimatorState pulse = grow("Pulse");
  pulse.loop = true;
  auto& a = animator({pulse});
  // Two whole rounds and 0.25 s of a third in one call, so the wrap has to carry the remainder and
  // not restart at 0.
  a.advance(2.25f);
  EXPECT_EQ(a.currentState(), "Pulse");
  EXPECT_NEAR(a.stateTime(), 0.25f, 1e-5);
  EXPECT_NEAR(cardScale(), 0.5f, 1e-4);
}

TEST_F(AnimatorTest, ChainOfEmptyStatesDoesNotSpinForEver) {
  AnimatorState a1, a2;
  a1.name = "A";
  a1.next = "B";
  a2.name = "B";
  a2.next = "A";
  auto& a = animator({a1, a2});
  // Neither state has tracks, so passing through them uses up no time, and a loop that runs until
  // the time is spent would never return. A failure here is a hang; which of the two states it
  // stops in is left open.
  a.advance(1);
  EXPECT_TRUE(a.currentState() == "A" || a.currentState() == "B");
}

// Idle → (show) Show → Shown → (hide) Hide → Hidden, "show" leading to Show from anywhere.
std::vector<AnimatorState> popUpGraph() {
  AnimatorState idle, show = grow("Show"), shown, hide, hidden;
  idle.name = "Idle";
  // Taken from whichever state is current, unlike the entries in "on", which count only while
  // their own state is current.
  show.enterOn = {"show"};
  show.next = "Shown";
  // No tracks and no next state, so it stays current until "hide" arrives.
  shown.name = "Shown";
  shown.on = {{"hide", "Hide"}};
  hide.name = "Hide";
  hide.tracks.push_back(track(AnimatedProperty::Scale, {{0, {1, 1}}, {0.5f, {0.5f, 0.5f}}}, "Card"));
  // Same time as the last scale key, so the card shrinks fully before it is hidden.
  hide.tracks.push_back(track(AnimatedProperty::Active, {{0.5f, {0, 0}}}, "Card"));
  hide.next = "Hidden";
  hidden.name = "Hidden";
  // The order matters: with no defaultState set, the first entry is where the animator starts and
  // where rebind() returns, and a test below reaches Hide as index 3.
  return {idle, show, shown, hide, hidden};
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndWaitUntilTheyCanBeTaken) {
  auto& a = animator(popUpGraph());
  a.advance(0.1f);
  EXPECT_EQ(a.currentState(), "Idle");

  a.setTrigger("hide");  // Idle has no way out on "hide": it waits
  a.advance(0.1f);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_TRUE(a.isTriggerSet("hide"));

  a.setTrigger("show");
  a.advance(0.5f);
  EXPECT_EQ(a.currentState(), "Show");
  EXPECT_FALSE(a.isTriggerSet("show")) << "a taken trigger is cleared";
  // Completes Show's one second exactly. "hide" is still waiting, yet the step that arrives in
  // Shown does not take it; the next one does.
  a.advance(0.5f);
  EXPECT_EQ(a.currentState(), "Shown");
  a.advance(0.1f);
  EXPECT_EQ(a.currentState(), "Hide") << "the waiting trigger is taken once Shown can use it";
  EXPECT_FALSE(a.isTriggerSet("hide"));
}

TEST_F(AnimatorTest, ResetTriggerAndUnknownTriggers) {
  LogCapture log;
  auto& a = animator(popUpGraph());
  a.setTrigger("hide");
  // Had the trigger stayed set, the advance() below would take it and move from Shown to Hide.
  a.resetTrigger("hide");
  a.play("Shown");
  a.advance(0.1f);
  EXPECT_EQ(a.currentState(), "Shown");

  a.setTrigger("hideII");
  EXPECT_FALSE(a.isTriggerSet("hideII"));
  EXPECT_TRUE(log.contains("no state reacts to the trigger \"hideII\""));
}

TEST_F(AnimatorTest, ActiveKeyActsOnceAsItIsPassed) {
  auto& a = animator(popUpGraph());
  a.play("Hide");
  // Short of the key at 0.5, so the card must still be shown.
  a.advance(0.3f);
  EXPECT_TRUE(card.activeSelf());
  a.advance(0.7f);  // jumps past the key at 0.5 and the end of the state in one step
  EXPECT_FALSE(card.activeSelf());
  EXPECT_EQ(a.currentState(), "Hidden");
  EXPECT_NEAR(cardScale(), 1.0f, 1e-4) << "the last scale key (0.5 of 2)";

  card.setActive(true);  // shown again by other code: the passed key does not act again
  a.advance(0.5f);
  EXPECT_TRUE(card.activeSelf());
}

TEST_F(AnimatorTest, RebindRestoresCapturedValuesAndTheDefaultState) {
  // Added before the first frame, because the alpha to restore is captured when the animator goes
  // live.
  auto& fade = card.addComponent<Fade>();
  auto graph = popUpGraph();
  // Index 3 is Hide.
  graph[3].tracks.push_back(track(AnimatedProperty::Alpha, {{0, {1, 0}}, {0.5f, {0, 0}}}, "Card"));
  graph[3].tracks.push_back(track(AnimatedProperty::Offset, {{0, {0, 0}}, {0.5f, {0, -3}}}, "Card"));
  auto& a = animator(graph);
  frames(engine, 1);  // made live: values captured

  a.play("Hide");
  a.setTrigger("show");
  a.resetTrigger("show");
  // Neither Hide nor Hidden reacts to "hide", so it is still waiting when rebind() is called and
  // there is something to clear.
  a.setTrigger("hide");
  // Past Hide's end at 0.5 s, so the final keys have been applied: alpha 0, y = 20 - 3 = 17, card
  // hidden.
  a.advance(0.6f);
  ASSERT_FALSE(card.activeSelf());
  ASSERT_NEAR(fade.value, 0.0f, 1e-5);
  ASSERT_NEAR(card.localPosition().y, 17.0f, 1e-4);

  a.rebind();
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
  EXPECT_FALSE(a.isTriggerSet("hide")) << "rebind clears the triggers";
  // Idle has no tracks, so nothing is written over the restored values and they can be compared
  // directly.
  EXPECT_FLOAT_EQ(cardScale(), 2.0f);
  EXPECT_FLOAT_EQ(fade.value, 0.8f);
  EXPECT_EQ(card.localPosition(), (Vec3{10, 20, 0}));
  EXPECT_FALSE(card.activeSelf()) << "shown or hidden is left as it is";
}

TEST_F(AnimatorTest, RebindAppliesTheDefaultStatesFirstPoseAtOnce) {
  auto& a = animator({grow("Show")});
  frames(engine, 1);
  a.advance(1);
  ASSERT_NEAR(cardScale(), 2.0f, 1e-5);
  // Restores the captured 2 and then applies the first key of Show, 0 * 2 = 0, without waiting for
  // a frame or an advance().
  a.rebind();
  EXPECT_NEAR(cardScale(), 0.0f, 1e-5) << "no frame of the full-size card before the pop-in starts";
}

TEST_F(AnimatorTest, MissingTargetsAreReportedAndSkipped) {
  LogCapture log;
  auto state = grow();
  state.tracks.push_back(track(AnimatedProperty::Scale, {{0, {3, 3}}}, "Nowhere"));
  // The card exists but has no Fade in this test, so the target is found and only the alpha has
  // nowhere to go.
  state.tracks.push_back(track(AnimatedProperty::Alpha, {{0, {0.5f, 0}}}, "Card"));
  auto& a = animator({state});
  a.advance(0.5f);
  EXPECT_NEAR(cardScale(), 1.0f, 1e-4) << "the good track still plays";
  EXPECT_TRUE(log.contains("\"Nowhere\", which is not below the animator's object"));
  EXPECT_TRUE(log.contains("no component that takes an alpha"));
}

TEST(AnimatorValidate, NamesWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> change;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no states", [](Animator& a) { a.states.clear(); }, "needs at least one state"},
      {"duplicate", [](Animator& a) { a.states.push_back(a.states[0]); }, "two states are named \"A\""},
      {"next", [](Animator& a) { a.states[0].next = "Zed"; }, "\"next\" names the unknown state \"Zed\""},
      {"on",
       [](Animator& a) {
         a.states[0].on = {{"go", "Zed"}};
       },
       "the trigger \"go\" leads to the unknown state \"Zed\""},
      {"default", [](Animator& a) { a.defaultState = "Zed"; }, "\"defaultState\" names the unknown state \"Zed\""},
  };
  for (auto& c : cases) {
    Animator a;
    a.states.resize(1);
    a.states[0].name = "A";
    // Checks that the starting point, a single state without tracks, is valid, so the error that
    // follows can come only from the case's change.
    ASSERT_TRUE(a.validate().ok());
    c.change(a);
    auto r = a.validate();
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << c.what << ": " << r.error();
  }
}

// ---------------------------------------------------------------- content

class AnimatorContent : public ::testing::Test {
 protected:
  // Writes the given animator into the panel's file and builds it from there. It can be called
  // repeatedly in one test, each call replacing the file.
  Result<std::shared_ptr<GameObject>> build(const std::string& animatorJson) {
    content.resource("Ui/panel", R"({"name": "Panel", "components": [)" + animatorJson +
                                     R"(], "children": [{"name": "Card", "scale": [2, 2]}]})");
    // The path is the same each time, so a cached panel from an earlier call must not stand in for
    // the file just written.
    library.clearCache();
    return library.buildTemplate(engine, "Ui/panel");
  }
  // Declared before the library, whose initialiser reads root() from it.
  ContentFolder content{"fx"};
  ContentLibrary library{content.root(), fx_test::fxRegistry()};
  Engine engine;
};

TEST_F(AnimatorContent, PopUpPanelFromAFewLines) {
  auto built = build(R"({"type": "Animator", "updateMode": "unscaledTime", "states": [
      {"name": "Show", "enterOn": "showII", "on": {"hide": "Hide"}, "tracks": [
        {"target": "Card", "ease": "out", "scale": [[0, 0.6], [0.3, 1]]}]},
      {"name": "Hide", "next": "Hidden", "tracks": [
        {"target": "Card", "ease": "in", "scale": [[0, 1], [0.2, 0.6]], "active": [[0.2, false]]}]},
      {"name": "Hidden"}]})");
  ASSERT_TRUE(built.ok()) << built.error();
  GameObject& panel = engine.adopt(std::move(built).value());
  auto* a = panel.getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  GameObject* card = panel.find("Card");
  engine.setTimeScale(0);  // paused: the pop-up still plays on real time
  frames(engine, 1);
  EXPECT_EQ(a->currentState(), "Show");
  // 1.6 is a factor of 0.8, half way from 0.6 to 1. One frame into 0.3 s is well short of that,
  // and the bound does not pin down the exact ease curve.
  EXPECT_LT(card->localScale().x, 1.6f);
  frames(engine, 30);
  EXPECT_NEAR(card->localScale().x, 2.0f, 1e-4);

  a->setTrigger("hide");
  // 0.5 s covers Hide's 0.2 s and the move to Hidden, which has no tracks, so the scale stays at
  // 0.6 * 2 = 1.2.
  frames(engine, 30);
  EXPECT_EQ(a->currentState(), "Hidden");
  EXPECT_FALSE(card->activeSelf());
  EXPECT_NEAR(card->localScale().x, 1.2f, 1e-4);

  a->rebind();
  a->setTrigger("showII");
  // Needed because rebind() leaves the card hidden and Show has no "active" key to bring it back.
  card->setActive(true);
  frames(engine, 30);
  EXPECT_EQ(a->currentState(), "Show");
  EXPECT_NEAR(card->localScale().x, 2.0f, 1e-4);
}

TEST_F(AnimatorContent, BadDescriptionsGetErrorsThatSayWhereAndWhat) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Some messages are matched by what they offer instead of the bad value: the "realtime" case
  // looks for "unscaledTime", so the error has to mention a mode that is accepted.
  const std::vector<Case> cases = {
      {R"({"type": "Animator", "states": []})", "needs at least one state"},
      {R"({"type": "Animator", "states": [{"name": "A", "next": "B"}]})", "unknown state \"B\""},
      {R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"scale": [[0.5, 1], [0.2, 2]]}]}]})",
       "keys must be in order of time"},
      {R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"alpha": [[0, 1.5]]}]}]})",
       "an alpha must be from 0 to 1"},
      {R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"target": "Card"}]}]})",
       "needs at least one of \"scale\""},
      {R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"colour": [[0, 1]]}]}]})",
       "unknown key \"colour\""},
      {R"({"type": "Animator", "states": [{"name": "A", "speed": 2}]})", "state \"A\": unknown key \"speed\""},
      {R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"active": [[0, 1]]}]}]})",
       "expected true or false"},
      {R"({"type": "Animator", "states": [{"name": "A", "tracks": [{"scale": [[0, 1]], "ease": "bouncy"}]}]})",
       "\"ease\""},
      {R"({"type": "Animator", "updateMode": "realtime", "states": [{"name": "A"}]})", "\"unscaledTime\""},
  };
  for (auto& c : cases) {
    auto built = build(c.json);
    ASSERT_FALSE(built.ok()) << c.json;
    // Each error must give the file, the component type and the reason, so that an author can find
    // the mistake from the message alone.
    EXPECT_NE(built.error().find("resources/Ui/panel.json"), std::string::npos) << built.error();
    EXPECT_NE(built.error().find("Animator"), std::string::npos) << built.error();
    EXPECT_NE(built.error().find(c.message), std::string::npos) << c.json << "\n" << built.error();
  }
}

}  // namespace
