// The autopilot in the real program: the automation driver's `autopilot` command, and `--demo`.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/scratch_folder.hpp"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  // Stays -1 when the program could not be started or did not end with a normal exit, so it cannot
  // be mistaken for a real exit code.
  int status = -1;
  std::string out;
  std::string err;
  std::string logFile;  // stickdrive.log in the data folder
};

// A file that does not exist gives an empty string, so an absent log shows up as a text that was
// not found.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with a fresh data folder; standard input from `input`, standard output, standard
// error and the log file kept.
ProgramRun program(const std::string& arguments, const std::string& input = "") {
  ScratchFolder scratch{"program"};
  const fs::path in = scratch.write("input.txt", input), err = scratch / "stderr.txt";
  // The line goes through the shell, which splits `arguments` at the spaces and does the
  // redirecting. Standard error goes to a file of its own because popen hands back only standard
  // output, and the tests must be able to tell the two apart.
  const std::string command = std::string(STICKDRIVE_BINARY) + " --headless --data-dir " + (scratch / "data").string() +
                              " " + arguments + " < " + in.string() + " 2>" + err.string();
  ProgramRun r;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    // Exactly the n bytes that were read are appended, as the buffer has no terminating zero.
    // fread gives 0 at the end of the output.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    // pclose waits for the program to end. The error and log files are read only after it, when
    // nothing more will be written to them. The status it returns is packed, and WIFEXITED and
    // WEXITSTATUS take the exit code out.
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  r.err = readAll(err);
  r.logFile = readAll(scratch / "data" / "stickdrive.log");
  return r;
}

// The newline at the very end does not add an empty line, so back() is the last line the program
// really printed.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One JSON value per line that is not empty. A line that is not JSON becomes a discarded value
// instead of a throw, so callers check is_object() before they look up a field.
std::vector<nlohmann::json> events(const std::string& out) {
  std::vector<nlohmann::json> list;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) list.push_back(nlohmann::json::parse(line, nullptr, false));
  return list;
}

TEST(AutopilotCommand, DrivesTheFirstLevelToItsFlag) {
  // The fresh data folder matters here: no win is stored beforehand, so the 1 that the print
  // command answers must come from this drive. The first status is asked after 30 frames, while
  // the vehicle is still under way.
  const ProgramRun r =
      program("--script -",
              "load lv1\nautopilot on\nframes 30\nautopilot status\nwait 40\nprint pref-int 分数\nautopilot off\n"
              "autopilot status\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<nlohmann::json> answers;
  for (const auto& e : events(r.out))
    if (e.is_object() && e.value("event", "") == "value") answers.push_back(e["value"]);
  // Three commands in the script answer with a value: status, print, status. The count is checked
  // before the answers are used by position.
  ASSERT_EQ(answers.size(), 3u) << r.out;
  EXPECT_EQ(answers[0]["enabled"], true);
  EXPECT_EQ(answers[0]["vehicle"], true);
  EXPECT_EQ(answers[0]["pedal"], "gas");
  EXPECT_GT(answers[0]["speed"][0].get<double>(), 1);
  EXPECT_EQ(answers[1], 1) << "the level was won";
  EXPECT_EQ(answers[2]["enabled"], false);
}

TEST(AutopilotCommand, AWrongWordIsAnErrorThatNamesTheChoices) {
  // An unknown word and a missing word are both errors. The third command is correct and shows
  // that the driver still takes commands afterwards.
  const ProgramRun r = program("--script -", "autopilot sideways\nautopilot\nautopilot status\n");
  int errors = 0, answers = 0;
  for (const auto& e : events(r.out)) {
    if (!e.is_object()) continue;
    if (e.value("event", "") == "value") ++answers;
    if (e.value("event", "") != "error") continue;
    ++errors;
    EXPECT_NE(e["message"].get<std::string>().find("on"), std::string::npos) << e;
  }
  EXPECT_EQ(errors, 2) << r.out;
  EXPECT_EQ(answers, 1) << "the conversation goes on after an error";
}

TEST(Demo, PlaysRandomLevelsAndLeavesAPictureOfTheLastFrame) {
  ScratchFolder scratch{"demo"};
  const fs::path shot = scratch / "demo.png";
  // The levels are drawn at random, and the seed makes the draw repeatable.
  const ProgramRun r = program("--demo --demo-mode survival --demo-levels 2 --seed 7 --screenshot " + shot.string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("level 1 of 2: lv"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 2 of 2: lv"), std::string::npos) << r.out;
  // Each level ends in a result line, after a progress bar; a finish fills the bar.
  int results = 0, finished = 0;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 can only match at the start of the line, so this is a "starts with"
    // test. The two leading spaces are part of it.
    for (const char* outcome : {"  finished in ", "  crashed at ", "  stuck at ", "  out of time "})
      if (line.rfind(outcome, 0) == 0) ++results;
    // Finishes are counted apart because the autopilot is allowed to crash or get stuck. The test
    // does not demand a win, only that the report agrees with itself.
    if (line.rfind("  finished in ", 0) == 0) ++finished;
  }
  EXPECT_EQ(results, 2) << r.out;
  EXPECT_NE(r.out.find("  [#"), std::string::npos) << r.out;
  if (finished > 0) {
    EXPECT_NE(r.out.find("] 100%"), std::string::npos) << r.out;
  }
  // The total at the end must match the number of "finished" lines counted above.
  EXPECT_NE(r.out.find("demo: " + std::to_string(finished) + " of 2 levels finished"), std::string::npos) << r.out;
  std::ifstream png(shot, std::ios::binary);
  ASSERT_TRUE(png) << "no screenshot at " << shot;
  // A PNG file starts with a signature of eight bytes, whose second to fourth are the letters PNG.
  // The array starts as zeros, so a file that is too short fails the comparison.
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(shot), 10000u) << "a picture, not an empty frame";
  // The same seed plays the same levels.
  const ProgramRun again = program("--demo --demo-mode survival --demo-levels 2 --seed 7");
  // Everything up to the second level is compared: the heading, the first level's title, its bars
  // and its result. The drive itself must repeat, not only the choice of level.
  EXPECT_EQ(again.out.substr(0, again.out.find("level 2")), r.out.substr(0, r.out.find("level 2")));
}

TEST(Demo, TheTerminalShowsProgressAndResultsWhileTheDebugLogGoesToTheLogFile) {
  const ProgramRun r = program("--demo --demo-levels 2 --seed 11");
  ASSERT_EQ(r.status, 0) << r.err;
  // Standard output (not a terminal here): the heading, per level its title line, quarter progress
  // bars and one result, then the total. Nothing else.
  const std::vector<std::string> out = linesOf(r.out);
  // The heading, at least one line for each of the two levels, and the total. It also guards
  // front() and back().
  ASSERT_GE(out.size(), 4u) << r.out;
  auto starts = [](const std::string& line, const char* with) { return line.rfind(with, 0) == 0; };
  EXPECT_TRUE(starts(out.front(), "stickdrive demo: the autopilot drives 2 random survival levels")) << out.front();
  EXPECT_TRUE(starts(out.back(), "demo: ")) << out.back();
  // Skips the first and last lines, which were checked above. Writing i + 1 < size() avoids
  // subtracting from an unsigned number.
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    const std::string& line = out[i];
    const bool known = starts(line, "level ") || starts(line, "  [") || starts(line, "  finished in ") ||
                       starts(line, "  crashed at ") || starts(line, "  stuck at ") || starts(line, "  out of time ");
    EXPECT_TRUE(known) << "an unexpected line on standard output: \"" << line << "\"";
  }
  // A run without problems leaves standard error empty: the game's debug lines are not warnings.
  EXPECT_EQ(r.err, "");
  // They are kept in the log file.
  for (const char* debugLine : {"Day string: ", "OnLevelWasLoaded: menu", "OnLevelWasLoaded: lv"})
    EXPECT_NE(r.logFile.find(debugLine), std::string::npos) << debugLine << " is not in the log file:\n" << r.logFile;

  // --verbose puts them on the terminal too, and standard output stays as it was.
  const ProgramRun verbose = program("--demo --demo-levels 2 --seed 11 --verbose");
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  // The whole output must be equal, which holds only if both the extra logging leaves standard
  // output alone and the same seed drives in the same way.
  EXPECT_EQ(verbose.out, r.out);
  for (const char* debugLine : {"Day string: ", "OnLevelWasLoaded: menu", "OnLevelWasLoaded: lv"})
    EXPECT_NE(verbose.err.find(debugLine), std::string::npos) << debugLine << " is not on standard error";
}

TEST(Demo, RealWarningsStillReachTheTerminal) {
  // A scene that does not exist is a problem a developer must see, verbose or not.
  const ProgramRun r = program("--scene no_such_scene");
  // A failing start must show in the exit code as well, so that a calling script notices it.
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("no_such_scene"), std::string::npos) << r.err;
}

TEST(DriverEvents, LogLinesSayWhetherTheyAreDebugLinesOrWarnings) {
  // The first load fails and the second works, so one run gives a warning and a debug line to
  // compare.
  const ProgramRun r = program("--script -", "load no_such_scene\nload menu\n");
  // Without these flags the test would pass if no log events came at all, since the checks inside
  // the loop would never run.
  bool debugSeen = false, warningSeen = false;
  for (const auto& e : events(r.out)) {
    if (!e.is_object() || e.value("event", "") != "log") continue;
    const std::string text = e["text"];
    if (text == "OnLevelWasLoaded: menu") {
      EXPECT_EQ(e["level"], "debug") << e;
      debugSeen = true;
    }
    // The debug line is matched whole, but here only the scene's name is looked for, so the
    // warning may be reworded freely.
    if (text.find("no_such_scene") != std::string::npos) {
      EXPECT_EQ(e["level"], "warning") << e;
      warningSeen = true;
    }
  }
  EXPECT_TRUE(debugSeen) << r.out;
  EXPECT_TRUE(warningSeen) << r.out;
}

TEST(Demo, ByDefaultPlaysTheThreeModesInTurn) {
  const ProgramRun r = program("--demo --demo-levels 3 --seed 5");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("level 1 of 3: lv"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 2 of 3: map"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 3 of 3: race"), std::string::npos) << r.out;
  // Each level names its vehicle as the game shows it: the arena levels one of the shop's vehicles
  // by the name on its plate, never by its template.
  const std::set<std::string> shop{"红色皮卡", "紫色怪兽", "橄榄装甲车", "黄色推土机", "蓝色六轮战车", "黑橙炮车"};
  static const std::regex heading(R"(level \d+ of 3: (lv|map|race)\d+.* with vehicle \d+ \((.+)\))");
  int arena = 0;
  for (const std::string& line : linesOf(r.out)) {
    std::smatch m;
    if (!std::regex_match(line, m, heading)) continue;
    EXPECT_EQ(m[2].str().find("player"), std::string::npos) << line;
    if (m[1] != "lv") {
      EXPECT_TRUE(shop.count(m[2])) << "not a shop vehicle's name: " << line;
      ++arena;
    }
  }
  EXPECT_EQ(arena, 2) << r.out;
  EXPECT_NE(r.out.find("levels finished (mixed)"), std::string::npos) << r.out;
}

TEST(Demo, OneArenaModeGoesOnAsAPlayerWould) {
  // Bonus races: each next race is drawn by the race's own restart button.
  const ProgramRun r = program("--demo --demo-mode bonus --demo-levels 2 --seed 3");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("level 1 of 2: race"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 2 of 2: race"), std::string::npos) << r.out;
  // This is the text to look for when a race's restart fails to bring up the next one. It must be
  // absent, as a second title line alone would not rule out a fallback.
  EXPECT_EQ(r.out.find("did not lead to another"), std::string::npos) << r.out;
  // An unknown mode must end the program with an error that lists the choices, not fall back to
  // the default.
  const ProgramRun wrong = program("--demo --demo-mode arcade");
  EXPECT_NE(wrong.status, 0);
  EXPECT_NE(wrong.err.find("--demo-mode must be survival, killer, bonus or mixed"), std::string::npos) << wrong.err;
}

}  // namespace
