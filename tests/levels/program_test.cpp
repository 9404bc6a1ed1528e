// The autopilot in the real program: the automation driver's `autopilot` command, and `--demo`.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs the program with a fresh data folder; standard input from `input`, standard output kept.
ProgramRun program(const std::string& arguments, const std::string& input = "") {
  std::string dir = (fs::temp_directory_path() / "stickdrive-program-XXXXXX").string();
  if (!::mkdtemp(dir.data())) return {};
  const fs::path in = fs::path(dir) / "input.txt";
  std::ofstream(in) << input;
  const std::string command = std::string(STICKDRIVE_BINARY) + " --headless --data-dir " + dir + "/data " + arguments +
                              " < " + in.string() + " 2>/dev/null";
  ProgramRun r;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::remove_all(dir);
  return r;
}

std::vector<nlohmann::json> events(const std::string& out) {
  std::vector<nlohmann::json> list;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) list.push_back(nlohmann::json::parse(line, nullptr, false));
  return list;
}

TEST(AutopilotCommand, DrivesTheFirstLevelToItsFlag) {
  const ProgramRun r =
      program("--script -",
              "load lv1\nautopilot on\nframes 30\nautopilot status\nwait 40\nprint pref-int 分数\nautopilot off\n"
              "autopilot status\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<nlohmann::json> answers;
  for (const auto& e : events(r.out))
    if (e.is_object() && e.value("event", "") == "value") answers.push_back(e["value"]);
  ASSERT_EQ(answers.size(), 3u) << r.out;
  EXPECT_EQ(answers[0]["enabled"], true);
  EXPECT_EQ(answers[0]["vehicle"], true);
  EXPECT_EQ(answers[0]["pedal"], "gas");
  EXPECT_GT(answers[0]["speed"][0].get<double>(), 1);
  EXPECT_EQ(answers[1], 1) << "the level was won";
  EXPECT_EQ(answers[2]["enabled"], false);
}

TEST(AutopilotCommand, AWrongWordIsAnErrorThatNamesTheChoices) {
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
  const fs::path shot = fs::temp_directory_path() / ("stickdrive-demo-" + std::to_string(::getpid()) + ".png");
  fs::remove(shot);
  const ProgramRun r = program("--demo --demo-levels 2 --seed 7 --screenshot " + shot.string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("level 1 of 2: lv"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 2 of 2: lv"), std::string::npos) << r.out;
  // Each level ends in a result line, after a progress bar; a finish fills the bar.
  int results = 0, finished = 0;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    for (const char* outcome : {"  finished in ", "  crashed at ", "  stuck at ", "  out of time "})
      if (line.rfind(outcome, 0) == 0) ++results;
    if (line.rfind("  finished in ", 0) == 0) ++finished;
  }
  EXPECT_EQ(results, 2) << r.out;
  EXPECT_NE(r.out.find("  [#"), std::string::npos) << r.out;
  if (finished > 0) {
    EXPECT_NE(r.out.find("] 100%"), std::string::npos) << r.out;
  }
  EXPECT_NE(r.out.find("demo: " + std::to_string(finished) + " of 2 levels finished"), std::string::npos) << r.out;
  std::ifstream png(shot, std::ios::binary);
  ASSERT_TRUE(png) << "no screenshot at " << shot;
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(shot), 10000u) << "a picture, not an empty frame";
  fs::remove(shot);
  // The same seed plays the same levels.
  const ProgramRun again = program("--demo --demo-levels 2 --seed 7");
  EXPECT_EQ(again.out.substr(0, again.out.find("level 2")), r.out.substr(0, r.out.find("level 2")));
}

}  // namespace
