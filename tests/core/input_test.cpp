// Input across screens through the real engine: everything held ends with a scene load or a watched
// replay, what the devices still hold waits for its release, and a screen's components have started
// before anything of its first frame reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

// A scene source of one empty scene, enough to load it again and again.
class EmptyScenes : public SceneSource {
 public:
  bool sceneExists(const std::string&) const override { return true; }
  Result<std::vector<std::shared_ptr<GameObject>>> buildScene(Engine&, const std::string&) override {
    return std::vector<std::shared_ptr<GameObject>>{};
  }
  Result<std::shared_ptr<GameObject>> buildTemplate(Engine&, const std::string& path) override {
    return fail("no template " + path);
  }
};

class HeldAcrossScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(&scenes);
    ASSERT_TRUE(engine.loadSceneNow("first").ok());
  }
  void frame() { engine.step(1.0 / 60); }
  void newScreen() {
    engine.loadScene("next");
    frame();
  }
  Input& input() { return engine.input(); }
  EmptyScenes scenes;
  Engine engine;
};

TEST_F(HeldAcrossScreens, WhatIsHeldEndsWithASceneLoadAndWaitsForItsRelease) {
  input().push(KeyEvent{Key::Left, true});
  input().push(PadEvent{PadButton::A, true});
  input().push(ControlEvent{"gas", true});
  input().push(PointerEvent{4, PointerEvent::Phase::Down, {10, 10}});
  frame();
  ASSERT_TRUE(input().keyHeld(Key::Left));
  ASSERT_TRUE(input().padHeld(PadButton::A));
  ASSERT_TRUE(input().controlHeld("gas"));
  ASSERT_EQ(input().pointers().size(), 1u);

  newScreen();
  EXPECT_FALSE(input().keyHeld(Key::Left)) << "a pedal held on one screen does not drive the next";
  EXPECT_FALSE(input().padHeld(PadButton::A));
  EXPECT_FALSE(input().controlHeld("gas"));
  EXPECT_TRUE(input().pointers().empty());

  // The same finger dragging on, and the keys still down: nothing reaches the new screen.
  input().push(PointerEvent{4, PointerEvent::Phase::Move, {20, 20}});
  frame();
  EXPECT_TRUE(input().pointers().empty());
  EXPECT_TRUE(input().pointerEvents().empty());
  EXPECT_FALSE(input().keyHeld(Key::Left));

  // Released and pressed again: now it counts, as a press.
  input().push(KeyEvent{Key::Left, false});
  input().push(PadEvent{PadButton::A, false});
  input().push(PointerEvent{4, PointerEvent::Phase::Up, {20, 20}});
  frame();
  EXPECT_TRUE(input().pointerEvents().empty()) << "the release of a press made on the old screen";
  input().push(KeyEvent{Key::Left, true});
  input().push(PadEvent{PadButton::A, true});
  input().push(PointerEvent{4, PointerEvent::Phase::Down, {30, 30}});
  frame();
  EXPECT_TRUE(input().keyHeld(Key::Left));
  EXPECT_TRUE(input().keyPressedThisFrame(Key::Left));
  EXPECT_TRUE(input().padPressedThisFrame(PadButton::A));
  ASSERT_EQ(input().pointers().size(), 1u);
  EXPECT_TRUE(input().pointers()[0].pressedThisFrame);
}

TEST_F(HeldAcrossScreens, AKeyPressedAndReleasedBeforeTheLoadIsNotWaitedFor) {
  input().push(KeyEvent{Key::Escape, true});
  frame();
  input().push(KeyEvent{Key::Escape, false});
  frame();
  newScreen();
  input().push(KeyEvent{Key::Escape, true});
  frame();
  EXPECT_TRUE(input().keyPressedThisFrame(Key::Escape));
}

TEST_F(HeldAcrossScreens, AfterAWatchTheGameHoldsWhatTheDevicesHoldNotWhatTheReplayHeld) {
  input().push(KeyEvent{Key::Right, true});
  frame();
  // A replay takes over: it holds the gas; the player lets go of the brake meanwhile and takes the
  // gas key, and those events wait aside.
  input().holdExternal(true);
  input().restoreHeld(HeldInput{{Key::Left}, {"gas"}, {}, {}});
  input().push(KeyEvent{Key::Right, false});
  input().push(KeyEvent{Key::Up, true});
  frame();
  ASSERT_TRUE(input().keyHeld(Key::Left));
  ASSERT_FALSE(input().keyHeld(Key::Up));
  input().holdExternal(false);
  (void)input().takeHeldBack();
  input().endHeld();
  frame();
  EXPECT_FALSE(input().keyHeld(Key::Left)) << "the replay's hands let go";
  EXPECT_FALSE(input().controlHeld("gas"));
  EXPECT_FALSE(input().keyHeld(Key::Right));
  EXPECT_FALSE(input().keyHeld(Key::Up)) << "taken while watching: waits for its release";
  input().push(KeyEvent{Key::Up, false});
  input().push(KeyEvent{Key::Right, true});
  frame();
  EXPECT_TRUE(input().keyPressedThisFrame(Key::Right)) << "released before the end of the watch: free";
}

TEST_F(HeldAcrossScreens, EventsWaitingForTheirReleaseAreLeftOutOfRecordings) {
  std::vector<std::string> seen;
  input().setObserver([&](std::uint64_t, const InputEvent& e) {
    if (auto* k = std::get_if<KeyEvent>(&e))
      seen.push_back(std::string(k->down ? "down " : "up ") + std::to_string(int(k->key)));
  });
  input().push(KeyEvent{Key::Left, true});
  frame();
  newScreen();
  input().push(KeyEvent{Key::Left, false});
  input().push(KeyEvent{Key::Right, true});
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"down 0", "down 1"}));
}

// What a screen's first frame delivers finds its components started.
class StartProbe : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void start() override { log->push_back("start"); }
};

TEST_F(HeldAcrossScreens, ComponentsStartBeforeTheFirstFramesInputReachesThem) {
  std::vector<std::string> log;
  engine.setHostHandler([&](const std::string& text) { log.push_back("host " + text); });
  auto& probe = engine.createObject("probe").addComponent<StartProbe>();
  probe.log = &log;
  input().push(HostMessage{"RewardX"});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "host RewardX"}));
}

}  // namespace
