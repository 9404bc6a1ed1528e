/*
 * Turns the program's arguments into one Options value, or into an error message for the first
 * thing found wrong. Two lookup tables drive it: one maps option names to setters that check and
 * store a value, the other maps flag names to the bools they switch on. Both tables point into a
 * single CommandLine that lives on the parser's stack, so they are used only while it exists. Once
 * every argument is read, the combinations are checked and the choices about what to run are
 * folded into the one mode that runGame dispatches on.
 */
#include "app/options.hpp"

#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace stickdrive {

using engine::fail;

namespace {
// Succeeds only when the whole text is a number: "12x" stops at the x and is refused, as are empty
// text, a leading plus sign or space, and a value too big for long long. A minus sign is accepted,
// so callers check the range themselves.
bool parseInt(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool isHostName(const std::string& s) {
  if (s.empty() || s.size() > 253) return false;
  // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  return true;
}

bool isPackageId(const std::string& s) {
  // The empty test has to come first, since front() and back() are undefined on an empty string.
  if (s.empty() || s.size() > 200 || s.front() == '.' || s.back() == '.') return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
  return true;
}

// What the command line says, before the options that choose what the run does become its one mode.
struct CommandLine {
  Options options;
  bool checkContent = false, demo = false;
  // These optionals stay empty unless their option was given, which is how runModeOf tells "not
  // asked for" from any value, such as --frames 0.
  std::optional<std::string> script;
  std::optional<std::filesystem::path> replay;
  std::optional<int> frames;
  DemoRun demoRun;
};

using Setter = std::function<engine::Result<void>(const std::string&)>;

// A setter that keeps the value as it is given.
template <class Field>
Setter keep(Field& field) {
  // Captures the field by reference, so the field must outlive the setter and stay where it is.
  // Giving the option twice simply overwrites it, and the last one wins.
  return [&field](const std::string& v) -> engine::Result<void> {
    field = v;
    return {};
  };
}

// A setter for a whole number from `low` to `high`, or the error `wrong` followed by what was given.
Setter wholeNumber(long long low, long long high, const std::string& wrong, const std::function<void(long long)>& set) {
  // Captures by copy because the message and the callback are often temporaries at the call, gone
  // before the setter runs. The range is checked before `set` is called, which is what lets
  // callers narrow the number to int without losing any of it.
  return [=](const std::string& v) -> engine::Result<void> {
    long long n = 0;
    if (!parseInt(v, n) || n < low || n > high) return fail(wrong + ", got \"" + v + "\"");
    set(n);
    return {};
  };
}

// The options that take a value, each with what it does with it.
std::map<std::string, Setter> valueOptions(CommandLine& c) {
  Options& o = c.options;
  return {
      {"--content-dir", keep(o.contentDir)},
      {"--data-dir", keep(o.dataDir)},
      {"--script", keep(c.script)},
      {"--screenshot", keep(o.screenshot)},
      {"--replay", keep(c.replay)},
      {"--scene", keep(o.scene)},
      {"--host",
       [&o](const std::string& v) -> engine::Result<void> {
         if (v != "none" && v != "stdio") return fail("--host must be none or stdio, got \"" + v + "\"");
         o.host = v;
         return {};
       }},
      {"--package-id",
       [&o](const std::string& v) -> engine::Result<void> {
         if (!isPackageId(v)) return fail("--package-id must be letters, digits, '.' and '_', got \"" + v + "\"");
         o.packageId = v;
         return {};
       }},
      {"--store-host",
       [&o](const std::string& v) -> engine::Result<void> {
         if (!isHostName(v)) return fail("--store-host must be a host name, got \"" + v + "\"");
         o.storeHost = v;
         return {};
       }},
      {"--today",
       [&o](const std::string& v) -> engine::Result<void> {
         auto d = engine::parseIsoDate(v);
         if (!d) return fail("--today must be a date YYYY-MM-DD, got \"" + v + "\"");
         o.today = d;
         return {};
       }},
      {"--seed", wholeNumber(0, std::numeric_limits<long long>::max(), "--seed must be a whole number of 0 or more",
                             [&o](long long n) { o.seed = static_cast<std::uint64_t>(n); })},
      {"--frames", wholeNumber(0, 100'000'000, "--frames must be a whole number of 0 or more",
                               [&c](long long n) { c.frames = static_cast<int>(n); })},
      {"--demo-mode",
       [&c](const std::string& v) -> engine::Result<void> {
         // Static, so the table is built on first use and shared by later calls.
         static const std::map<std::string, DemoMode> modes = {{"survival", DemoMode::Survival},
                                                               {"killer", DemoMode::Killer},
                                                               {"bonus", DemoMode::Bonus},
                                                               {"mixed", DemoMode::Mixed}};
         auto it = modes.find(v);
         if (it == modes.end()) return fail("--demo-mode must be survival, killer, bonus or mixed, got \"" + v + "\"");
         c.demoRun.mode = it->second;
         return {};
       }},
      {"--demo-levels", wholeNumber(1, 1000, "--demo-levels must be a whole number from 1 to 1000",
                                    [&c](long long n) { c.demoRun.levels = static_cast<int>(n); })},
      {"--size",
       [&o](const std::string& v) -> engine::Result<void> {
         // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
         // "720x2", which parseInt refuses. Nothing is stored until both numbers pass, so a bad
         // size leaves the old one whole.
         const auto x = v.find('x');
         long long w = 0, h = 0;
         if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 16 ||
             h < 16 || w > 8192 || h > 8192)
           return fail("--size must be WxH with both from 16 to 8192, got \"" + v + "\"");
         o.width = static_cast<int>(w);
         o.height = static_cast<int>(h);
         // Records that the size was asked for, which the width and height alone cannot show when
         // they equal the defaults.
         o.sizeGiven = true;
         return {};
       }},
  };
}

std::map<std::string, bool*> flagOptions(CommandLine& c) {
  Options& o = c.options;
  return {
      {"--help", &o.help},         {"--version", &o.version},
      {"--headless", &o.headless}, {"--check-content", &c.checkContent},
      {"--demo", &c.demo},         {"--physics-debug", &o.physicsDebug},
      {"--verbose", &o.verbose},
  };
}

// The one thing the run does. A content check wins over everything; scripts and demos run headless.
RunMode runModeOf(const CommandLine& c) {
  // The order of these tests is the precedence: with both --script and --demo, the script runs.
  if (c.checkContent) return ContentCheck{};
  if (c.script) return ScriptRun{*c.script};
  if (c.demo) return c.demoRun;
  if (c.replay) return ReplayRun{*c.replay};
  // Headless without --frames means zero frames: the first scene is still loaded and a screenshot
  // can still be taken before the run ends.
  if (c.options.headless) return FramesRun{c.frames.value_or(0)};
  return WindowRun{};
}

}  // namespace

engine::Result<Options> parseOptions(const std::vector<std::string>& args) {
  CommandLine c;
  const std::map<std::string, Setter> withValue = valueOptions(c);
  const std::map<std::string, bool*> flags = flagOptions(c);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first equals sign splits, so "--script=a=b" gives the value "a=b". "--seed=" counts
    // as an empty value and does not take the next argument.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (auto f = flags.find(name); f != flags.end()) {
      if (inlineValue) return fail(name + " takes no value");
      *f->second = true;
      continue;
    }
    auto s = withValue.find(name);
    if (s == withValue.end()) return fail("unknown option \"" + args[i] + "\" (see --help)");
    // The next argument is taken whatever it looks like, which is what lets "--script -" work;
    // advancing `i` keeps it from being read again as an option.
    std::string value;
    if (inlineValue)
      value = *inlineValue;
    else if (i + 1 < args.size())
      value = args[++i];
    else
      return fail(name + " needs a value");
    if (auto r = s->second(value); !r) return fail(r.error());
  }
  // Checked after the loop because options may come in any order.
  if (c.script && c.options.host == "stdio" && *c.script == "-")
    return fail("--script - and --host stdio both want standard input; choose one");
  if (c.replay && (c.script || c.demo))
    return fail("--replay plays a recorded run; it cannot be combined with --script or --demo");
  // Set here as well as implied by the mode, because the runtime is told to go without a window
  // through this flag.
  if (c.script || c.demo) c.options.headless = true;
  c.options.mode = runModeOf(c);
  return c.options;
}

// The text is printed exactly as laid out, and its defaults and ranges are typed by hand, so a
// change to an option or its default has to be repeated here.
std::string helpText() {
  return R"(stickdrive - a side-on physics driving game

Usage: stickdrive [OPTIONS]

  --help                  show this help and exit
  --version               print the version and exit
  --headless              run without a window (null renderer and audio)
  --content-dir DIR       the content folder (default: the build's source content, or the installed one)
  --data-dir DIR          where the preference store and the log live
                          (default: $XDG_DATA_HOME/stickdrive or ~/.local/share/stickdrive)
  --scene NAME            the first scene (default: menu)
  --frames N              headless: run N frames, then quit
  --script FILE|-         headless: run automation commands from FILE, or converse on standard input
  --screenshot FILE       write a PNG of the last frame (software renderer, no display needed)
  --replay FILE           play a recorded run back exactly (in the window, or --headless) and check
                          that it ends in its recorded state (exit 3 if not); the store is not touched
  --size WxH              window or screenshot size in pixels (default: 1280x720, or the window's
                          size when it was last closed)
  --demo                  headless: the autopilot plays a few random levels
  --demo-levels N         how many levels the demo plays (default: 3)
  --demo-mode MODE        survival, killer, bonus, or mixed: the three in turn (default)
  --check-content         load every scene and template, report every error (exit 1 if any)
  --host none|stdio       how the host application is reached (default: none)
  --package-id ID         the application's package identifier (default: org.stickdrive.game)
  --store-host HOST       the host of the store page address (default: play.google.com)
  --today YYYY-MM-DD      fix today's date (for tests)
  --seed N                seed the random generator, so that a run can be repeated
  --physics-debug         draw physics shapes, joints and contacts (F3 toggles it in the window)
  --verbose               show the debug log on the terminal too (it always goes to stickdrive.log
                          in the data folder)
)";
}

}  // namespace stickdrive
