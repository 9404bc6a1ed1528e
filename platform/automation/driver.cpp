#include "platform/automation/driver.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/content/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/message_text.hpp"
#include "platform/core/statics.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/screenshot.hpp"

namespace engine {

using nlohmann::json;

namespace {

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

Result<long long> parseInteger(const std::string& text, const char* what) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    return fail(std::string(what) + " must be an integer, got \"" + text + "\"");
  return v;
}

Result<double> parseNumber(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument("bad");
    return v;
  } catch (const std::exception&) {
    return fail(std::string(what) + " must be a number, got \"" + clipForMessage(text) + "\"");
  }
}

// A number for a float of the game (a position, a stored float): what a float cannot hold would
// become infinity there.
Result<float> parseFloat(const std::string& text, const char* what) {
  auto v = parseNumber(text, what);
  if (!v) return fail(v.error());
  if (std::fabs(*v) > std::numeric_limits<float>::max())
    return fail(std::string(what) + " is out of the range of a float, got \"" + text + "\"");
  return static_cast<float>(*v);
}

Error usage(const char* text) {
  return fail(std::string("usage: ") + text);
}

const ComponentType* typeOf(const Component& c) {
  if (c.type()) return c.type();
  return ComponentRegistry::global().find(std::type_index(typeid(c)));
}

json describeObject(const GameObject& o) {
  json components = json::array();
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    const ComponentType* t = typeOf(*c);
    components.push_back(t ? t->name : std::string("(unregistered)"));
  }
  const Vec3 p = o.position();
  return {{"path", o.path()},       {"active", o.activeInHierarchy()}, {"tag", o.tag()},
          {"position", {p.x, p.y}}, {"rotation", o.rotation()},        {"components", components}};
}

}  // namespace

std::string Driver::Args::restAfter(std::size_t n) const {
  std::string_view s = rest;
  for (std::size_t k = 0; k < n; ++k) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && s.front() != ' ' && s.front() != '\t') s.remove_prefix(1);
  }
  return trim(s);
}

std::unique_ptr<HostTransport> makeDriverHostTransport(EventStream& events) {
  return std::make_unique<CallbackHostTransport>([&events](std::string_view text) {
    events.event("host", {{"text", std::string(text)}});
  });
}

Driver::Driver(Runtime& runtime, EventStream& events) : runtime_(runtime), events_(events) {
  Engine& e = runtime_.engine();
  logSink_ = Log::addSink([this](Log::Level level, std::string_view line) {
    events_.event("log", {{"text", std::string(line)}, {"level", Log::levelName(level)}});
  });
  sceneListener_ = e.addSceneLoadedListener([this](const std::string& name) {
    events_.event("scene", {{"name", name}});
  });
  e.app().setUrlOpener([this](const std::string& url) { events_.event("url", {{"url", url}}); });
  runtime_.audio().setListener([this](const AudioEvent& a) {
    if (a.op == "stop")
      events_.event("sound", {{"op", a.op}, {"source", a.label}});
    else
      events_.event("sound", {{"op", a.op}, {"source", a.label}, {"clip", a.clip}});
  });
  e.app().setQuitListener([this] {
    events_.event("quit");
    quit_ = true;
  });

  addCommand("load", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("load SCENE");
    Engine& en = runtime_.engine();
    const auto before = en.sceneLoadCount();
    en.loadScene(a.words[0]);
    runFrames(1);
    if (en.sceneLoadCount() == before)
      return fail(en.lastSceneError().empty() ? "the scene did not load" : en.lastSceneError());
    return {};
  });
  addCommand("frames", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("frames N");
    auto n = parseInteger(a.words[0], "N");
    if (!n) return fail(n.error());
    if (*n < 0 || *n > 10'000'000) return fail("N must be between 0 and 10000000");
    runFrames(static_cast<int>(*n));
    return {};
  });
  addCommand("wait", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 1) return usage("wait SECONDS");
    auto s = parseNumber(a.words[0], "SECONDS");
    if (!s) return fail(s.error());
    if (*s < 0 || *s > 100000) return fail("SECONDS must be between 0 and 100000");
    runFrames(static_cast<int>(std::ceil(*s * 60 - 1e-6)));
    return {};
  });
  addCommand("key", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 2 || (a.words[0] != "down" && a.words[0] != "up"))
      return usage("key down|up left|right|escape");
    static const std::map<std::string, Key> keys = {
        {"left", Key::Left}, {"right", Key::Right}, {"escape", Key::Escape}};
    auto it = keys.find(a.words[1]);
    if (it == keys.end()) return fail("unknown key \"" + a.words[1] + "\" (left, right or escape)");
    runtime_.engine().input().push(KeyEvent{it->second, a.words[0] == "down"});
    return {};
  });
  addCommand("control", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 2 || (a.words[0] != "down" && a.words[0] != "up")) return usage("control down|up NAME");
    runtime_.engine().input().push(ControlEvent{a.words[1], a.words[0] == "down"});
    return {};
  });
  addCommand("click", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("click PATH");
    GameObject* o = runtime_.engine().findByPath(a.rest);
    if (!o) return fail("no object at \"" + a.rest + "\"");
    bool hasButton = false;
    for (auto& c : o->components())
      if (const ComponentType* t = typeOf(*c); t && t->name == "Button") hasButton = true;
    if (!hasButton) return fail("the object \"" + a.rest + "\" has no Button");
    if (!o->activeInHierarchy()) return fail("the button \"" + a.rest + "\" is not active");
    runtime_.engine().input().push(ClickEvent{a.rest});
    runFrames(1);
    return {};
  });
  addCommand("call", [this](const Args& a) -> Result<void> {
    if (a.words.size() != 2) return usage("call TYPE METHOD");
    Component* c = findComponent(a.words[0]);
    if (!c) return fail("no active component of type " + a.words[0]);
    if (!ComponentRegistry::call(*c, a.words[1]))
      return fail("the component " + a.words[0] + " has no handler " + a.words[1]);
    return {};
  });
  addCommand("host", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("host TEXT");
    runtime_.engine().input().push(HostMessage{a.rest});
    runFrames(1);
    return {};
  });
  addCommand("pref", [this](const Args& a) { return pref(a); });
  addCommand("print", [this](const Args& a) { return print(a); });
  addCommand("find", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("find TAG");
    json paths = json::array();
    for (GameObject* o : runtime_.engine().findWithTag(a.rest)) paths.push_back(o->path());
    answer(paths);
    return {};
  });
  addCommand("teleport", [this](const Args& a) -> Result<void> {
    if (a.words.size() < 3) return usage("teleport PATH X Y");
    const std::size_t n = a.words.size();
    auto x = parseFloat(a.words[n - 2], "X");
    auto y = parseFloat(a.words[n - 1], "Y");
    if (!x) return fail(x.error());
    if (!y) return fail(y.error());
    std::string path = a.words[0];
    for (std::size_t i = 1; i + 2 < n; ++i) path += " " + a.words[i];
    GameObject* o = runtime_.engine().findByPath(path);
    if (!o) return fail("no object at \"" + path + "\"");
    const Vec2 to{*x, *y};
    if (auto* body = o->getComponent<Rigidbody2D>())
      body->teleport(to);
    else
      o->setPosition({to, o->position().z});
    return {};
  });
  addCommand("contact", [this](const Args& a) -> Result<void> {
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
    physics->deliverContact(*sides[0], *sides[1]);
    return {};
  });
  addCommand("screenshot", [this](const Args& a) -> Result<void> {
    if (a.rest.empty()) return usage("screenshot FILE");
    return saveScreenshot(runtime_.engine(), a.rest);
  });
  addCommand("quit", [this](const Args&) -> Result<void> {
    quit_ = true;
    if (auto r = runtime_.close(); !r) return fail(r.error());
    return {};
  });
}

Driver::~Driver() {
  Log::removeSink(logSink_);
  runtime_.engine().removeSceneLoadedListener(sceneListener_);
  runtime_.engine().app().setUrlOpener({});
  runtime_.audio().setListener({});
  runtime_.engine().app().setQuitListener({});
}

void Driver::runFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) runtime_.frame(1.0 / 60);
}

void Driver::answer(const json& value) {
  events_.event("value", {{"command", currentCommand_}, {"value", value}});
}

Component* Driver::findComponent(const std::string& type) const {
  Component* found = nullptr;
  runtime_.engine().forEachActiveObject([&](GameObject& o) {
    for (auto& c : o.components()) {
      if (c->destroyed()) continue;
      if (const ComponentType* t = typeOf(*c); t && t->name == type) {
        found = c.get();
        return true;
      }
    }
    return false;
  });
  return found;
}

Result<void> Driver::pref(const Args& a) {
  PrefStore& store = runtime_.prefs();
  if (a.words.size() == 1 && a.words[0] == "delete-all") {
    store.deleteAll();
    return {};
  }
  if (a.words.size() < 3) return usage("pref set-int|set-float|set-string KEY VALUE, or pref delete-all");
  const std::string& op = a.words[0];
  const std::string& key = a.words[1];
  if (op == "set-int") {
    auto v = parseInteger(a.restAfter(2), "VALUE");
    if (!v) return fail(v.error());
    if (*v < INT32_MIN || *v > INT32_MAX) return fail("VALUE does not fit a 32-bit integer");
    store.setInt(key, static_cast<int>(*v));
  } else if (op == "set-float") {
    auto v = parseFloat(a.restAfter(2), "VALUE");
    if (!v) return fail(v.error());
    store.setFloat(key, *v);
  } else if (op == "set-string") {
    store.setString(key, a.restAfter(2));
  } else {
    return fail("unknown pref operation \"" + op + "\"");
  }
  return {};
}

Result<void> Driver::print(const Args& a) {
  if (a.words.empty()) return usage("print WHAT ...");
  const std::string& what = a.words[0];
  Engine& e = runtime_.engine();
  if (what == "state") {
    const FrameTime& t = e.time();
    answer({{"scene", e.sceneName()},
            {"frame", t.frameCount},
            {"time", t.time},
            {"unscaledTime", t.unscaledTime},
            {"timeScale", t.timeScale}});
    return {};
  }
  if (what == "pref-int" || what == "pref-float" || what == "pref-string") {
    if (a.words.size() != 2) return usage("print pref-int|pref-float|pref-string KEY");
    const std::string& key = a.words[1];
    if (what == "pref-int")
      answer(runtime_.prefs().getInt(key));
    else if (what == "pref-float")
      answer(runtime_.prefs().getFloat(key));
    else
      answer(runtime_.prefs().getString(key));
    return {};
  }
  if (what == "static") {
    if (a.words.size() != 2) return usage("print static NAME");
    auto v = Statics::read(a.words[1]);
    if (!v) return fail("no static named " + a.words[1]);
    answer(*v);
    return {};
  }
  if (what == "field") {
    if (a.words.size() != 3) return usage("print field TYPE FIELD");
    Component* c = findComponent(a.words[1]);
    if (!c) return fail("no active component of type " + a.words[1]);
    const FieldSpec* f = typeOf(*c)->field(a.words[2]);
    if (!f) return fail("the component " + a.words[1] + " has no field " + a.words[2]);
    answer(f->write(*c));
    return {};
  }
  if (what == "path") {
    if (a.words.size() != 2) return usage("print path TYPE");
    Component* c = findComponent(a.words[1]);
    if (!c) return fail("no active component of type " + a.words[1]);
    answer(c->gameObject().path());
    return {};
  }
  if (what == "text" || what == "active" || what == "object") {
    const std::string path = a.restAfter(1);
    if (path.empty()) return fail("usage: print " + what + " PATH");
    GameObject* o = e.findByPath(path);
    if (!o) return fail("no object at \"" + path + "\"");
    if (what == "active") {
      answer(o->activeInHierarchy());
    } else if (what == "object") {
      answer(describeObject(*o));
    } else {
      for (auto& c : o->components())
        if (auto shown = c->displayValue(); shown && !c->destroyed()) {
          answer(*shown);
          return {};
        }
      return fail("the object \"" + path + "\" has no text label");
    }
    return {};
  }
  return fail("unknown print target \"" + what + "\"");
}

Result<void> Driver::execute(const std::string& rawLine, int lineNumber) {
  (void)lineNumber;
  std::string line = rawLine;
  if (auto hash = line.find('#'); hash != std::string::npos && trim(line.substr(0, hash)).empty()) line.clear();
  line = trim(line);
  if (line.empty()) return {};
  currentCommand_ = line;
  const auto space = line.find_first_of(" \t");
  const std::string name = line.substr(0, space);
  Args args;
  args.rest = space == std::string::npos ? "" : trim(line.substr(space + 1));
  args.words = splitWords(args.rest);
  auto it = commands_.find(name);
  if (it == commands_.end()) return fail("unknown command \"" + clipForMessage(name) + "\"");
  return it->second(args);
}

namespace {
enum class LineRead { Line, TooLong, End };

// One line of at most `limit` bytes. A longer one is an error, never a buffer that grows with its
// input (`--script /dev/zero`); with `skipRest` the rest of it is read and dropped so that a
// conversation can go on with the next line.
LineRead readLine(std::istream& in, std::string& line, std::size_t limit, bool skipRest) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    if (c == '\n') return LineRead::Line;
    if (line.size() >= limit) {
      if (skipRest)
        for (int d = c; d != '\n' && d != std::char_traits<char>::eof(); d = buf->sbumpc()) {
        }
      return LineRead::TooLong;
    }
    line.push_back(static_cast<char>(c));
  }
}
}  // namespace

int Driver::run(std::istream& in, bool stopAtError) {
  std::string line;
  int number = 0;
  int status = 0;
  while (!quit_) {
    const LineRead got = readLine(in, line, kMaxLineBytes, !stopAtError);
    if (got == LineRead::End) break;
    ++number;
    if (got == LineRead::TooLong) {
      events_.event("error", {{"line", number},
                              {"message", "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes"}});
      status = 1;
      if (stopAtError) break;
      continue;
    }
    const std::string t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    auto r = execute(line, number);
    if (!r) {
      events_.event("error", {{"line", number}, {"message", r.error()}});
      status = 1;
      if (stopAtError) break;
      continue;
    }
    events_.event("ok", {{"line", number}});
  }
  if (in.bad()) {
    events_.event("error", {{"line", number}, {"message", "the commands could not be read"}});
    status = 1;
  }
  if (auto r = runtime_.close(); !r) {
    events_.event("error", {{"line", number}, {"message", r.error()}});
    return 1;
  }
  // A conversation goes on after errors: they were answered, and the run itself went well.
  return stopAtError ? status : 0;
}

}  // namespace engine
