/*
 * Stores the player's levels as JSON files in one folder and takes in levels from files, pasted
 * text and share codes. Whatever the source, the text ends up in readLevelText, which parses it
 * and has the generator build it once as a check. An import first reads the mode, since the new
 * name depends on it, then checks the level under that name and saves it. save reads its own text
 * back before it writes, so load and save accept the same levels.
 */
#include "editor/my_levels.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "editor/share_code.hpp"
#include "levelgen/level_writer.hpp"
#include "levelgen/scene_builder.hpp"
#include "platform/core/message_text.hpp"
#include "platform/core/whole_file.hpp"

namespace editor {

namespace fs = std::filesystem;
using levelgen::LevelDescription;
using levelgen::LevelMode;

namespace {

// A level nests four deep (the level, a list, an item, a point); anything far deeper is not a level,
// and is refused before the JSON reader is asked to hold it.
constexpr int kMaxNesting = 16;

// Brackets are counted only outside strings, and a backslash hides the next character, so a title
// such as "a\"[[" adds no depth. Broken JSON passes the count and is caught as the parser's
// exception, which becomes a plain failure here.
engine::Result<nlohmann::json> parseJson(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '[' || c == '{') {
      if (++depth > kMaxNesting)
        return engine::fail("nests lists and objects more than " + std::to_string(kMaxNesting) +
                            " deep, which no level does");
    }
    if (c == ']' || c == '}') --depth;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    return engine::fail(std::string("is not a level file (not valid JSON: ") + engine::clipForMessage(e.what()) + ")");
  }
}

constexpr std::pair<LevelMode, const char*> kModes[] = {
    {LevelMode::Survival, "survival"}, {LevelMode::Killer, "killer"}, {LevelMode::Bonus, "bonus"}};

// A level file is a JSON object and starts with `{`, so the two letters are enough to tell a code
// from it.
bool looksLikeCode(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text.substr(first, 2) == "SD";
}

}  // namespace

engine::Result<LevelMode> modeOfLevelText(std::string_view text) {
  auto doc = parseJson(text);
  if (!doc) return engine::fail(doc.error());
  // The tests run in this order because the subscript needs an object that has the key, and the
  // later get needs a string.
  if (!doc->is_object() || !doc->contains("mode") || !(*doc)["mode"].is_string())
    return engine::fail("does not say its \"mode\" (survival, killer or bonus)");
  for (auto& [mode, name] : kModes)
    if ((*doc)["mode"].get<std::string>() == name) return mode;
  return engine::fail("has the \"mode\" \"" + engine::clipForMessage((*doc)["mode"].get<std::string>()) +
                      "\"; a level is survival, killer or bonus");
}

// The size is checked before any parsing. `where` is put before the errors made here, while
// parseLevel and generateFromDescription get it as an argument and their errors pass on unchanged.
engine::Result<LevelDescription> readLevelText(std::string_view text, const std::string& name,
                                               const std::string& where) {
  if (text.size() > kMaxLevelFileBytes)
    return engine::fail(where + ": " + std::to_string(text.size()) + " bytes, more than the " +
                        std::to_string(kMaxLevelFileBytes) + " a level may hold");
  auto doc = parseJson(text);
  if (!doc) return engine::fail(where + ": " + doc.error());
  auto level = levelgen::parseLevel(*doc, name, where);
  if (!level) return engine::fail(level.error());
  static const levelgen::Json kNoFrame = {{"objects", levelgen::Json::array()}};
  // The generated scene is thrown away; only whether it could be made counts.
  auto made = levelgen::generateFromDescription(*level, kNoFrame, where);
  if (!made) return engine::fail(made.error());
  level->modeGiven = true;
  return level;
}

// load, save and remove ask this before they turn a scene name into a path, so a name that does
// not parse as an own level never reaches the disk.
bool MyLevels::isOwnScene(const std::string& scene) const {
  const auto name = levelgen::parseLevelName(scene);
  return name && name->own;
}

std::vector<MyLevels::Entry> MyLevels::list() const {
  std::vector<std::pair<std::pair<int, int>, Entry>> found;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& file : fs::directory_iterator(folder_, ec)) {
    if (file.path().extension() != ".json") continue;
    const std::string scene = file.path().stem().string();
    const auto name = levelgen::parseLevelName(scene);
    if (!name || !name->own) continue;
    Entry e;
    e.scene = scene;
    e.mode = name->mode;
    // A level that fails to load stays in the list with its error, so it can still be shown and
    // removed.
    if (auto level = load(scene)) {
      e.title = level->title;
      e.length = level->flag - level->start;
    } else {
      e.error = level.error();
    }
    // Sorted by mode and then by number, so level 10 comes after level 2, which sorting by file
    // name would not give.
    found.push_back({{static_cast<int>(name->mode), name->number}, e});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Entry> out;
  for (auto& [key, e] : found) out.push_back(std::move(e));
  return out;
}

engine::Result<LevelDescription> MyLevels::load(const std::string& scene) const {
  if (!isOwnScene(scene)) return engine::fail("\"" + engine::clipForMessage(scene) + "\" is not a level of yours");
  auto text = engine::readWholeFile(fileOf(scene), kMaxLevelFileBytes);
  if (!text) return engine::fail(text.error());
  return readLevelText(*text, scene, fileOf(scene).string());
}

engine::Result<void> MyLevels::save(const LevelDescription& level) const {
  if (!isOwnScene(level.name))
    return engine::fail("\"" + level.name + "\" is not a level of yours, so it is not saved");
  LevelDescription copy = level;
  copy.modeGiven = true;
  const std::string text = levelgen::levelText(copy);
  // The check is the one load makes, so a level that could not be read again is refused before the
  // file is touched.
  if (auto check = readLevelText(text, level.name, level.name); !check)
    return engine::fail("not saved: " + check.error());
  return engine::writeWholeFile(fileOf(level.name), text);
}

engine::Result<void> MyLevels::remove(const std::string& scene) const {
  if (!isOwnScene(scene)) return engine::fail("\"" + engine::clipForMessage(scene) + "\" is not a level of yours");
  std::error_code ec;
  // fs::remove returns false without an error when the file does not exist; that counts as a
  // failure too, with its own message.
  if (!fs::remove(fileOf(scene), ec) || ec)
    return engine::fail("cannot remove " + fileOf(scene).string() + (ec ? ": " + ec.message() : ": it is not there"));
  return {};
}

// One more than the highest number of the mode, so gaps are not filled: 1 and 3 give 4, an empty
// folder gives 1. Nothing is reserved; until a level is saved under the name, the next call
// returns it again.
std::string MyLevels::freeName(LevelMode mode) const {
  int highest = 0;
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(folder_, ec))
    if (const auto name = levelgen::parseLevelName(file.path().stem().string());
        name && name->own && name->mode == mode)
      highest = std::max(highest, name->number);
  return levelgen::levelSceneName({mode, true, highest + 1});
}

engine::Result<LevelDescription> readImport(std::string_view fileTextOrCode,
                                            const std::function<std::string(LevelMode)>& nameFor) {
  std::string text(fileTextOrCode);
  if (looksLikeCode(text)) {
    auto decoded = decodeShareCode(text);
    if (!decoded) return engine::fail(decoded.error());
    // From here on a decoded code is treated just like the text of a file.
    text = std::move(decoded).value();
  }
  auto mode = modeOfLevelText(text);
  if (!mode) return engine::fail("the level " + mode.error());
  return readLevelText(text, nameFor(*mode), "the level");
}

engine::Result<LevelDescription> MyLevels::importLevel(std::string_view fileTextOrCode) const {
  auto level = readImport(fileTextOrCode, [this](LevelMode mode) { return freeName(mode); });
  if (!level) return engine::fail(level.error());
  if (auto saved = save(*level); !saved) return engine::fail(saved.error());
  return level;
}

// The file may hold a level's JSON or a share code, since importLevel tells them apart.
engine::Result<LevelDescription> MyLevels::importFile(const fs::path& file) const {
  auto text = engine::readWholeFile(file, kMaxLevelFileBytes);
  if (!text) return engine::fail(text.error());
  return importLevel(*text);
}

engine::Result<LevelDescription> MyLevels::importPasted(std::string_view pasted) const {
  const auto first = pasted.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return engine::fail("nothing was pasted: copy a share code or a level file first");
  // Trimmed so that a newline copied along with a path does not make it look like several lines.
  // It is not empty here, which front() below relies on.
  std::string_view name = pasted.substr(first, pasted.find_last_not_of(" \t\r\n") + 1 - first);
  // A file's name is one line that is neither a code nor JSON.
  if (name.front() != '{' && !looksLikeCode(name) && name.find('\n') == std::string_view::npos) {
    if (name.substr(0, 7) == "file://") name.remove_prefix(7);
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(name), ec))
      return engine::fail("\"" + engine::clipForMessage(std::string(name)) +
                          "\" is neither a share code, a level file's text nor a level file");
    return importFile(fs::path(name));
  }
  return importLevel(pasted);
}

// Goes through load, so a level that no longer passes the checks is not exported, and the file is
// written anew from the description instead of being copied.
engine::Result<void> MyLevels::exportFile(const std::string& scene, const fs::path& to) const {
  auto level = load(scene);
  if (!level) return engine::fail(level.error());
  return engine::writeWholeFile(to, levelgen::levelText(*level));
}

}  // namespace editor
