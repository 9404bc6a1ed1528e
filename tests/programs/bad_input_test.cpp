// Bad files, folders and options handed to the real programs, as a hostile user would: each ends in
// a clear error (exit status and a message naming the file and the problem), within seconds, never a
// crash, a hang, a false success or a runaway of memory or output.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/replay/byte_codec.hpp"
#include "platform/replay/replay.hpp"
#include "tests/support/scratch_folder.hpp"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when killed by a signal (an abort, a crash) or the time limit
  std::string output;
};

// The address sanitizer reserves terabytes of address space for its shadow at start, so a program
// built with it cannot run under an address-space limit at all; there its own checks stand in.
#if defined(__SANITIZE_ADDRESS__)
#define STICKDRIVE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STICKDRIVE_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef STICKDRIVE_ADDRESS_SANITIZER
constexpr const char* kMemoryLimit = "";
#else
constexpr const char* kMemoryLimit = "ulimit -v 4000000; ";
#endif

// Runs `command` in a shell with a time limit and a memory limit, standard output and error together.
ProgramRun shell(const std::string& command) {
  const std::string limited = std::string(kMemoryLimit) + "timeout -s KILL 60 " + command + " 2>&1";
  ProgramRun r;
  if (FILE* p = ::popen(limited.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
      if (r.output.size() < (4u << 20)) r.output.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r.status == 137 || r.status >= 128 + 1) r.status = -1;  // killed by the limit, or a signal inside
  }
  return r;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return R"({"objects": [)" + open + R"({"name": "leaf"})" + close + "]}";
}

std::string sceneWithPosition(const std::string& position) {
  return R"({"objects": [{"name": "thing", "position": )" + position + "}]}";
}

// A golden run changed by `change`, as the bytes of a replay file with a good check sum.
std::string replayFile(const std::function<void(engine::replay::Replay&)>& change) {
  std::ifstream in(fs::path(STICKDRIVE_GOLDEN_DIR) / "lv20-vehicle1-falls.sdreplay", std::ios::binary);
  const std::vector<std::uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto replay = engine::replay::decodeReplay(golden);
  if (!replay) return "the golden run does not read: " + replay.error();
  change(*replay);
  const auto bytes = engine::replay::encodeReplay(*replay);
  return std::string(bytes.begin(), bytes.end());
}

// The same, with every pose difference that encodes `marker` metres replaced by the raw signed
// difference `delta` (in millimetres), and the check sum made right again: values no writer makes.
std::string replayWithPoseDelta(float marker, std::int64_t delta) {
  std::string file = replayFile([&](engine::replay::Replay& r) {
    for (std::size_t i = 0; i < r.poses.poses.size(); ++i) r.poses.poses[i].x = marker * static_cast<float>(i + 1);
  });
  engine::replay::ByteWriter from, to;
  from.svarint(static_cast<std::int64_t>(std::llround(marker * 1000)));
  to.svarint(delta);
  file.resize(file.size() - 4);
  const std::string pattern(from.bytes().begin(), from.bytes().end()), with(to.bytes().begin(), to.bytes().end());
  file = replaceAll(file, pattern, with);
  const std::uint32_t crc = engine::replay::crc32(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(crc >> (8 * i)));
  return file;
}

const std::string kReplay = "--headless --data-dir {dir}/data --replay {dir}/run.sdreplay";

struct BadInput {
  const char* name;
  std::map<std::string, std::string> files;  // written into the scratch folder
  std::string arguments;                     // {dir} is the scratch folder, {content} the shipped content
  int status;                                // the exit status expected
  std::vector<std::string> said;             // each must appear in the output
  std::string program = STICKDRIVE_BINARY;
  std::string before = "";  // a shell command run first, in the scratch folder ({dir} as above)
};

std::ostream& operator<<(std::ostream& out, const BadInput& c) {
  return out << c.name;
}

const std::string kCheck = "--check-content --content-dir {dir}";

std::vector<BadInput> badInputs() {
  const std::string good = R"({"objects": [{"name": "ok"}]})";
  return {
      // Numbers no double holds: nlohmann reports them with an error of its own kind.
      {"HugeExponentInAScene",
       {{"scenes/bad.json", sceneWithPosition("[1e400, 0]")}},
       kCheck,
       1,
       {"scenes/bad.json", "1e400"}},
      {"FourHundredDigitNumber",
       {{"scenes/bad.json", sceneWithPosition("[" + std::string(400, '9') + ", 0]")}},
       kCheck,
       1,
       {"scenes/bad.json", "number overflow"}},
      {"HugeNumberInATemplate",
       {{"scenes/ok.json", good}, {"resources/Thing/big.json", R"({"name": "big", "rotation": 1e400})"}},
       kCheck,
       1,
       {"resources/Thing/big.json", "1e400"}},
      // A template that instances itself three times would build 3^16 copies; one error names the loop.
      {"TemplateInstancesItself",
       {{"scenes/ok.json", good},
        {"resources/loop.json",
         R"({"name": "loop", "children": [{"template": "loop"}, {"template": "loop"}, {"template": "loop"}]})"}},
       kCheck,
       1,
       {"cycle: loop -> loop"}},
      {"TemplatesInstanceEachOther",
       {{"scenes/ok.json", good},
        {"resources/a.json", R"({"name": "a", "children": [{"template": "b"}, {"template": "b"}]})"},
        {"resources/b.json", R"({"name": "b", "children": [{"template": "a"}, {"template": "a"}]})"}},
       kCheck,
       1,
       {"cycle: a -> b -> a", "cycle: b -> a -> b"}},
      // Values a float cannot hold would become infinity and trip Box2D later.
      {"PositionOutsideTheFloatRange",
       {{"scenes/bad.json", sceneWithPosition("[1e39, 0]")}},
       kCheck,
       1,
       {"scenes/bad.json", "position", "out of the range of a float"}},
      {"ScaleOutsideTheFloatRange",
       {{"scenes/bad.json", R"({"objects": [{"name": "s", "scale": [1, -1e300]}]})"}},
       kCheck,
       1,
       {"scenes/bad.json", "scale", "out of the range of a float"}},
      {"ColourOutsideTheFloatRange",
       {{"scenes/bad.json",
         R"({"objects": [{"name": "c", "components": [{"type": "ShapeRenderer", "fillColor": [1e300, 0, 0, 1]}]}]})"}},
       kCheck,
       1,
       {"scenes/bad.json", "fillColor"}},
      // Floats, but beyond the world: Box2D asserts on them or never finishes a step.
      {"ChainPointFarOutsideTheWorld",
       {{"scenes/bad.json",
         R"({"objects": [{"name": "road", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [-1e30, 0]]}]}]})"}},
       kCheck,
       1,
       {"scenes/bad.json", "points", "-1e+30", "beyond what the world holds (at most 100000"}},
      {"JointAnchorFarOutsideTheWorld",
       {{"scenes/bad.json",
         R"({"objects": [{"name": "j", "components": [{"type": "Rigidbody2D"}, {"type": "HingeJoint2D", "anchor": [1e38, 0]}]}]})"}},
       kCheck,
       1,
       {"scenes/bad.json", "anchor", "beyond what the world holds"}},
      {"MotorSpeedBeyondAnyWorld",
       {{"resources/Thing/wheel.json",
         R"({"name": "wheel", "components": [{"type": "Rigidbody2D"}, {"type": "WheelJoint2D", "motorSpeed": 1e30}]})"},
        {"scenes/ok.json", good}},
       kCheck,
       1,
       {"resources/Thing/wheel.json", "motorSpeed", "beyond what the world holds (at most 1000000"}},
      {"DriverTeleportFarOutsideTheWorld",
       {{"s.txt", "teleport Sun 3e38 0\n"}},
       "--headless --data-dir {dir}/data --scene menu --script {dir}/s.txt",
       1,
       {"teleport to 3e38 0", "beyond what the world holds"}},
      // Texts long enough to make every path and message below them megabytes long.
      {"ChildNameOfAMegabyte",
       {{"scenes/ok.json", good},
        {"resources/big.json", R"({"name": "big", "children": [{"name": ")" + std::string(1 << 20, 'n') + R"("}]})"}},
       kCheck,
       1,
       {"resources/big.json", "a name of 1048576 bytes, longer than the 256"}},
      {"LongTagOnATemplateCopy",
       {{"scenes/bad.json", R"({"objects": [{"template": "t", "tag": ")" + std::string(1000, 't') + R"("}]})"},
        {"resources/t.json", R"({"name": "t"})"}},
       kCheck,
       1,
       {"scenes/bad.json", "a tag of 1000 bytes, longer than the 256"}},
      {"LabelTextOfAMegabyte",
       {{"scenes/bad.json", R"({"objects": [{"name": "l", "components": [{"type": "Text", "text": ")" +
                                std::string(1 << 20, 'x') + R"("}]}]})"}},
       kCheck,
       1,
       {"scenes/bad.json", "a text of 1048576 bytes, longer than the 16384"}},
      // The match controller runs the scene: a thousand copies make a frame take seconds.
      {"RepeatedMatchControllers",
       {{"scenes/bad.json", R"({"objects": [)" +
                                replaceAll(std::string(40, '.'), ".",
                                           R"({"name": "c", "components": [{"type": "GameControlerKiller"}]},)") +
                                R"({"name": "last", "components": [{"type": "GameControlerKiller"}]}]})"}},
       kCheck,
       1,
       {"scenes/bad.json", "41 GameControlerKiller components", "the game runs one per scene"}},
      {"ObjectWithAThousandComponents",
       {{"scenes/bad.json", R"({"objects": [{"name": "busy", "components": [)" +
                                replaceAll(std::string(999, '.'), ".", R"({"type": "ShapeRenderer"},)") +
                                R"({"type": "ShapeRenderer"}]}]})"}},
       kCheck,
       1,
       {"scenes/bad.json", "1000 components, more than the 64"}},
      // Nesting deep enough to overflow a recursive builder's stack.
      {"ChildrenNestedTwentyThousandDeep",
       {{"scenes/deep.json", nested(20000)}},
       kCheck,
       1,
       {"scenes/deep.json", "nest more than 256 deep"}},
      {"ChildrenNestedTwoHundredDeepAreFine", {{"scenes/deep.json", nested(200)}}, kCheck, 0, {"0 errors"}},
      // Checking nothing is not a pass.
      {"ContentFolderThatDoesNotExist", {}, "--check-content --content-dir {dir}/no/such/dir", 2, {"does not exist"}},
      {"ContentFolderThatIsAFile",
       {{"x.txt", "x"}},
       "--check-content --content-dir {dir}/x.txt",
       2,
       {"is not a folder"}},
      {"GameOnAContentFolderThatIsAFile",
       {{"x.txt", "x"}},
       "--headless --data-dir {dir}/data --content-dir {dir}/x.txt --frames 1",
       1,
       {"x.txt is not a folder"}},
      {"ReplayThatDoesNotExist",
       {},
       "--headless --data-dir {dir}/data --replay {dir}/none.sdreplay",
       1,
       {"none.sdreplay: it does not exist"}},
      {"ReplayThatIsAFolder", {}, "--headless --data-dir {dir}/data --replay {dir}", 1, {": not a file"}},
      // Replays a player may be sent: each refusal names the file and escapes what it quotes.
      {"ReplayGrantingANumberNoCoinPackHas",
       {{"run.sdreplay", replayFile([](auto& r) { r.rewardKeys = {"RewardGetCoin99999999999"}; })}},
       kReplay,
       1,
       {"run.sdreplay", "RewardGetCoin99999999999", "names no coin pack"}},
      {"ReplayClaimingFourBillionFrames",
       {{"run.sdreplay", replayFile([](auto& r) { r.frames = 4294967295u; })}},
       kReplay,
       1,
       {"run.sdreplay", "4294967295 frames, longer than any the game records"}},
      {"ReplayClaimingMoreFramesThanItsPosesCover",
       {{"run.sdreplay", replayFile([](auto& r) { r.frames = 500000; })}},
       kReplay,
       1,
       {"run.sdreplay", "claims a run of 500000 frames but holds its poses for"}},
      {"ReplayWithPosesThatOverflowWhenAdded",
       {{"run.sdreplay", replayWithPoseDelta(123.456f, std::int64_t(1) << 62)}},
       kReplay,
       1,
       {"run.sdreplay", "a pose out of range", "more than 100000 from the origin"}},
      {"ReplayOfAGigabyte",
       {},
       kReplay,
       1,
       {"run.sdreplay", "holds 1073741824 bytes"},
       STICKDRIVE_BINARY,
       "printf STKDRPLY > {dir}/run.sdreplay && truncate -s 1G {dir}/run.sdreplay"},
      {"ReplayOfASceneThatDoesNotExist",
       {{"run.sdreplay", replayFile([](auto& r) { r.scene = "lr1"; })}},
       kReplay,
       1,
       {"run.sdreplay", "\"lr1\" does not exist"}},
      {"ReplayOfASceneNamedWithANulByte",
       {{"run.sdreplay", replayFile([](auto& r) {
           r.scene = std::string(
               "lv\0"
               "1",
               4);
         })}},
       kReplay,
       1,
       {"run.sdreplay", "\"lv\\x001\""}},
      {"ContentFolderWithoutScenes", {{"resources/x.json", R"({"name": "x"})"}}, kCheck, 2, {"holds no scenes"}},
      // The driver and the screenshot.
      {"ScreenshotToAFullDisk",
       {},
       "--headless --data-dir {dir}/data --scene menu --screenshot /dev/full",
       1,
       {"/dev/full", "No space left"}},
      {"ScreenshotIntoAMissingFolder",
       {},
       "--headless --data-dir {dir}/data --scene menu --screenshot {dir}/no/x.png",
       1,
       {"no/x.png"}},
      {"DriverScreenshotToAFullDisk",
       {{"shot.txt", "screenshot /dev/full\n"}},
       "--headless --data-dir {dir}/data --scene menu --script {dir}/shot.txt",
       1,
       {"\"error\"", "/dev/full"}},
      {"ScriptThatIsAFolder", {}, "--headless --data-dir {dir}/data --scene menu --script {dir}", 2, {"is a folder"}},
      {"ScriptOfEndlessZeros",
       {},
       "--headless --data-dir {dir}/data --scene menu --script /dev/zero",
       1,
       {"longer than 1048576 bytes"}},
      {"DriverNumbersOutsideTheFloatRange",
       {{"s.txt", "pref set-float K 1e308\n"}},
       "--headless --data-dir {dir}/data --scene menu --script {dir}/s.txt",
       1,
       {"out of the range of a float"}},
      {"DriverTeleportOutsideTheFloatRange",
       {{"s.txt", "teleport Sun 1e308 0\n"}},
       "--headless --data-dir {dir}/data --scene menu --script {dir}/s.txt",
       1,
       {"out of the range of a float"}},
      // The level generator.
      {"LevelNumberWithTooManyDigits",
       {{"levels/lv99999999999.json", "{}"}, {"levels/frame.json", R"({"objects": []})"}},
       "--content {dir} --check",
       1,
       {"no level descriptions"},
       LEVELGEN_BINARY},
      {"LevelNameOutsideTheContentFolder",
       {},
       "--content {dir} ../../outside",
       2,
       {"is not a level name"},
       LEVELGEN_BINARY},
      {"LevelCountTooLargeForAnyInteger",
       {{"levels/lv1.json",
         R"({"length": 100, "features": [{"type": "steps", "count": 18446744073709551615, "rise": 1, "run": 1}]})"},
        {"levels/frame.json", R"({"objects": []})"}},
       "--content {dir} --check",
       1,
       {"18446744073709551615"},
       LEVELGEN_BINARY},
      {"LevelWithAHugeNumber",
       {{"levels/lv1.json", R"({"length": 1e400, "features": []})"}, {"levels/frame.json", R"({"objects": []})"}},
       "--content {dir} --check",
       1,
       {"lv1.json", "1e400"},
       LEVELGEN_BINARY},
      {"LevelWithTooManyDecorations",
       {{"levels/lv1.json", R"({"length": 100, "features": [], "decorations": [)" +
                                replaceAll(std::string(400, '.'), ".", R"({"type": "tree", "at": 5},)") +
                                R"({"type": "tree", "at": 5}]})"},
        {"levels/frame.json", R"({"objects": []})"}},
       "--content {dir} --check",
       1,
       {"\"decorations\" has 401 entries"},
       LEVELGEN_BINARY},
      // Crowds a description can ask for: past the caps a level plays slower than real time.
      {"MapWithTenGroupsOfStickmenAtOneSpot",
       {{"levels/map1.json",
         R"({"length": 200, "features": [{"type": "flat", "length": 150}], "arena": [)" +
             replaceAll(std::string(9, '.'), ".", R"({"type": "stickmen", "at": 30, "count": 12},)") +
             R"({"type": "stickmen", "at": 30, "count": 12}]})"},
        {"levels/arenaframe.json", R"({"objects": []})"}},
       "--content {dir} --check",
       1,
       {"map1.json", "120 stickmen within 20 m of road from 30 m, more than the 16 a stretch of 20 m may hold"},
       LEVELGEN_BINARY},
      {"MapWithBombFieldsAndStickmenAtOneSpot",
       {{"levels/map1.json", R"({"length": 200, "features": [{"type": "flat", "length": 150}], "arena": [)" +
                                 replaceAll(std::string(20, '.'), ".",
                                            R"({"type": "bombs", "at": 50, "count": 8, "spacing": 1},)"
                                            R"({"type": "stickmen", "at": 50, "count": 12},)") +
                                 R"({"type": "coins", "at": 50}]})"},
        {"levels/arenaframe.json", R"({"objects": []})"}},
       "--content {dir} --check",
       1,
       {"map1.json", "160 bombs within 20 m", "more than the 8 a stretch", "240 stickmen within 20 m",
        "160 bombs in the level, more than the 60 a level may hold",
        "240 stickmen in the level, more than the 120 a level may hold"},
       LEVELGEN_BINARY},
      {"LevelDecorationsPlacingTooManyObjects",
       {{"levels/lv1.json", R"({"length": 5000, "features": [], "decorations": [)" +
                                replaceAll(std::string(10, '.'), ".", R"({"type": "tree", "every": 2},)") +
                                R"({"type": "tree", "every": 2}]})"},
        {"levels/frame.json", R"({"objects": []})"}},
       "--content {dir} --check",
       1,
       {"more than 5000"},
       LEVELGEN_BINARY},
  };
}

class ProgramRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(ProgramRefuses, WithAClearErrorAndNoCrash) {
  const BadInput& c = GetParam();
  ScratchFolder scratch("bad-input");
  for (auto& [file, text] : c.files) scratch.write(file, text);
  if (!c.before.empty()) {
    ASSERT_EQ(std::system(replaceAll(c.before, "{dir}", scratch.path().string()).c_str()), 0) << c.before;
  }
  const std::string args = replaceAll(c.arguments, "{dir}", scratch.path().string());
  const ProgramRun r = shell(c.program + " " + args);
  EXPECT_EQ(r.status, c.status) << r.output.substr(0, 4000);
  for (const std::string& part : c.said)
    EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output.substr(0, 4000);
  EXPECT_LT(r.output.size(), 64u * 1024) << "a bad file is one error, not megabytes of them";
  EXPECT_EQ(r.output.find('\0'), std::string::npos) << "what is quoted is escaped";
}

INSTANTIATE_TEST_SUITE_P(BadInputs, ProgramRefuses, ::testing::ValuesIn(badInputs()),
                         [](const auto& param) { return std::string(param.param.name); });

// The level generator writes only inside content/scenes: a name that climbs out is refused before
// anything is read or written.
TEST(LevelGenerator, NeverTouchesAFileOutsideTheContentFolder) {
  ScratchFolder scratch("levelgen-outside");
  scratch.write("content/levels/frame.json", R"({"objects": []})");
  scratch.write("outside.json", "precious");
  const ProgramRun r =
      shell(std::string(LEVELGEN_BINARY) + " --content " + (scratch / "content").string() + " ../../outside");
  EXPECT_EQ(r.status, 2) << r.output;
  std::ifstream in(scratch / "outside.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "precious");
}

// A preference file the game cannot use is set aside whole and the game plays on with fresh
// preferences, warning on the terminal; the next start finds a healthy store and says nothing.
TEST(Game, StartsOnADamagedPreferenceFileAndSetsItAside) {
  ScratchFolder scratch("damaged-prefs");
  scratch.write("data/prefs.sqlite", "coins=5\nscore=3\n");
  const std::string run =
      std::string(STICKDRIVE_BINARY) + " --headless --data-dir " + (scratch / "data").string() + " --frames 5";
  const ProgramRun first = shell(run);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("is not a database; it was moved aside as"), std::string::npos) << first.output;
  int setAside = 0;
  for (const auto& entry : fs::directory_iterator(scratch / "data")) {
    if (!entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) continue;
    ++setAside;
    std::ifstream in(entry.path());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "coins=5\nscore=3\n");
  }
  EXPECT_EQ(setAside, 1);

  const ProgramRun second = shell(run);
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("moved aside"), std::string::npos) << second.output;
}

// The player is told too, once, on screen: the driver's event stream carries the notice as the
// screen shows it, and a second start on the now healthy store shows none.
TEST(Game, TellsThePlayerOnScreenOnceThatADamagedPreferenceFileWasSetAside) {
  ScratchFolder scratch("damaged-prefs-notice");
  scratch.write("data/prefs.sqlite", "coins=5\nscore=3\n");
  scratch.write("play.txt", "frames 120\nprint notice\nquit\n");
  const std::string run = std::string(STICKDRIVE_BINARY) + " --headless --data-dir " + (scratch / "data").string() +
                          " --script " + (scratch / "play.txt").string();
  const auto events = [](const std::string& output, const std::string& kind) {
    std::vector<nlohmann::json> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      auto event = nlohmann::json::parse(line, nullptr, false);
      if (event.is_object() && event.value("event", "") == kind) found.push_back(event);
    }
    return found;
  };
  const ProgramRun first = shell(run);
  ASSERT_EQ(first.status, 0) << first.output;
  // The warning said while the store opened, before the driver listened, reaches its stream too.
  const auto logged = events(first.output, "log");
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const nlohmann::json& e) {
    return e.value("level", "") == "warning" && e.value("text", "").find("moved aside as") != std::string::npos;
  })) << first.output;
  const auto shown = events(first.output, "notice");
  ASSERT_EQ(shown.size(), 1u) << first.output;
  EXPECT_EQ(shown[0]["text"], "存档文件已损坏，已另存备份并重新开始");
  const auto printed = events(first.output, "value");
  ASSERT_EQ(printed.size(), 1u) << first.output;
  EXPECT_EQ(printed[0]["value"]["text"], shown[0]["text"]) << "still on screen after two seconds";

  const ProgramRun second = shell(run);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(events(second.output, "notice").empty()) << second.output;
  const auto quiet = events(second.output, "value");
  ASSERT_EQ(quiet.size(), 1u) << second.output;
  EXPECT_TRUE(quiet[0]["value"].is_null()) << second.output;
}

// The level select shows the coin balance and reads it every frame: a balance stored as text (by
// some other program) reads as 0, and the driver's event stream gets one warning naming the key
// and both kinds, not one a frame.
TEST(Game, ACoinBalanceStoredAsTextReadsAsZeroWithOneWarningInTheDriverStream) {
  ScratchFolder scratch("wrong-kind-prefs");
  scratch.write("store.txt", "pref set-string 硬币 很多\nquit\n");
  scratch.write("play.txt", "load levelselect\nframes 30\nquit\n");
  const std::string game = std::string(STICKDRIVE_BINARY) + " --headless --data-dir " + (scratch / "data").string();
  const ProgramRun stored = shell(game + " --script " + (scratch / "store.txt").string());
  ASSERT_EQ(stored.status, 0) << stored.output;

  const ProgramRun played = shell(game + " --script " + (scratch / "play.txt").string());
  ASSERT_EQ(played.status, 0) << played.output;
  std::vector<nlohmann::json> warnings;
  std::istringstream lines(played.output);
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.value("event", "") == "log" && event.value("level", "") == "warning" &&
        event.value("text", "").find("硬币") != std::string::npos)
      warnings.push_back(event);
  }
  ASSERT_EQ(warnings.size(), 1u) << played.output;
  const std::string text = warnings[0]["text"];
  EXPECT_NE(text.find("\"硬币\" holds text, not an int"), std::string::npos) << text;
  EXPECT_NE(text.find("prefs.sqlite"), std::string::npos) << text;
}

// A data folder the game may read but not write, with a good store in it: the game starts with the
// progress the file holds, tells the player once on screen (and the terminal) that nothing is saved
// here, plays, and leaves the file as it was.
TEST(Game, StartsInAReadOnlyDataFolderWithItsProgressAndSaysItCannotSave) {
  ScratchFolder scratch("read-only-data");
  const fs::path data = scratch / "data";
  const std::string game = std::string(STICKDRIVE_BINARY) + " --headless --data-dir " + data.string();
  scratch.write("store.txt", "pref set-int 硬币 1234\nquit\n");
  ASSERT_EQ(shell(game + " --script " + (scratch / "store.txt").string()).status, 0);
  scratch.write("play.txt", "print pref-int 硬币\nload levelselect\nframes 60\nprint notice\nquit\n");
  std::ifstream in(data / "prefs.sqlite", std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::permissions(scratch.path(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
  for (const auto& entry : fs::directory_iterator(data))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // Root writes through any permission: as root the game runs without the capabilities that override
  // them, still as root, so that it reaches a clone kept in root's home (a fresh machine's CI clone).
  const std::string play = game + " --script " + (scratch / "play.txt").string();
  const ProgramRun r = shell((::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "") + play);

  std::vector<nlohmann::json> notices, values;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object()) continue;
    if (event.value("event", "") == "notice") notices.push_back(event);
    if (event.value("event", "") == "value") values.push_back(event);
  }
  ASSERT_EQ(values.size(), 2u) << r.output;
  EXPECT_EQ(values[0]["value"], 1234) << "the progress the file holds";
  ASSERT_EQ(notices.size(), 1u) << r.output;
  EXPECT_EQ(notices[0]["text"], "此处无法保存进度：存档只能读取");
  EXPECT_EQ(values[1]["value"]["text"], notices[0]["text"]) << "still on screen a second later";
  EXPECT_NE(r.output.find("cannot save progress here"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("could not be saved"), std::string::npos) << "said at quit: " << r.output;
  EXPECT_EQ(r.status, 1) << r.output;
  std::ifstream after(data / "prefs.sqlite", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
}

}  // namespace
