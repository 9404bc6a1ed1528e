// The player's own levels: their files in the data folder, listed and read back; share codes and
// files exported and imported as the same level; damaged and hostile ones refused with a message.
#include "editor/my_levels.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/level_draft.hpp"
#include "editor/share_code.hpp"
#include "levelgen/level_writer.hpp"
#include "platform/core/whole_file.hpp"
#include "tests/support/content_folder.hpp"
#include "tests/support/scratch_folder.hpp"

using editor::MyLevels;
using levelgen::LevelMode;

namespace {

// Builds a level with one arena item and one freehand feature, so that comparing its text after a
// save or a share code also covers nested lists, fractions and a Chinese title. The mode isn't set
// here: it follows from the name, so callers pass a "mymap" one.
levelgen::LevelDescription killerLevel(const std::string& name) {
  auto level = editor::newLevel(name, "杀手之路");
  levelgen::ArenaItem men;
  men.type = levelgen::ArenaItemType::Stickmen;
  men.at = 40;
  men.count = 3;
  men.spacing = 1.4;
  level.arena.push_back(men);
  levelgen::Feature draw;
  draw.type = levelgen::FeatureType::Freehand;
  draw.points = {{3, 1}, {6, 1.5}, {9, 0.5}, {12, 0}};
  level.features.push_back(draw);
  return level;
}

// Gives each test its own scratch folder, since gtest builds a new fixture per test. The order of
// the members matters: levels takes its path from data, so data must be built first and destroyed
// last.
class MyLevelsTest : public ::testing::Test {
 protected:
  ScratchFolder data{"mylevels"};
  MyLevels levels{data / "mylevels"};
};

}  // namespace

TEST_F(MyLevelsTest, SavedLevelsAreListedByModeAndReadBackTheSame) {
  EXPECT_TRUE(levels.list().empty()) << "no folder yet is no levels";
  // Asking for a free name needs no folder on disk, and numbering starts at 1.
  EXPECT_EQ(levels.freeName(LevelMode::Killer), "mymap1");
  const auto killer = killerLevel("mymap1");
  ASSERT_TRUE(levels.save(killer));
  // The name is picked before the save, so the next call sees this file and moves on: mylv1 here,
  // mylv2 on the line below.
  ASSERT_TRUE(levels.save(editor::newLevel(levels.freeName(LevelMode::Survival), "一")));
  ASSERT_TRUE(levels.save(editor::newLevel(levels.freeName(LevelMode::Survival), "二")));
  EXPECT_EQ(levels.freeName(LevelMode::Survival), "mylv3");
  const auto list = levels.list();
  ASSERT_EQ(list.size(), 3u);
  // The killer level was saved first but is listed last: the list goes by mode and then by number,
  // not by time of saving.
  EXPECT_EQ(list[0].scene, "mylv1");
  EXPECT_EQ(list[0].title, "一");
  EXPECT_EQ(list[1].scene, "mylv2");
  EXPECT_EQ(list[2].scene, "mymap1");
  EXPECT_EQ(list[2].mode, LevelMode::Killer);
  EXPECT_DOUBLE_EQ(list[2].length, 90) << "from the start to the flag";
  auto back = levels.load("mymap1");
  ASSERT_TRUE(back.ok()) << back.error();
  // Levels are compared through their written text, which covers whatever the writer puts in a
  // file without naming each field.
  EXPECT_EQ(levelgen::levelText(*back), levelgen::levelText(killer));
  EXPECT_FALSE(levels.load("lv3").ok()) << "a shipped level is not the player's";
  // Saving under a shipped name is refused as well, so the player's levels can't take the place of
  // a shipped one.
  EXPECT_FALSE(levels.save(editor::newLevel("lv3", "x")).ok());
}

TEST_F(MyLevelsTest, ALevelTheGeneratorWouldRefuseIsNotSavedAndTheOldFileStays) {
  auto level = editor::newLevel("mylv1", "旧");
  ASSERT_TRUE(levels.save(level));
  const auto before = engine::readWholeFile(levels.fileOf("mylv1"), 1 << 20).value();
  // The draft was good a moment ago and this one value spoils it, so the refusal below must quote
  // "flag" with 500.
  level.flag = 500;
  auto saved = levels.save(level);
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("not saved"), std::string::npos);
  EXPECT_NE(saved.error().find("\"flag\" (500)"), std::string::npos) << saved.error();
  // Compares the whole file with the copy read before the failed save: the check has to come
  // before any byte is written.
  EXPECT_EQ(engine::readWholeFile(levels.fileOf("mylv1"), 1 << 20).value(), before);
}

TEST_F(MyLevelsTest, ADamagedFileIsListedWithItsReasonAndLeftAlone) {
  // The text stops inside the features list, so it fails as JSON before any level rule is looked
  // at.
  data.write("mylevels/mylv4.json", "{\"length\": 100, \"features\": [");
  data.write("mylevels/notes.txt", "not a level");
  // A shipped level's name in this folder is skipped, just as notes.txt is. What gets listed
  // depends on the file name first, so a damaged file with a good name still appears.
  data.write("mylevels/lv2.json", "{}");
  const auto list = levels.list();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].scene, "mylv4");
  EXPECT_NE(list[0].error.find("not valid JSON"), std::string::npos) << list[0].error;
  EXPECT_TRUE(std::filesystem::exists(data / "mylevels/mylv4.json"));
  // The answer is mylv5 although 1 to 3 are unused: numbering goes on after the highest name taken
  // and doesn't fill gaps.
  EXPECT_EQ(levels.freeName(LevelMode::Survival), "mylv5") << "a damaged file keeps its name";
}

TEST_F(MyLevelsTest, ExportThenImportGivesTheSameLevelAsANewOne) {
  const auto killer = killerLevel("mymap1");
  ASSERT_TRUE(levels.save(killer));
  const std::string code = editor::encodeShareCode(killer);
  // rfind with position 0 can match at the very start only, so this is a "starts with" test.
  EXPECT_EQ(code.rfind("SD2.", 0), 0u);
  auto imported = levels.importLevel(code);
  ASSERT_TRUE(imported.ok()) << imported.error();
  EXPECT_EQ(imported->name, "mymap2");
  // The import had to take a new name because mymap1 exists. Setting the name back on a copy
  // leaves any other difference to show in the text.
  auto same = *imported;
  same.name = "mymap1";
  EXPECT_EQ(levelgen::levelText(same), levelgen::levelText(killer));

  // A code pasted with line breaks in it still reads.
  std::string wrapped;
  // Cuts the code into pieces of 40 characters, each followed by a line break and two spaces.
  // substr stops at the end of the code, so a shorter last piece is fine.
  for (std::size_t i = 0; i < code.size(); i += 40) wrapped += code.substr(i, 40) + "\n  ";
  // This import is saved too and takes mymap3, which is why the file below becomes mymap4 and the
  // list ends with four levels.
  EXPECT_TRUE(levels.importLevel(wrapped).ok());

  ASSERT_TRUE(levels.exportFile("mymap1", data / "for a friend.json"));
  auto fromFile = levels.importFile(data / "for a friend.json");
  ASSERT_TRUE(fromFile.ok()) << fromFile.error();
  EXPECT_EQ(fromFile->name, "mymap4");
  EXPECT_EQ(levels.list().size(), 4u);
}

TEST_F(MyLevelsTest, DamagedAndHostileCodesAndFilesAreRefusedWithTheirReason) {
  const std::string code = editor::encodeShareCode(killerLevel("mymap1"));
  std::string changed = code;
  // Index 10 lies in the packed part, after the four characters of "SD2.". Swapping between A and
  // B ensures a real change that is still a legal character, so it is left to the checksum to
  // notice.
  changed[10] = changed[10] == 'A' ? 'B' : 'A';
  // Wraps any text in a well-formed code, so that the cases using it get past decoding and fail on
  // what the text says.
  auto wrapCode = [](const std::string& text) { return editor::shareCodeOfText(text); };
  // Five thousand nested lists: the depth has to be limited before anything walks the value
  // recursively, or the stack could run out.
  std::string deep =
      R"({"mode": "survival", "length": 100, "features": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
  std::string manyMen = R"({"mode": "killer", "length": 100, "features": [], "arena": [)";
  // Writes a comma before each entry but the first. The 400 entries are more than the 300 allowed
  // in "arena", which is what the message must say.
  for (int i = 0; i < 400; ++i) manyMen += std::string(i ? "," : "") + R"({"type": "stickmen", "at": 5, "count": 12})";
  manyMen += "]}";
  struct Case {
    std::string name, input, said;
  };
  // Each row pairs an input with a piece of the message it must cause, so a refusal for the wrong
  // reason fails too. OtherVersion keeps the rest of a good code and changes the digit alone.
  const Case cases[] = {
      {"Truncated", code.substr(0, code.size() - 12), "damaged"},
      {"CharacterChanged", changed, "checksum does not match"},
      {"NoChecksum", code.substr(0, code.rfind('.')), "damaged"},
      {"OtherVersion", "SD7" + code.substr(3), "version 7"},
      {"NotACodeNotJson", "hello friend", "not a level file"},
      {"StrangeCharacter", "SD1.ab$d.00000000", "damaged"},
      {"TooLong", "SD1." + std::string(300000, 'A') + ".00000000", "too long"},
      {"NoMode", wrapCode(R"({"length": 100, "features": []})"), "does not say its \"mode\""},
      {"UnknownMode", wrapCode(R"({"mode": "flying", "length": 100, "features": []})"), "\"flying\""},
      {"DeepNesting", wrapCode(deep), "nests lists and objects more than 16 deep"},
      {"TooManyThings", wrapCode(manyMen), "\"arena\" has 400 entries, more than the 300"},
      {"RuleBroken",
       wrapCode(R"({"mode": "survival", "length": 100, "features": [{"type": "ramp", "length": 1, "height": 9}]})"),
       "features[0] (ramp)"},
      {"NotAnObject", wrapCode("[1, 2, 3]"), "does not say its \"mode\""},
  };
  for (const Case& c : cases) {
    auto imported = levels.importLevel(c.input);
    // Stops at the first input wrongly accepted, because the next line reads an error that exists
    // only after a refusal.
    ASSERT_FALSE(imported.ok()) << c.name;
    EXPECT_NE(imported.error().find(c.said), std::string::npos) << c.name << ": " << imported.error();
  }
  EXPECT_TRUE(levels.list().empty()) << "nothing refused was saved";

  // The same deep text now comes as plain JSON in a file, so the depth limit must hold on that
  // path as well as for codes.
  data.write("from outside.json", deep);
  auto file = levels.importFile(data / "from outside.json");
  ASSERT_FALSE(file.ok());
  EXPECT_NE(file.error().find("nests lists"), std::string::npos) << file.error();
  // One byte over the limit. Spaces alone would not be a level either, so the message shows that
  // the size was checked first.
  data.write("huge.json", std::string(editor::kMaxLevelFileBytes + 1, ' '));
  EXPECT_NE(levels.importFile(data / "huge.json").error().find("more than the"), std::string::npos);
}

TEST_F(MyLevelsTest, CodesAndFilesMadeElsewhereImport) {
  // The import fuzzer's seeds: level files written by hand and their codes made by another program
  // (base64url and zlib's CRC-32), so the format is the documented one and not only our own.
  const auto seeds = ContentFolder::gameContent().parent_path() / "fuzz" / "seeds" / "import";
  std::vector<std::filesystem::path> files;
  for (const auto& file : std::filesystem::directory_iterator(seeds)) files.push_back(file.path());
  // directory_iterator gives files in no fixed order. Imports are numbered as they come, so
  // sorting decides which seed becomes mymap1 and which mymap2 below.
  std::sort(files.begin(), files.end());
  int imported = 0;
  for (const auto& file : files) {
    auto level = levels.importFile(file);
    ASSERT_TRUE(level.ok()) << file << ": " << level.error();
    ++imported;
  }
  EXPECT_EQ(imported, 6);
  const auto list = levels.list();
  ASSERT_EQ(list.size(), 6u);
  auto fromCode = levels.load("mymap2");
  auto fromFile = levels.load("mymap1");
  ASSERT_TRUE(fromCode.ok() && fromFile.ok());
  // The two hold one level, once as a code and once as a file, and differ by the name each got on
  // import. Making the names equal lets the texts be compared.
  fromCode->name = fromFile->name;
  EXPECT_EQ(levelgen::levelText(*fromCode), levelgen::levelText(*fromFile));
}

namespace {

// A code as another program would write one, around bytes that claim to be packed text.
std::string codeAround(const std::string& packed) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out = "SD2.";
  // Takes three bytes at a time and turns them into four characters of six bits. A short last
  // group gives fewer characters and no padding: the two bytes 0x01 and "a" become "AWE".
  for (std::size_t i = 0; i < packed.size(); i += 3) {
    // Without the cast, a byte such as 0xff could be negative where char is signed, and its sign
    // bits would spoil the whole group.
    unsigned v = static_cast<unsigned char>(packed[i]) << 16;
    if (i + 1 < packed.size()) v |= static_cast<unsigned char>(packed[i + 1]) << 8;
    if (i + 2 < packed.size()) v |= static_cast<unsigned char>(packed[i + 2]);
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    if (i + 1 < packed.size()) out += alphabet[v >> 6 & 63];
    if (i + 2 < packed.size()) out += alphabet[v & 63];
  }
  return out + ".00000000";
}

}  // namespace

TEST_F(MyLevelsTest, ACodeIsPackedAndPackedTextThatLiesIsRefused) {
  // Every shipped level's code is a third shorter than its text would be in base64, and reads back.
  for (const auto& file : levelgen::allLevelFiles(ContentFolder::gameContent())) {
    auto level = levelgen::loadLevel(file);
    ASSERT_TRUE(level.ok()) << level.error();
    const std::string text = levelgen::describeLevel(*level).dump();
    const std::string code = editor::encodeShareCode(*level);
    // Base64 makes text 4/3 as long, and the code may take two thirds of that: 900 bytes of text
    // would be 1200 characters, so the code must stay under 800.
    EXPECT_LT(code.size(), text.size() * 4 / 3 * 2 / 3) << file.filename() << ": " << code.size() << " characters";
    auto back = editor::decodeShareCode(code);
    ASSERT_TRUE(back.ok()) << file.filename() << ": " << back.error();
    EXPECT_EQ(*back, text) << file.filename();
  }

  // The literal is split because "\x01a" would be read as the single byte 0x1a.
  std::string bomb = std::string("\x01") + "a";
  // The explicit length keeps the zero byte, at which a plain C string would end. The 9000 rounds
  // turn about 27 KB of input into more than a million characters, so unpacking needs a limit on
  // its output.
  for (int i = 0; i < 9000; ++i) bomb += std::string("\xff\x01\x00", 3);  // 131 more "a" each
  const struct {
    std::string name, packed, said;
  } lies[] = {{"UnpacksPastAnyLevel", bomb, "more than any level"},
              {"CopiesFromBeforeTheStart", std::string("\x02{\"\x80\x05\x00", 6), "points before its beginning"},
              {"CopiesNothing", std::string("\x02{\"\x80\x00\x00", 6), "points before its beginning"},
              {"RunCutShort", std::string("\x05{\"m", 4), "cut short"},
              {"CopyCutShort", std::string("\x02{\"\x85\x01", 5), "cut short"},
              {"EmptyRun", std::string("\x00", 1), "cut short"}};
  for (const auto& lie : lies) {
    auto read = levels.importLevel(codeAround(lie.packed));
    // Each of these must end in an error and not in a read outside the text unpacked so far.
    ASSERT_FALSE(read.ok()) << lie.name;
    EXPECT_NE(read.error().find(lie.said), std::string::npos) << lie.name << ": " << read.error();
  }
  EXPECT_TRUE(levels.list().empty());
}
