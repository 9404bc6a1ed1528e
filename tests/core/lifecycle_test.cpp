// The component lifecycle through the real engine: order of hooks, activation, destroy and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;

namespace {

// Steps a real Engine frame by frame and checks which component hooks run, and in what order.
// Probe appends its id and the hook's name to this shared list, so comparing the list with an
// expected one checks presence, absence and order together. The fixture empties it before each
// test and gives each test its own Engine, which frame advances by 1/60 s. Tests that need other
// behaviour, such as throwing or destroying a neighbour, define their own components.
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  explicit Probe(std::string name) : id(std::move(name)) {}
  std::string id;
  void awake() override { g_log.push_back(id + ":awake"); }
  void onEnable() override { g_log.push_back(id + ":enable"); }
  void start() override { g_log.push_back(id + ":start"); }
  void update() override { g_log.push_back(id + ":update"); }
  void onDisable() override { g_log.push_back(id + ":disable"); }
  void onDestroy() override { g_log.push_back(id + ":destroy"); }
};

Probe& probe(GameObject& o, std::string id) {
  return o.addComponent<Probe>(std::move(id));
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  void frame() { engine.step(1.0 / 60); }
  Engine engine;
};

TEST_F(Lifecycle, HooksRunInOrderAcrossFrames) {
  auto& o = engine.createObject("a");
  probe(o, "a");
  // Adding a component to an active object wakes and enables it at once, while start waits for the
  // first frame and runs just before the first update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:awake", "a:enable"}));
  frame();
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update"}));
  g_log.clear();
  engine.destroy(o);
  EXPECT_TRUE(g_log.empty()) << "destroy waits for the end of the frame";
  frame();
  // The object is still alive during the frame in which it goes, so it gets one more update before
  // disable and destroy.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:update", "a:disable", "a:destroy"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
  auto& parent = engine.createObject("p");
  // The child itself is never deactivated: an inactive parent is enough to hold back its hooks,
  // including awake.
  parent.setActive(false);
  auto& child = engine.createObject("c", &parent);
  probe(child, "c");
  frame();
  EXPECT_TRUE(g_log.empty());
  parent.setActive(true);
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update"}));
  g_log.clear();
  parent.setActive(false);
  frame();
  // Disabling happens in setActive, and the frame after it adds no update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c:disable"}));
}

TEST_F(Lifecycle, DisabledComponentWakesButDoesNotStart) {
  auto& o = engine.createObject("o");
  o.setActive(false);
  auto& p = probe(o, "p");
  // Switched off while the object is inactive, so that the first activation meets a disabled
  // component: awake depends on the object alone, enable and start also on the component.
  p.setEnabled(false);
  o.setActive(true);
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:awake"}));
  p.setEnabled(true);
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update"}));
}

TEST_F(Lifecycle, DestroyedTargetsReadAsEmptyThroughEveryHandle) {
  auto& o = engine.createObject("o");
  auto& child = engine.createObject("child", &o);
  auto& p = probe(child, "p");
  ObjectRef objectRef(&o), childRef(&child);
  Ref<Probe> probeRef(&p);
  // Only the parent is named here. The child and its probe go with it, and all three handles read
  // empty at once.
  engine.destroyImmediate(o);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(engine.findByPath("o"), nullptr);
  frame();  // memory is released at the end of the frame; the handles stay empty
  EXPECT_FALSE(probeRef);
}

TEST_F(Lifecycle, DelayedDestroyRunsOnGameTime) {
  auto& o = engine.createObject("o");
  ObjectRef ref(&o);
  engine.destroy(o, 0.5f);
  // 0.5 s is 30 frames of 1/60 s. 29 frames reach about 0.483 s, the 100 frames at time scale 0
  // add nothing, and the one after them completes the half second.
  for (int i = 0; i < 29; ++i) frame();
  EXPECT_TRUE(ref);
  engine.setTimeScale(0);
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_TRUE(ref) << "a delayed destroy waits in game time";
  engine.setTimeScale(1);
  frame();
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAnotherComponentDuringUpdateIsSafe) {
  struct Killer : Component {
    ObjectRef victim;
    void update() override {
      // From the second frame on the handle is empty, so the victim is destroyed only once.
      if (auto* v = victim.get()) v->engine().destroyImmediate(*v);
    }
  };
  // a is created before b, so its update can remove b while the engine is still going through the
  // components of that frame.
  auto& a = engine.createObject("a");
  auto& b = engine.createObject("b");
  auto& k = a.addComponent<Killer>();
  k.victim = ObjectRef(&b);
  probe(b, "b");
  frame();
  frame();
  EXPECT_EQ(engine.findByPath("b"), nullptr);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b:destroy"), 1);
}

TEST_F(Lifecycle, PathsAndChildrenAndFind) {
  auto& root = engine.createObject("Canvas");
  auto& panel = engine.createObject("PanelWin", &root);
  auto& label = engine.createObject("Score", &panel);
  EXPECT_EQ(engine.findByPath("Canvas/PanelWin/Score"), &label);
  // The path given to find is relative, so it leaves out the name of the object searched from.
  EXPECT_EQ(root.find("PanelWin/Score"), &label);
  EXPECT_EQ(root.child(0), &panel);
  // An index past the last child gives null, not an error.
  EXPECT_EQ(root.child(5), nullptr);
  EXPECT_EQ(label.path(), "Canvas/PanelWin/Score");
  label.setTag("flag");
  EXPECT_EQ(engine.findWithTag("flag"), std::vector<GameObject*>{&label});
  // The label is inactive only through its parent, which is enough to hide it from a search by
  // tag.
  panel.setActive(false);
  EXPECT_TRUE(engine.findWithTag("flag").empty());
  EXPECT_EQ(engine.findByPath("Canvas/PanelWin/Score"), &label) << "paths reach inactive objects";
}

TEST_F(Lifecycle, FindFirstSearchesSceneThenKept) {
  auto& kept = engine.createObject("kept");
  auto& pk = probe(kept, "k");
  engine.keepAcrossLoads(kept);
  auto& scene = engine.createObject("scene");
  auto& ps = probe(scene, "s");
  // The kept object was created first, so creation order would give pk. The scene's own objects
  // are searched before the kept ones, and inactive ones are passed over.
  EXPECT_EQ(engine.findFirst<Probe>(), &ps);
  scene.setActive(false);
  EXPECT_EQ(engine.findFirst<Probe>(), &pk);
}

TEST_F(Lifecycle, WorldTransformsComposeThroughParents) {
  auto& parent = engine.createObject("p");
  parent.setLocalPosition({10, 0});
  parent.setLocalRotation(90);
  parent.setLocalScale({2, 2, 1});
  auto& child = engine.createObject("c", &parent);
  child.setLocalPosition({1, 0});
  // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by the
  // parent's (10, 0) to (10, 2).
  EXPECT_NEAR(child.position().x, 10, 1e-5);
  EXPECT_NEAR(child.position().y, 2, 1e-5);
  EXPECT_FLOAT_EQ(child.rotation(), 90);
  child.setPosition({0, 0});
  // The reverse path: world (0, 0) less the parent's (10, 0) is (-10, 0), turned back by 90
  // degrees it is (0, 10), and divided by the scale of 2 it is (0, 5).
  EXPECT_NEAR(child.localPosition().x, 0, 1e-5);
  EXPECT_NEAR(child.localPosition().y, 5, 1e-5);
  // Detaching keeps the world position and rotation, so the local values have to be worked out
  // anew.
  child.setParent(nullptr);
  EXPECT_NEAR(child.position().x, 0, 1e-5);
  EXPECT_NEAR(child.position().y, 0, 1e-5);
  EXPECT_FLOAT_EQ(child.rotation(), 90);
}

}  // namespace

namespace {
TEST_F(Lifecycle, AnErrorInAHookEndsThatCallOnly) {
  struct Thrower : Component {
    int updates = 0;
    void update() override {
      ++updates;
      throw std::runtime_error("The list get random need count > 0");
    }
  };
  LogCapture log;
  auto& t = engine.createObject("t").addComponent<Thrower>();
  probe(engine.createObject("after"), "after");
  frame();
  frame();
  // The count reaches 2, so a component that threw is still called in the next frame.
  EXPECT_EQ(t.updates, 2);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "after:update"), 2) << "other components still run";
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines[0].find("\"t\" failed in update: The list get random need count > 0"), std::string::npos)
      << log.lines[0];
}
}  // namespace

namespace {
TEST_F(Lifecycle, ComponentsWithoutFrameStepsStillLiveTheirLifecycle) {
  struct Quiet : Probe {
    // Opting out in the constructor takes effect before the component is added to an object, and
    // it drops update but not start.
    Quiet() : Probe("q") { skipFrameSteps(); }
  };
  auto& o = engine.createObject("o");
  o.addComponent<Quiet>();
  frame();
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"q:awake", "q:enable", "q:start"})) << "no update for a quiet component";
  o.setActive(false);
  // No frame is stepped here: the disable hook runs inside setActive.
  EXPECT_EQ(g_log.back(), "q:disable");
}
// Lookups by component type are kept per object: each must still see components come and go,
// including one destroyed a moment earlier in the same teardown.
class Sibling : public Component {
 public:
  // Looks for a Probe on its own object while that object is being torn down, and logs the answer
  // for the test to read.
  void onDestroy() override {
    g_log.push_back(gameObject().getComponent<Probe>() ? "probe still there" : "probe gone");
  }
};

TEST_F(Lifecycle, ComponentLookupsFollowAddsAndDestroys) {
  auto& o = engine.createObject("o");
  EXPECT_EQ(o.getComponent<Probe>(), nullptr);
  auto& first = probe(o, "first");
  EXPECT_EQ(o.getComponent<Probe>(), &first) << "added after a lookup that found nothing";
  auto& second = probe(o, "second");
  EXPECT_EQ(o.getComponents<Probe>(), (std::vector<Probe*>{&first, &second}));
  EXPECT_EQ(o.getComponent<Component>(), &first) << "a lookup by base class";
  engine.destroyImmediate(first);
  // Removing the first probe must also drop it from the remembered lookup, or this would return a
  // destroyed component.
  EXPECT_EQ(o.getComponent<Probe>(), &second);
  engine.destroy(second);
  EXPECT_EQ(o.getComponent<Probe>(), &second) << "a deferred destroy takes effect at the end of the frame";
  frame();
  EXPECT_EQ(o.getComponent<Probe>(), nullptr);
  EXPECT_TRUE(o.getComponents<Probe>().empty());

  auto& torn = engine.createObject("torn");
  // The probe is added before Sibling and so is destroyed before it.
  probe(torn, "p");
  torn.addComponent<Sibling>();
  // This lookup also makes the object remember its Probe, so a stale entry would show up during
  // the teardown below.
  EXPECT_NE(torn.getComponent<Probe>(), nullptr);
  engine.destroyImmediate(torn);
  EXPECT_EQ(g_log.back(), "probe gone") << "a component destroyed earlier in the teardown reads as gone";
}

// A search by tag skips the walk when no object carries the tag; it must follow every retag.
TEST_F(Lifecycle, FindWithTagFollowsRetagsAndFrees) {
  auto& a = engine.createObject("a");
  EXPECT_TRUE(engine.findWithTag("bomb").empty());
  a.setTag("bomb");
  auto& b = engine.createObject("b", &a);
  b.setTag("bomb");
  // Tagged objects come back with the parent before its child.
  EXPECT_EQ(engine.findWithTag("bomb"), (std::vector<GameObject*>{&a, &b}));
  a.setTag("Untagged");
  EXPECT_EQ(engine.findWithTag("bomb"), std::vector<GameObject*>{&b});
  // The tag leaves with the object when the frame ends, without a setTag call, so freeing has to
  // update the tag's count too.
  engine.destroy(b);
  frame();
  EXPECT_TRUE(engine.findWithTag("bomb").empty());
  auto& c = engine.createObject("c");
  c.setTag("bomb");
  EXPECT_EQ(engine.findWithTag("bomb"), std::vector<GameObject*>{&c}) << "a tag counted out and in again";
}
}  // namespace
