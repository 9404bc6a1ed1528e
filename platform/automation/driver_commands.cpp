/*
 * Fills the driver's two tables, the commands and the targets of `print`, with small closures over
 * the runtime. A handler checks its words first, then acts, and hands a result to answer() when it
 * has one to give. Player and host input is pushed to the engine as events and takes effect in a
 * frame: several handlers run that frame themselves, while `key`, `pad` and `control` leave it to
 * a later command. A path may hold spaces where it is the whole rest of the line or can be told
 * from the words after it.
 */
#include <cmath>
#include <map>

#include "platform/automation/command_words.hpp"
#include "platform/automation/driver.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/message_text.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world_limits.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "platform/runtime/screen_notice.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

// The driver's commands, one small function per area; see driver.hpp for the language.
namespace engine {

using nlohmann::json;

namespace {

// The words between the first and the last, as written: a TYPE@PATH whose path holds spaces.
std::string middleWords(const Driver::Args& a) {
  // Cuts the last word off the trimmed line: "Button@Main Menu/Play onClick" gives "Button@Main
  // Menu/Play". There must be at least one word, which the callers make sure of by asking for two.
  std::string joined = a.restAfter(0);
  const std::string last = a.words.back();
  return trim(joined.substr(0, joined.size() - last.size()));
}

json describeObject(const GameObject& o) {
  json components = json::array();
  for (auto& c : o.components()) {
    // Destroyed components can still be in the object's list and are left out.
    if (c->destroyed()) continue;
    const ComponentType* t = typeOf(*c);
    components.push_back(t ? t->name : std::string("(unregistered)"));
  }
  const Vec3 p = o.position();
  json described = {{"path", o.path()},       {"active", o.activeInHierarchy()}, {"tag", o.tag()},
                    {"position", {p.x, p.y}}, {"rotation", o.rotation()},        {"components", components}};
  // A UI element also says where the last layout put it on screen: window pixels, y down.
  if (const auto* rect = o.getComponent<RectTransform>()) {
    const Rect& r = rect->rect();
    described["screenRect"] = {r.x, r.y, r.w, r.h};
  }
  return described;
}

}  // namespace

// Scenes and time: what is loaded, and how far the game runs.
void Driver::addSceneCommands() {
  addCommand("load", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("load SCENE");
    Engine& en = runtime_.engine();
    // The count tells a load that happened from one that failed, since the request itself returns
    // nothing that is looked at here.
    const auto before = en.sceneLoadCount();
    // Loaded between frames, as a frame's end would, and then its first frame is run: the answer
    // comes once the scene's start hooks have run (panels hidden, the vehicle spawned).
    en.loadScene(a.words[0]);
    en.applyRequestedSceneLoad();
    if (en.sceneLoadCount() == before)
      return fail(en.lastSceneError().empty() ? "the scene did not load" : en.lastSceneError());
    runFrames(1);
    return {};
  });
  addCommand("frames", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("frames N");
    auto n = parseInteger(a.words[0], "N");
    if (!n) return fail(n.error());
    // Checked while still a long long, so the conversion to int below cannot change the number.
    // The upper bound is about 46 hours of game time at 60 frames a second.
    if (*n < 0 || *n > 10'000'000) return fail("N must be between 0 and 10000000");
    runFrames(static_cast<int>(*n));
    return {};
  });
  addCommand("wait", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("wait SECONDS");
    auto s = parseNumber(a.words[0], "SECONDS");
    if (!s) return fail(s.error());
    if (*s < 0 || *s > 100000) return fail("SECONDS must be between 0 and 100000");
    // Rounds up to whole frames: 0.01 seconds is 0.6 of a frame and runs one, 0.5 runs 30. The
    // small subtraction keeps a product that lands a hair above a whole number from costing an
    // extra frame; for 0 it still gives 0.
    runFrames(static_cast<int>(std::ceil(*s * 60 - 1e-6)));
    return {};
  });
  addCommand("quit", [this](const Args&) -> Result<void> {
    // Set before closing, so that the run loop ends even when close() fails and the command is
    // answered with an error.
    quit_ = true;
    if (auto r = runtime_.close(); !r) return fail(r.error());
    return {};
  });
}

// What a player or the host does: keys, on-screen controls, clicks, host messages.
void Driver::addInputCommands() {
  // Only pushes the event and runs no frame, so several keys can be put down together before a
  // `frames` command lets the game see them.
  addCommand("key", [this](const Args& a) -> Result<void> {
    static const std::map<std::string, Key> keys = {
        {"left", Key::Left},     {"right", Key::Right}, {"up", Key::Up},         {"down", Key::Down},
        {"escape", Key::Escape}, {"enter", Key::Enter}, {"space", Key::Space},   {"z", Key::Z},
        {"y", Key::Y},           {"s", Key::S},         {"delete", Key::Delete}, {"ctrl", Key::Control},
        {"shift", Key::Shift},   {"plus", Key::Plus},   {"minus", Key::Minus}};
    static const std::string names =
        "left, right, up, down, escape, enter, space, z, y, s, delete, ctrl, shift, plus or minus";
    // The first word is the action and the second the key, so `key down down` presses the down
    // arrow.
    if (a.words.size() != 2 || (a.words[0] != "down" && a.words[0] != "up"))
      return usage("key down|up left|right|up|down|escape|enter|space|z|y|s|delete|ctrl|shift|plus|minus");
    auto it = keys.find(a.words[1]);
    if (it == keys.end()) return fail("unknown key \"" + a.words[1] + "\" (" + names + ")");
    runtime_.engine().input().push(KeyEvent{it->second, a.words[0] == "down"});
    return {};
  });
  //   type TEXT         TEXT typed on the keyboard, then one frame
  addCommand("type", [this](const Args& a) -> Result<void> {
    // The text is the trimmed rest of the line: spaces inside it are typed, those at its ends are
    // not.
    if (a.rest.empty()) return usage("type TEXT");
    runtime_.engine().input().push(TextEvent{a.rest});
    runFrames(1);
    return {};
  });
  //   wheel STEPS X Y   the mouse wheel turned STEPS notches (positive: away from the player) with the
  //                     mouse at window pixels X, Y, then one frame
  addCommand("wheel", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 3) return usage("wheel STEPS X Y");
    auto steps = parseFloat(a.words[0], "STEPS");
    if (!steps) return fail(steps.error());
    auto x = parseFloat(a.words[1], "X");
    if (!x) return fail(x.error());
    auto y = parseFloat(a.words[2], "Y");
    if (!y) return fail(y.error());
    // Pushed after the three values have parsed, so a bad one leaves no event behind.
    runtime_.engine().input().push(WheelEvent{*steps, {*x, *y}});
    runFrames(1);
    return {};
  });
  addCommand("pad", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 2 || (a.words[0] != "down" && a.words[0] != "up"))
      return usage("pad down|up a|b|x|y|back|start|up|down|left|right|lt|rt");
    static const std::map<std::string, PadButton> buttons = {{"a", PadButton::A},
                                                             {"b", PadButton::B},
                                                             {"x", PadButton::X},
                                                             {"y", PadButton::Y},
                                                             {"back", PadButton::Back},
                                                             {"start", PadButton::Start},
                                                             {"up", PadButton::Up},
                                                             {"down", PadButton::Down},
                                                             {"left", PadButton::Left},
                                                             {"right", PadButton::Right},
                                                             {"lt", PadButton::LeftTrigger},
                                                             {"rt", PadButton::RightTrigger}};
    auto it = buttons.find(a.words[1]);
    if (it == buttons.end()) return fail("unknown gamepad button \"" + a.words[1] + "\"");
    runtime_.engine().input().push(PadEvent{it->second, a.words[0] == "down"});
    return {};
  });
  addCommand("control", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 2 || (a.words[0] != "down" && a.words[0] != "up")) return usage("control down|up NAME");
    // The name goes out as given: one that fits no on-screen control is not reported here.
    runtime_.engine().input().push(ControlEvent{a.words[1], a.words[0] == "down"});
    return {};
  });
  addCommand("click", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("click PATH");
    GameObject* o = runtime_.engine().findByPath(a.rest);
    if (!o) return fail("no object at \"" + a.rest + "\"");
    // These checks turn a click on the wrong object into an error with its reason before an event
    // is pushed. The registered type name must be exactly "Button".
    bool hasButton = false;
    for (auto& c : o->components())
      if (const ComponentType* t = typeOf(*c); t && t->name == "Button") hasButton = true;
    if (!hasButton) return fail("the object \"" + a.rest + "\" has no Button");
    if (!o->activeInHierarchy()) return fail("the button \"" + a.rest + "\" is not active");
    // The event names the button by its path; the pointer found above serves the checks.
    runtime_.engine().input().push(ClickEvent{a.rest});
    runFrames(1);
    return {};
  });
  //   pointer down|move|up X Y [ID]   the mouse (ID 0, the default) or a finger at window pixels X, Y,
  //                                   then one frame
  addCommand("pointer", [this](const Args& a) -> Result<void> {
    static const std::map<std::string, PointerEvent::Phase> phases = {
        {"down", PointerEvent::Phase::Down}, {"move", PointerEvent::Phase::Move}, {"up", PointerEvent::Phase::Up}};
    // An unknown phase is refused here, which is why the lookup with at() below cannot throw.
    if (a.words.size() < 3 || a.words.size() > 4 || !phases.count(a.words[0]))
      return usage("pointer down|move|up X Y [ID]");
    auto x = parseFloat(a.words[1], "X");
    if (!x) return fail(x.error());
    auto y = parseFloat(a.words[2], "Y");
    if (!y) return fail(y.error());
    std::int64_t id = 0;
    if (a.words.size() == 4) {
      auto n = parseInteger(a.words[3], "ID");
      if (!n) return fail(n.error());
      id = *n;
    }
    runtime_.engine().input().push(PointerEvent{id, phases.at(a.words[0]), {*x, *y}});
    runFrames(1);
    return {};
  });
  addCommand("host", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("host TEXT");
    runtime_.engine().input().push(HostMessage{a.rest});
    runFrames(1);
    return {};
  });
  //   clipboard             answers the text on the clipboard (what the game copied last)
  //   clipboard copy [TEXT]  puts TEXT there (nothing: empties it), as a player copying it elsewhere
  //                          would, for the game to paste
  addCommand("clipboard", [this](const Args& a) -> Result<void> {
    Application& app = runtime_.engine().app();
    if (a.words.empty())
      answer(app.pastedText());
    else if (a.words[0] == "copy")
      app.copyText(a.restAfter(1));
    else
      return usage("clipboard [copy TEXT]");
    return {};
  });
}

// Looking into the game and calling into it: the store, values, objects, handlers.
void Driver::addInspectionCommands() {
  addCommand("pref", [this](const Args& a) { return pref(a); });
  addCommand("print", [this](const Args& a) -> Result<void> {
    if (a.words.empty()) return usage("print WHAT ...");
    // `print field Health@Car value` runs the target "field" with the words after it, so a target
    // counts its arguments from zero as a command does.
    return dispatch(printTargets_, a.words[0], a.after(1), "print target");
  });
  addCommand("find", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("find TAG");
    json paths = json::array();
    // No match is answered with an empty array, not an error.
    for (GameObject* o : runtime_.engine().findWithTag(a.rest)) paths.push_back(o->path());
    answer(paths);
    return {};
  });
  addCommand("list", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("list TYPE");
    json paths = json::array();
    // An object is listed once for each live component of the type, so a path can appear twice.
    for (Component* c : findComponents(a.words[0])) paths.push_back(c->gameObject().path());
    answer(paths);
    return {};
  });
  addCommand("call", [this](const Args& a) -> Result<void> {
    // Two words are the least that middleWords can split: the method is the last one and the rest
    // is the address, spaces included.
    if (a.words.size() < 2) return usage("call TYPE[@PATH] METHOD");
    const std::string address = middleWords(a);
    auto c = resolveComponent(address);
    if (!c) return fail(c.error());
    if (!ComponentRegistry::call(**c, a.words.back()))
      return fail("the component " + address + " has no handler " + clipForMessage(a.words.back()));
    return {};
  });
}

// Physics shortcuts for tests: move a body, force a contact.
void Driver::addPhysicsCommands() {
  addCommand("teleport", [this](const Args& a) -> Result<void> {
    if (a.words.size() < 3) return usage("teleport PATH X Y");
    const std::size_t n = a.words.size();
    auto x = parseFloat(a.words[n - 2], "X");
    auto y = parseFloat(a.words[n - 1], "Y");
    if (!x) return fail(x.error());
    if (!y) return fail(y.error());
    if (std::fabs(*x) > kWorldReach || std::fabs(*y) > kWorldReach)
      return fail("teleport to " + clipForMessage(a.words[n - 2]) + " " + clipForMessage(a.words[n - 1]) +
                  ": beyond what the world holds (at most " + std::to_string(static_cast<int>(kWorldReach)) +
                  " either way)");
    std::string path = a.words[0];
    // The coordinates are the last two words, so the path may hold spaces. For `teleport Level/Big
    // Rock 3 4` n is 4 and only word 1 is joined on, giving "Level/Big Rock". A run of several
    // spaces in a name comes out as one.
    for (std::size_t i = 1; i + 2 < n; ++i) path += " " + a.words[i];
    GameObject* o = runtime_.engine().findByPath(path);
    if (!o) return fail("no object at \"" + path + "\"");
    const Vec2 to{*x, *y};
    // A body is moved through its own teleport, and an object without one is placed directly, its
    // z kept because the command gives just x and y.
    if (auto* body = o->getComponent<Rigidbody2D>())
      body->teleport(to);
    else
      o->setPosition({to, o->position().z});
    return {};
  });
  addCommand("contact", [this](const Args& a) -> Result<void> {
    // Paths are single words here: with two of them on a line, a space could not be told from the
    // gap between.
    if (a.words.size() != 2) return usage("contact PATH_A PATH_B");
    auto* physics = runtime_.engine().system<PhysicsWorld>();
    if (!physics) return fail("this run has no physics");
    Collider2D* sides[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
      GameObject* o = runtime_.engine().findByPath(a.words[i]);
      if (!o) return fail("no object at \"" + a.words[i] + "\"");
      sides[i] = o->getComponent<Collider2D>();
      if (!sides[i]) return fail("the object \"" + a.words[i] + "\" has no collider");
    }
    // Delivered straight away, without a frame; nothing here asks the colliders to touch or be
    // near each other.
    physics->deliverContact(*sides[0], *sides[1]);
    return {};
  });
}

// Pictures of the game.
void Driver::addOutputCommands() {
  addCommand("screenshot", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("screenshot FILE");
    // The size comes from setScreenshotSize or the default, and a failed save becomes this
    // command's error.
    return saveScreenshot(runtime_.engine(), a.rest, screenshotWidth_, screenshotHeight_);
  });
}

Result<void> Driver::pref(const Args& a) {
  PrefStore& store = runtime_.prefs();
  // Tested before the word count below, which would refuse a single word.
  if (a.words.size() == 1 && a.words[0] == "delete-all") {
    store.deleteAll();
    return {};
  }
  // A value is required, so `pref set-string KEY` is a usage error and an empty string cannot be
  // stored this way.
  if (a.words.size() < 3) return usage("pref set-int|set-float|set-string KEY VALUE, or pref delete-all");
  const std::string& op = a.words[0];
  const std::string& key = a.words[1];
  if (op == "set-int") {
    // The whole rest is parsed, not just the third word, so `pref set-int KEY 12 x` is an error
    // rather than a stored 12.
    auto v = parseInteger(a.restAfter(2), "VALUE");
    if (!v) return fail(v.error());
    // Compared as a long long: 2147483648 is refused here, where the conversion below would change
    // its value.
    if (*v < INT32_MIN || *v > INT32_MAX) return fail("VALUE does not fit a 32-bit integer");
    store.setInt(key, static_cast<int>(*v));
  } else if (op == "set-float") {
    auto v = parseFloat(a.restAfter(2), "VALUE");
    if (!v) return fail(v.error());
    store.setFloat(key, *v);
  } else if (op == "set-string") {
    // Spaces inside the text are stored as typed, while the key, being one word, cannot hold any.
    store.setString(key, a.restAfter(2));
  } else {
    return fail("unknown pref operation \"" + op + "\"");
  }
  return {};
}

// What `print` answers about the game as a whole: its time and scene, the focus, the engine's notice
// and the sounds playing.
void Driver::addStatePrintTargets() {
  addPrintTarget("focus", [this](const Args&) -> Result<void> {
    // The keyboard and gamepad focus: the focused button's path, and whether it is shown.
    const UiSystem* ui = runtime_.engine().system<UiSystem>();
    // A run without a UI system is answered too, with a null button and visible false.
    const Button* focused = ui ? ui->focus().focused() : nullptr;
    answer({{"button", focused ? json(focused->gameObject().path()) : json(nullptr)},
            {"visible", ui && ui->focus().visible()}});
    return {};
  });
  addPrintTarget("state", [this](const Args&) -> Result<void> {
    const Engine& e = runtime_.engine();
    const FrameTime& t = e.time();
    answer({{"scene", e.sceneName()},
            {"frame", t.frameCount},
            {"time", t.time},
            {"unscaledTime", t.unscaledTime},
            {"timeScale", t.timeScale}});
    return {};
  });
  addPrintTarget("notice", [this](const Args&) -> Result<void> {
    // The engine's own message on screen, while it shows: its words, how opaque, how long still.
    const ScreenNotice& notice = runtime_.notice();
    if (!notice.showing()) {
      // Null says that no notice shows, so a script can tell this from an error.
      answer(nullptr);
    } else {
      answer({{"text", notice.text()}, {"opacity", notice.opacity()}, {"secondsLeft", notice.secondsLeft()}});
    }
    return {};
  });
  addPrintTarget("sounds", [this](const Args&) -> Result<void> {
    // What the audio device is playing now, also the clips of sources whose scene has gone.
    json clips = json::array();
    for (const auto& playing : runtime_.audio().playingClips())
      clips.push_back({{"clip", playing.clip}, {"loop", playing.loop}});
    // Silence is answered with an empty array.
    answer(clips);
    return {};
  });
}

// What `print` answers from the store and the process-wide statics.
void Driver::addStorePrintTargets() {
  addPrintTarget("pref-int", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("print pref-int|pref-float|pref-string KEY");
    // The key's type is not looked up: the target's name picks the getter, here and in the two
    // below.
    answer(runtime_.prefs().getInt(a.words[0]));
    return {};
  });
  addPrintTarget("pref-float", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("print pref-int|pref-float|pref-string KEY");
    answer(runtime_.prefs().getFloat(a.words[0]));
    return {};
  });
  addPrintTarget("pref-string", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("print pref-int|pref-float|pref-string KEY");
    answer(runtime_.prefs().getString(a.words[0]));
    return {};
  });
  addPrintTarget("static", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("print static NAME");
    // Reads the value at the time of the command. The names include those the driver's constructor
    // registered, such as AudioListener.volume.
    auto v = Statics::read(a.words[0]);
    if (!v) return fail("no static named " + a.words[0]);
    answer(*v);
    return {};
  });
}

// What `print` answers about objects and their components.
void Driver::addObjectPrintTargets() {
  addPrintTarget("field", [this](const Args& a) -> Result<void> {
    if (a.words.size() < 2) return usage("print field TYPE[@PATH] FIELD");
    const std::string name = middleWords(a);
    auto c = resolveComponent(name);
    if (!c) return fail(c.error());
    // typeOf cannot give null here: resolveComponent returns a component only after matching the
    // name of its registered type.
    const FieldSpec* f = typeOf(**c)->field(a.words.back());
    if (!f) return fail("the component " + name + " has no field " + clipForMessage(a.words.back()));
    // Despite its name, write() serves as the read here: what it returns for the component is the
    // answer.
    answer(f->write(**c));
    return {};
  });
  addPrintTarget("children", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("print children PATH");
    GameObject* o = runtime_.engine().findByPath(a.rest);
    if (!o) return fail("no object at \"" + clipForMessage(a.rest) + "\"");
    json names = json::array();
    for (auto& child : o->children())
      if (!child->destroyed()) names.push_back(child->name());
    answer(names);
    return {};
  });
  addPrintTarget("path", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("print path TYPE");
    // This is the component a bare TYPE reaches in `call` and `print field`, so the answer shows
    // which one they act on.
    Component* c = findComponent(a.words[0]);
    if (!c) return fail("no active component of type " + a.words[0]);
    answer(c->gameObject().path());
    return {};
  });
  addPrintTarget("active", [this](const Args& a) -> Result<void> {
    // The path is the whole rest of the line, so it may hold spaces; objectAt turns an empty one
    // into the usage error.
    auto o = objectAt(a.rest, "print active PATH");
    if (!o) return fail(o.error());
    answer((*o)->activeInHierarchy());
    return {};
  });
  addPrintTarget("object", [this](const Args& a) -> Result<void> {
    auto o = objectAt(a.rest, "print object PATH");
    if (!o) return fail(o.error());
    answer(describeObject(**o));
    return {};
  });
  addPrintTarget("text", [this](const Args& a) -> Result<void> {
    auto o = objectAt(a.rest, "print text PATH");
    if (!o) return fail(o.error());
    // The first live component with something to display gives the answer; those without a value
    // are passed over.
    for (auto& c : (*o)->components())
      if (auto shown = c->displayValue(); shown && !c->destroyed()) {
        answer(*shown);
        return {};
      }
    return fail("the object \"" + a.rest + "\" has no text label");
  });
}

// The common start of the print targets for a single object. The two failures stay apart: no path
// at all is a usage error, while a path that leads nowhere is quoted in the message. On success
// the pointer is not null, and the caller does not own it.
Result<GameObject*> Driver::objectAt(const std::string& path, const char* usageText) const {
  if (path.empty()) return usage(usageText);
  GameObject* o = runtime_.engine().findByPath(path);
  if (!o) return fail("no object at \"" + path + "\"");
  return o;
}

}  // namespace engine
