/*
 * Turns lines of text into calls on the running game and reports what happens as events. The
 * constructor hooks the driver into the log, scene loading, audio, notices and quitting, so that
 * their news goes out on the same stream as the answers, and fills the two command tables. run()
 * reads lines of bounded length, execute() splits one into a name and arguments, and dispatch()
 * finds the handler, whose failure run() reports as an error event. Once quit_ is set, run() takes
 * no further line and runFrames() no further frame.
 */
#include "platform/automation/driver.hpp"

#include <algorithm>

#include "platform/audio/audio_listener.hpp"
#include "platform/automation/command_words.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/message_text.hpp"
#include "platform/core/statics.hpp"
#include "platform/runtime/screen_notice.hpp"

namespace engine {

using nlohmann::json;

// Skips words without splitting the text, so the spacing inside what remains is kept: after one
// word, "copy a  b" leaves "a  b". With fewer than n words the result is empty.
std::string Driver::Args::restAfter(std::size_t n) const {
  std::string_view s = rest;
  for (std::size_t k = 0; k < n; ++k) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && s.front() != ' ' && s.front() != '\t') s.remove_prefix(1);
  }
  return trim(s);
}

Driver::Args Driver::Args::after(std::size_t n) const {
  Args tail;
  tail.words.assign(words.begin() + static_cast<std::ptrdiff_t>(std::min(n, words.size())), words.end());
  tail.rest = restAfter(n);
  return tail;
}

std::unique_ptr<HostTransport> makeDriverHostTransport(EventStream& events) {
  // The transport keeps a reference to the event stream, which must outlive it.
  return std::make_unique<CallbackHostTransport>([&events](std::string_view text) {
    events.event("host", {{"text", std::string(text)}});
  });
}

Driver::Driver(Runtime& runtime, EventStream& events) : runtime_(runtime), events_(events) {
  Engine& e = runtime_.engine();
  // What was said before the driver listened (the store's news at start) comes first.
  for (const std::string& line : runtime_.startWarnings())
    events_.event("log", {{"text", line}, {"level", Log::levelName(Log::Level::Warning)}});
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
  runtime_.notice().setListener([this](const std::string& text) { events_.event("notice", {{"text", text}}); });

  // The engine's own switches, for `print static` beside the game's statics.
  auto addStatic = [this](const std::string& name, Statics::Reader reader) {
    Statics::add(name, std::move(reader));
    // Each name is remembered so that the destructor can take the reader, which may hold this
    // driver, out of the process-wide table.
    staticNames_.push_back(name);
  };
  addStatic("Time.timeScale", [this] { return nlohmann::json(runtime_.engine().time().timeScale); });
  addStatic("AudioListener.pause", [] { return nlohmann::json(AudioListener::pause()); });
  addStatic("AudioListener.volume", [] { return nlohmann::json(AudioListener::volume()); });
  addSceneCommands();
  addInputCommands();
  addInspectionCommands();
  addPhysicsCommands();
  addOutputCommands();
  addStatePrintTargets();
  addStorePrintTargets();
  addObjectPrintTargets();
}

Driver::~Driver() {
  for (const std::string& name : staticNames_) Statics::all().erase(name);
  // The log sink and the listeners below capture this driver, so they must be taken off before it
  // goes.
  Log::removeSink(logSink_);
  runtime_.engine().removeSceneLoadedListener(sceneListener_);
  runtime_.engine().app().setUrlOpener({});
  runtime_.audio().setListener({});
  runtime_.engine().app().setQuitListener({});
  runtime_.notice().setListener({});
}

void Driver::runFrames(int n) {
  // Game time moves by a fixed sixtieth of a second a frame, whatever the real clock says, so a
  // script asks for the same steps on a slow machine as on a fast one. A quit during a frame drops
  // the remaining ones.
  for (int i = 0; i < n && !quit_; ++i) runtime_.frame(1.0 / 60);
}

void Driver::answer(const json& value) {
  events_.event("value", {{"command", currentCommand_}, {"value", value}});
}

std::vector<Component*> Driver::findComponents(const std::string& type) const {
  std::vector<Component*> found;
  runtime_.engine().forEachActiveObject([&](GameObject& o) {
    for (auto& c : o.components())
      if (const ComponentType* t = typeOf(*c); !c->destroyed() && t && t->name == type) found.push_back(c.get());
    // False keeps the walk going through the remaining objects; findComponent returns true to stop
    // at its first match.
    return false;
  });
  return found;
}

Result<Component*> Driver::resolveComponent(const std::string& address) const {
  // Splits at the first '@', so a later one belongs to the path. Unlike the form without '@', this
  // one does not ask the object to be active.
  const auto at = address.find('@');
  if (at == std::string::npos) {
    Component* c = findComponent(address);
    if (!c) return fail("no active component of type " + clipForMessage(address));
    return c;
  }
  const std::string type = address.substr(0, at), path = address.substr(at + 1);
  GameObject* o = runtime_.engine().findByPath(path);
  if (!o) return fail("no object at \"" + clipForMessage(path) + "\"");
  for (auto& c : o->components())
    if (const ComponentType* t = typeOf(*c); !c->destroyed() && t && t->name == type) return c.get();
  return fail("the object \"" + clipForMessage(path) + "\" has no component of type " + clipForMessage(type));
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

Result<void> Driver::execute(const std::string& rawLine, int lineNumber) {
  (void)lineNumber;
  std::string line = rawLine;
  // A '#' begins a comment only when nothing but blanks stand before it: "type a#b" keeps its
  // text.
  if (auto hash = line.find('#'); hash != std::string::npos && trim(line.substr(0, hash)).empty()) line.clear();
  line = trim(line);
  if (line.empty()) return {};
  currentCommand_ = line;
  const auto space = line.find_first_of(" \t");
  const std::string name = line.substr(0, space);
  Args args;
  args.rest = space == std::string::npos ? "" : trim(line.substr(space + 1));
  args.words = splitWords(args.rest);
  return dispatch(commands_, name, args, "command");
}

Result<void> Driver::dispatch(const CommandTable& table, const std::string& name, const Args& args, const char* kind) {
  auto it = table.find(name);
  if (it == table.end()) return fail("unknown " + std::string(kind) + " \"" + clipForMessage(name) + "\"");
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
    // Kept as an int: the end-of-input value must stay distinct from a byte of 0xFF.
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts; the next call then reports the end.
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    if (c == '\n') return LineRead::Line;
    // The newline is tested first, so a line of exactly `limit` bytes passes.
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
    // A script ends at an overlong line, so there is no need to read the rest of it.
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
    // Blank and comment lines get no answer but are counted, so the numbers in the events match
    // the input.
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
  // Runs however the loop ended, after errors and also after the quit command, which has already
  // called close() itself. A failure here gives status 1 even in a conversation.
  if (auto r = runtime_.close(); !r) {
    events_.event("error", {{"line", number}, {"message", r.error()}});
    return 1;
  }
  // A conversation goes on after errors: they were answered, and the run itself went well.
  return stopAtError ? status : 0;
}

}  // namespace engine
