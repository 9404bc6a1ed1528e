// The automation driver through a real runtime: commands, answers, events, and errors.
#include "platform/automation/driver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/statics.hpp"
#include "platform/host/host_bridge.hpp"
#include "tests/support/scratch_folder.hpp"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Drives a real Runtime with text commands and checks the JSON events that come back. The fixture
// writes three small scenes, and its run() builds a runtime on them, loads "menu", feeds the
// script to a Driver and parses the output one line at a time. Scripts act on this component,
// whose fields and handlers are registered by name so that commands can reach them. Tests then
// pick out the answers with values() or look through the events for errors, logs and host
// messages. Runs within one test share a data folder, so stored preferences carry over from one to
// the next.
struct Counter : Component {
  int presses = 0;
  // Text outside ASCII, so printing it shows that UTF-8 passes through the driver and the JSON
  // output unharmed.
  std::string label = "零";
  bool started = false;
  void start() override { started = true; }
  void btnAdd() { ++presses; }
  // Registers a callback under "GetCoin3"; the script later plays the host by sending
  // "RewardGetCoin3", and each such message adds 100.
  void btnGrant() {
    engine().service<HostBridge>()->requestRewardedAd("GetCoin3", [this] { presses += 100; });
  }
  // Bound to scripts as "btnQuit": the name given at registration is what a command uses, not the
  // C++ name.
  void askToQuit() { engine().app().quit(); }
  void btnOpen() { engine().app().openUrl("https://example.org/store"); }
};

class DriverTest : public ::testing::Test {
 protected:
  // Runs before each test. "Hidden" in the menu scene and "Map 3" in the many scene are inactive,
  // so tests can tell commands that list active things only from those that list everything.
  void SetUp() override {
    fs::create_directories(root / "content" / "scenes");
    std::ofstream(root / "content" / "scenes" / "menu.json") << R"({"objects": [
      {"name": "Menu", "tag": "ui", "position": [2, 3], "components": [{"type": "Counter"}],
       "children": [{"name": "Hidden", "active": false, "tag": "ui"}]}]})";
    std::ofstream(root / "content" / "scenes" / "other.json") << R"({"objects": [{"name": "Other"}]})";
    std::ofstream(root / "content" / "scenes" / "many.json") << R"({"objects": [
      {"name": "Unlock Buttons", "children": [
        {"name": "Map 1", "components": [{"type": "Counter", "label": "一"}]},
        {"name": "Map 2", "components": [{"type": "Counter", "label": "二"}]},
        {"name": "Map 3", "active": false, "components": [{"type": "Counter"}]}]}]})";
  }

  // Runs the script in a fresh process-like runtime; returns the output events.
  // `extend` adds commands of a game's own to the driver before the script runs.
  std::vector<json> run(const std::string& script, bool stopAtError = false, int* status = nullptr,
                        const std::function<void(Driver&)>& extend = {}) {
    // Gathers the driver's whole output in memory; it is parsed only once the script has ended.
    std::ostringstream out;
    EventStream events(out);
    RuntimeOptions options;
    options.contentDir = root / "content";
    // The same folder for each run() of a test, which lets a later run read what an earlier one
    // stored.
    options.dataDir = root / "data";
    // The host transport writes to the same stream as the driver, so a game's messages to the host
    // appear among the other events in the order they happened.
    options.hostTransport = makeDriverHostTransport(events);
    options.seed = 7;
    auto rt = Runtime::create(std::move(options), [](ComponentRegistry& r) {
      r.add<Counter>("Counter")
          .field("presses", &Counter::presses)
          .field("label", &Counter::label)
          .field("started", &Counter::started)
          .method("btnAdd", &Counter::btnAdd)
          .method("btnGrant", &Counter::btnGrant)
          .method("btnQuit", &Counter::askToQuit)
          .method("btnOpen", &Counter::btnOpen);
    });
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(rt.ok()) << (rt.ok() ? "" : rt.error());
    EXPECT_TRUE((*rt)->engine().loadSceneNow("menu").ok());
    std::istringstream in(script);
    int rc = 0;
    {
      // The inner scope ends the driver while the runtime and the event stream it was given are
      // still alive.
      Driver driver(**rt, events);
      // Must come before run(), or the script would meet the added commands as unknown ones.
      if (extend) extend(driver);
      rc = driver.run(in, stopAtError);
    }
    if (status) *status = rc;
    std::vector<json> lines;
    std::istringstream read(out.str());
    // Each output line has to be a complete JSON document; anything else makes json::parse throw
    // and fails the test.
    for (std::string line; std::getline(read, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // Keeps the answers in script order and drops other events, so v[n] is the n-th command that
  // answered with a value.
  static std::vector<json> values(const std::vector<json>& events) {
    std::vector<json> out;
    for (auto& e : events)
      if (e["event"] == "value") out.push_back(e["value"]);
    return out;
  }
  // Declared ahead of root because members are initialised in declaration order and root reads
  // this folder's path. GoogleTest builds a new fixture object for each test, so tests do not
  // share files.
  ScratchFolder scratch{"driver"};
  const fs::path root = scratch.path();
};

TEST_F(DriverTest, PrintsObjectsFieldsPrefsAndState) {
  const auto events =
      run("print object Menu\n"
          "print active Menu/Hidden\n"
          "find ui\n"
          "call Counter btnAdd\n"
          "print field Counter presses\n"
          "print field Counter label\n"
          "print path Counter\n"
          "pref set-int 硬币 120\n"
          "pref set-string QUELVO_LAST_DAY_KEY 12/23/26 and more\n"
          "print pref-int 硬币\n"
          "print pref-string QUELVO_LAST_DAY_KEY\n"
          "frames 60\n"
          "print state\n");
  const auto v = values(events);
  // Thirteen commands give nine values: call, pref set and frames answer with none. The check also
  // guards the indexing below.
  ASSERT_EQ(v.size(), 9u);
  EXPECT_EQ(v[0]["path"], "Menu");
  EXPECT_EQ(v[0]["position"], json::array({2.0, 3.0}));
  EXPECT_EQ(v[0]["components"], json::array({"Counter"}));
  EXPECT_EQ(v[1], false);
  EXPECT_EQ(v[2], json::array({"Menu"})) << "find lists active objects only";
  EXPECT_EQ(v[3], 1);
  EXPECT_EQ(v[4], "零");
  EXPECT_EQ(v[5], "Menu");
  EXPECT_EQ(v[6], 120);
  // A string preference takes the rest of the line after its key, spaces included.
  EXPECT_EQ(v[7], "12/23/26 and more");
  EXPECT_EQ(v[8]["frame"], 60);
  EXPECT_EQ(v[8]["scene"], "menu");
  // 60 frames make one second, so a frame advances game time by 1/60 s; the tolerance allows for
  // rounding in the sum.
  EXPECT_NEAR(v[8]["time"].get<double>(), 1.0, 1e-9);
}

// One component among many is addressed by its object's path; `load` answers once the new scene has
// started; the engine's own switches read like the game's statics.
TEST_F(DriverTest, AddressesOneOfManyComponentsAndSeesTheSceneStarted) {
  // Object paths here contain spaces, as in "Counter@Unlock Buttons/Map 2 btnAdd", so the driver
  // has to take the last word as the member and the rest as the address.
  const auto events =
      run("load many\n"
          "print field Counter started\n"
          "list Counter\n"
          "print children Unlock Buttons\n"
          "call Counter@Unlock Buttons/Map 2 btnAdd\n"
          "print field Counter@Unlock Buttons/Map 2 presses\n"
          "print field Counter@Unlock Buttons/Map 1 presses\n"
          "print field Counter@Unlock Buttons/Map 1 label\n"
          "print static Time.timeScale\n"
          "print static AudioListener.pause\n"
          "print static AudioListener.volume\n"
          "call Counter@Unlock Buttons/Nope btnAdd\n"
          "call Other@Unlock Buttons/Map 1 btnAdd\n");
  const auto v = values(events);
  ASSERT_EQ(v.size(), 9u) << json(events).dump();
  EXPECT_EQ(v[0], true) << "the answer to load comes after the scene's start hooks";
  EXPECT_EQ(v[1], json::array({"Unlock Buttons/Map 1", "Unlock Buttons/Map 2"})) << "active components only";
  // Unlike list, print children names the inactive Map 3 too.
  EXPECT_EQ(v[2], json::array({"Map 1", "Map 2", "Map 3"}));
  EXPECT_EQ(v[3], 1);
  // Map 1 still has 0 presses, which proves that the call reached Map 2 alone.
  EXPECT_EQ(v[4], 0);
  EXPECT_EQ(v[5], "一");
  EXPECT_EQ(v[6], 1.0);
  EXPECT_EQ(v[7], false);
  EXPECT_EQ(v[8], 1.0);
  std::vector<std::string> errors;
  for (auto& e : events)
    if (e["event"] == "error") errors.push_back(e["message"]);
  // The two failures differ: the first path leads to no object, while the second object exists but
  // holds only a Counter.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("no object at \"Unlock Buttons/Nope\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("has no component of type Other"), std::string::npos) << errors[1];
}

TEST_F(DriverTest, HostMessagesGrantsUrlsAndQuit) {
  const auto events =
      run("call Counter btnGrant\n"
          "host RewardGetCoin3\n"
          "host RewardGetCoin3\n"
          "host RewardNothing\n"
          "print field Counter presses\n"
          "call Counter btnOpen\n"
          "call Counter btnQuit\n"
          "print state\n");
  std::vector<std::string> kinds;
  for (auto& e : events) kinds.push_back(e["event"]);
  ASSERT_GE(events.size(), 10u);
  EXPECT_EQ(events[0]["event"], "host");
  EXPECT_EQ(events[0]["text"], "RewardGetCoin3");
  const auto v = values(events);
  ASSERT_EQ(v.size(), 1u) << "nothing runs after the game quits";
  // Two grants of 100 make 200; RewardNothing has no callback and adds nothing.
  EXPECT_EQ(v[0], 200) << "a grant runs its callback each time and it stays registered";
  bool sawIgnored = false, sawUrl = false, sawQuit = false;
  for (auto& e : events) {
    // A reward nobody registered for is expected as a log line that names it.
    if (e["event"] == "log" && e["text"].get<std::string>().find("RewardNothing") != std::string::npos)
      sawIgnored = true;
    if (e["event"] == "url") sawUrl = e["url"] == "https://example.org/store";
    if (e["event"] == "quit") sawQuit = true;
  }
  EXPECT_TRUE(sawIgnored);
  EXPECT_TRUE(sawUrl);
  EXPECT_TRUE(sawQuit);
}

TEST_F(DriverTest, SceneLoadsAreReportedAndBadOnesAreErrors) {
  const auto events = run("load other\nload nowhere\nprint state\n");
  bool scene = false, error = false;
  for (auto& e : events) {
    if (e["event"] == "scene") scene = e["name"] == "other";
    if (e["event"] == "error")
      error = e["line"] == 2 && e["message"].get<std::string>().find("nowhere") != std::string::npos;
  }
  EXPECT_TRUE(scene);
  EXPECT_TRUE(error);
  EXPECT_EQ(values(events).at(0)["scene"], "other") << "the current scene stays after a bad load";
}

TEST_F(DriverTest, BadCommandsAnswerWithAnErrorAndAScriptStopsAtTheFirst) {
  // Covers unknown commands, malformed or negative numbers, missing objects and members, and
  // missing arguments. 99999999999 is a well-formed number but exceeds the 32-bit maximum of
  // 2147483647, so it must be refused and not wrapped.
  const std::vector<std::string> bad = {
      "bogus",
      "frames x",
      "frames -1",
      "wait soon",
      "pad down z",
      "control sideways gas",
      "click Nowhere",
      "click Menu",
      "call Nothing btnAdd",
      "call Counter btnNope",
      "print field Counter nope",
      "print static Nope.x",
      "print text Menu",
      "pref set-int k 1.5",
      "pref set-int k 99999999999",
      "pref nope k v",
      "print",
  };
  for (auto& line : bad) {
    const auto events = run(line + "\n");
    ASSERT_FALSE(events.empty()) << line;
    // The error has to be the last event, so nothing may be reported after it for a one-line
    // script.
    EXPECT_EQ(events.back()["event"], "error") << line;
    EXPECT_EQ(events.back()["line"], 1) << line;
  }
  int status = 0;
  const auto events = run("bogus\nprint state\n", true, &status);
  // With stopAtError set, the first failure ends the script with status 1 and the print on the
  // next line never answers.
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(values(events).empty());
}

TEST_F(DriverTest, APrintTargetOfTheGameTakesTheWordsAfterItsNameAndAnUnknownOneIsNamed) {
  // The two spaces after "lap" check that the rest starts at the first word. "lapp" checks that a
  // target is matched by its whole name, not by a prefix.
  const auto events = run("print lap  3 of 5\nprint lapp 3\n", false, nullptr, [](Driver& driver) {
    // Capturing the driver by reference works because the target is called only while that driver
    // runs the script.
    driver.addPrintTarget("lap", [&driver](const Driver::Args& a) -> Result<void> {
      driver.answer({{"words", a.words}, {"rest", a.rest}});
      return {};
    });
  });
  const auto v = values(events);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]["words"], json::array({"3", "of", "5"}));
  EXPECT_EQ(v[0]["rest"], "3 of 5");
  ASSERT_EQ(events.back()["event"], "error");
  EXPECT_EQ(events.back()["message"], "unknown print target \"lapp\"");
}

TEST_F(DriverTest, StaticsAndComments) {
  // Static, so the lambda can read it without a capture and it outlives this test, however long
  // the getter stays registered.
  static int counter = 41;
  Statics::add("Test.counter", [] { return json(counter); });
  const auto events = run("# a comment\n\nprint static Test.counter\n");
  ASSERT_EQ(values(events).size(), 1u);
  EXPECT_EQ(values(events)[0], 41);
  EXPECT_EQ(events.back()["line"], 3);
}

TEST_F(DriverTest, StoreWritesLandOnDiskForTheNextProcess) {
  run("pref set-int 分数 7\npref set-float QUELVO_APP_TIME_KEY 1.5\nquit\n");
  // The prints come before delete-all, so they read what the first run left on disk.
  const auto events = run("print pref-int 分数\nprint pref-float QUELVO_APP_TIME_KEY\npref delete-all\nframes 1\n");
  EXPECT_EQ(values(events)[0], 7);
  EXPECT_EQ(values(events)[1], 1.5);
  // A third runtime finds the key gone and answers 0, which shows that the deletion reached the
  // disk as well.
  EXPECT_EQ(values(run("print pref-int 分数\n"))[0], 0);
}

}  // namespace
