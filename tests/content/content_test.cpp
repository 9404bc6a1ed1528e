// Scenes and templates from JSON: building, references, template copies, scene replacement, and the
// error every kind of bad content must give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/component_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "tests/support/content_folder.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes JSON scenes and templates into a test content folder, lets ContentLibrary build them into
// a real Engine, and checks the resulting objects or the error text. Widget carries fields of many
// kinds, from plain numbers to references and handlers, and SetUp registers them by name so that
// JSON can fill them in. Most tests load through the engine, which asks the library as its scene
// source, while the error tests call the library directly to get the message. Files go through
// write, which also clears the library's cache.
enum class Mode { Slow, Fast };

struct Widget : Component {
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Color tint;
  Mode mode = Mode::Slow;
  std::vector<int> list;
  ObjectRef other;
  Ref<Widget> peer;
  TemplateRef spawn;
  std::vector<MethodBinding> actions;
  int pressed = 0;
  // Three states: -1 means awake never ran, 0 that it ran with peer still empty, and 1 that peer
  // was already linked.
  int awakeSawPeer = -1;
  void awake() override { awakeSawPeer = peer ? 1 : 0; }
  void btnPress() { ++pressed; }
};

}  // namespace

// A specialisation has to be declared in a namespace that encloses the primary template, so the
// unnamed namespace is closed before it and reopened after. It also has to come before the
// registration of "mode", which relies on it.
template <>
struct engine::EnumNames<Mode> {
  // These strings are what JSON must contain, and the error for a wrong value lists them in this
  // order.
  static constexpr std::pair<Mode, const char*> values[] = {{Mode::Slow, "Slow"}, {Mode::Fast, "Fast"}};
};

namespace {

class Content : public ::testing::Test {
 protected:
  // Runs before each test, so Widget is registered under the same name again and again in the
  // registry returned by global(). The library has to exist before the engine is given its
  // pointer.
  void SetUp() override {
    ComponentRegistry::global()
        .add<Widget>("Widget")
        .field("count", &Widget::count)
        .field("speed", &Widget::speed)
        .field("flag", &Widget::flag)
        .field("label", &Widget::label)
        .field("offset", &Widget::offset)
        .field("tint", &Widget::tint)
        .field("mode", &Widget::mode)
        .field("list", &Widget::list)
        .field("other", &Widget::other)
        .field("peer", &Widget::peer)
        .field("spawn", &Widget::spawn)
        .field("actions", &Widget::actions)
        .method("btnPress", &Widget::btnPress);
    fs::create_directories(root / "resources" / "Props");
    fs::create_directories(root / "sounds");
    library = std::make_unique<ContentLibrary>(root);
    engine.setSceneSource(library.get());
  }
  // Clearing the cache matters when a test writes the same path more than once, as the bad content
  // test does: content read earlier could otherwise stand in for the new text.
  void write(const std::string& relative, const std::string& text) {
    folder.write(relative, text);
    library->clearCache();
  }
  // The member order counts. root is initialised from folder, and destruction runs in reverse, so
  // the engine goes before the library it points to, and the library before the folder.
  ContentFolder folder{"content"};
  const fs::path root = folder.root();
  std::unique_ptr<ContentLibrary> library;
  Engine engine;
};

TEST_F(Content, BuildsFieldsReferencesAndHandlers) {
  write("resources/Props/crate.json",
        R"({"name": "crate", "tag": "box", "components": [{"type": "Widget", "count": 3}]})");
  write("scenes/a.json", R"({"objects": [
    {"name": "A", "position": [1, 2], "rotation": 30, "components": [{"type": "Widget",
      "count": 7, "speed": 2.5, "flag": true, "label": "分数", "offset": [1, -1], "tint": "#ff000080",
      "mode": "Fast", "list": [1, 2, 3], "other": "B/C", "peer": "B", "spawn": "Props/crate",
      "actions": [{"target": "B", "type": "Widget", "method": "btnPress"}]}]},
    {"name": "B", "components": [{"type": "Widget"}], "children": [{"name": "C", "active": false}]},
    {"template": "Props/crate", "name": "crate2", "position": [5, 0]}
  ]})");
  ASSERT_TRUE(engine.loadSceneNow("a").ok());
  Widget* a = engine.findByPath("A")->getComponent<Widget>();
  Widget* b = engine.findByPath("B")->getComponent<Widget>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->count, 7);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->label, "分数");
  EXPECT_EQ(a->offset, Vec2(1, -1));
  // The last two hex digits of the colour are alpha: 80 hex is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(a->mode, Mode::Fast);
  EXPECT_EQ(a->list, (std::vector<int>{1, 2, 3}));
  // C is inactive and listed after A, yet the path "B/C" still resolves.
  EXPECT_EQ(a->other.get(), engine.findByPath("B/C"));
  // The JSON names an object, and the typed reference picks the Widget on it.
  EXPECT_EQ(a->peer.get(), b);
  EXPECT_EQ(a->awakeSawPeer, 1) << "references are linked before any component wakes";
  EXPECT_EQ(a->spawn.path, "Props/crate");
  ASSERT_EQ(a->actions.size(), 1u);
  a->actions[0].invoke();
  // The handler was bound to B's own Widget, so invoking it from A changes b.
  EXPECT_EQ(b->pressed, 1);
  GameObject* crate = engine.findByPath("crate2");
  ASSERT_TRUE(crate);
  // The tag and the count come from the template, while the scene entry supplies its own name and
  // position.
  EXPECT_EQ(crate->tag(), "box");
  EXPECT_EQ(crate->position().x, 5);
  EXPECT_EQ(crate->getComponent<Widget>()->count, 3);
}

TEST_F(Content, TemplateCopiesKeepTheirRootNameAndPlacement) {
  write("resources/Props/crate.json", R"({"name": "crate", "components": [{"type": "Widget"}]})");
  auto made = engine.instantiate("Props/crate", {3, 4}, 45);
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ((*made)->name(), "crate");
  EXPECT_EQ((*made)->position().xy(), Vec2(3, 4));
  EXPECT_FLOAT_EQ((*made)->rotation(), 45);
  EXPECT_EQ(engine.findByPath("crate"), *made);
  // A missing template is reported through the result, with no object made.
  EXPECT_FALSE(engine.instantiate("Props/none", {0, 0}, 0).ok());
}

TEST_F(Content, LoadReplacesTheSceneAndKeepsKeptObjects) {
  write("scenes/one.json", R"({"objects": [{"name": "Old"}, {"name": "Kept"}]})");
  write("scenes/two.json", R"({"objects": [{"name": "New"}]})");
  ASSERT_TRUE(engine.loadSceneNow("one").ok());
  engine.keepAcrossLoads(*engine.findByPath("Kept"));
  std::vector<std::string> told;
  // Added after "one" has loaded, so the listener hears of "two" alone.
  engine.addSceneLoadedListener([&](const std::string& name) { told.push_back(name); });
  engine.loadScene("two");
  EXPECT_TRUE(engine.findByPath("Old")) << "a load takes effect at the end of the frame";
  engine.step(1.0 / 60);
  EXPECT_FALSE(engine.findByPath("Old"));
  EXPECT_TRUE(engine.findByPath("New"));
  EXPECT_TRUE(engine.findByPath("Kept"));
  EXPECT_EQ(told, std::vector<std::string>{"two"});
  EXPECT_EQ(engine.sceneName(), "two");
}

TEST_F(Content, BadSceneKeepsTheCurrentOne) {
  write("scenes/good.json", R"({"objects": [{"name": "Here"}]})");
  write("scenes/bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  ASSERT_TRUE(engine.loadSceneNow("good").ok());
  engine.loadScene("bad");
  // The queued load is carried out in this step and fails there, so its message is read from
  // lastSceneError() afterwards.
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.findByPath("Here"));
  EXPECT_EQ(engine.sceneName(), "good");
  EXPECT_NE(engine.lastSceneError().find("unknown component type \"Nope\""), std::string::npos);
}

TEST_F(Content, EveryKindOfBadContentNamesFilePlaceAndProblem) {
  write("resources/Props/self.json", R"({"template": "Props/self"})");
  struct Case {
    const char* scene;
    const char* expected;  // fragments of the message, in order
    std::vector<std::string> fragments;
  };
  // Misspelt keys such as "colour" and "cuont" must be errors, not ignored, and values are not
  // converted: 2.5 is refused for an int and true for a float.
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": "A",})", "", {"scenes/bad.json:1:", "syntax error"}},
      {R"({"things": []})", "", {"scenes/bad.json", "\"objects\" array"}},
      {R"({"objects": [{"tag": "x"}]})", "", {"/objects/0", "needs a \"name\""}},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "", {"unknown key \"colour\""}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "",
       {"object \"A\"", "unknown component type \"Nope\""}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "cuont": 1}]}]})",
       "",
       {"Widget", "no field \"cuont\""}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "count": "three"}]}]})",
       "",
       {"field \"count\"", "expected an integer, got the string \"three\""}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "count": 2.5}]}]})",
       "",
       {"expected an integer"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "speed": true}]}]})",
       "",
       {"expected a number, got true"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "offset": [1]}]}]})",
       "",
       {"expected an array of 2 numbers"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "tint": "red"}]}]})", "", {"expected a colour"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "mode": "Medium"}]}]})",
       "",
       {"expected one of \"Slow\", \"Fast\""}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "other": "Nowhere/X"}]}]})",
       "",
       {"field \"other\"", "no object at the path \"Nowhere/X\""}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "peer": "B"}]}, {"name": "B"}]})",
       "",
       {"has no component of the expected type"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "spawn": "Props/missing"}]}]})",
       "",
       {"no template \"Props/missing\""}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "spawn": "../../etc/passwd"}]}]})",
       "",
       {"not a valid resource path"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "actions": [{"target": "A", "method": "btnNope"}]}]}]})",
       "",
       {"has a handler \"btnNope\""}},
      {R"({"objects": [{"template": "Props/self"}]})", "", {"scenes/bad.json", "cycle: Props/self -> Props/self"}},
  };
  for (auto& c : cases) {
    write("scenes/bad.json", c.scene);
    auto r = library->buildScene(engine, "bad");
    ASSERT_FALSE(r.ok()) << c.scene;
    // Each search starts where the previous fragment was found, so the fragments must appear in
    // the listed order. With "object \"A\"" found at position 30, say, the next one is looked for
    // from 30 on.
    std::size_t at = 0;
    for (auto& f : c.fragments) {
      const auto found = r.error().find(f, at);
      EXPECT_NE(found, std::string::npos) << "message: " << r.error() << "\nlacks: " << f;
      if (found != std::string::npos) at = found;
    }
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the scene's file name, even when the fault lies in a template.
    EXPECT_EQ(r.error().rfind("scenes/bad.json", 0), 0u) << r.error();
  }
}

TEST_F(Content, NamesCannotReachOutsideTheContentFolder) {
  // Covers parent steps at the start and in the middle, an absolute path, a backslash, an empty
  // name, a colon and an empty path segment. The name check is tested by itself because buildScene
  // would also fail for a file that does not exist.
  for (const char* name : {"../secret", "/etc/passwd", "a/../../b", "a\\b", "", "c:x", "a//b"}) {
    EXPECT_FALSE(isSafeContentName(name)) << name;
    EXPECT_FALSE(library->buildScene(engine, name).ok()) << name;
  }
  EXPECT_TRUE(isSafeContentName("Player/player0"));
  EXPECT_TRUE(isSafeContentName("lv30"));
}

TEST_F(Content, CheckAllReportsEveryBrokenFile) {
  write("scenes/ok.json", R"({"objects": [{"name": "A"}]})");
  write("scenes/broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  write("resources/Props/broken.json", R"({"name": "p", "children": 3})");
  const auto errors = library->checkAll(engine);
  // The valid scene adds no entry, the first broken file does not stop the check, and scenes are
  // reported before resources.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("scenes/broken.json"), std::string::npos);
  EXPECT_NE(errors[1].find("resources/Props/broken.json"), std::string::npos);
}

}  // namespace

namespace {
struct Linked : Component {
  ObjectRef target;
  // Tells a single call with the linked object apart from an early call with an empty reference
  // followed by a second one.
  int setCalls = 0;
  void setTarget(ObjectRef t) {
    target = t;
    ++setCalls;
  }
};

TEST_F(Content, PropertiesOfReferenceKindsAreSetOnceLinked) {
  // Registered with a getter and a setter instead of a member pointer, so loading has to go
  // through setTarget. A names B, which comes later in the file, so the setter can be called with
  // the right object only after both exist.
  ComponentRegistry::global().add<Linked>("Linked").property<ObjectRef>(
      "target", [](const Linked& l) { return l.target; }, [](Linked& l, ObjectRef t) { l.setTarget(t); });
  write("scenes/p.json",
        R"({"objects": [{"name": "A", "components": [{"type": "Linked", "target": "B"}]}, {"name": "B"}]})");
  ASSERT_TRUE(engine.loadSceneNow("p").ok());
  Linked* l = engine.findByPath("A")->getComponent<Linked>();
  EXPECT_EQ(l->setCalls, 1);
  EXPECT_EQ(l->target.get(), engine.findByPath("B"));
}
}  // namespace
