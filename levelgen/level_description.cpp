/*
 * Reads a level file into a LevelDescription, or refuses it with a list of its problems. loadLevel
 * parses the JSON and parseLevel walks it, handing each list entry to the reader of its kind.
 * These readers start from defaults, let a FieldReader overwrite them with valid values and add
 * their complaints to one shared list. Checks across the whole level, such as road length, flag,
 * start and crowding, run only while that list is empty, since they rely on the fields being good.
 * The functions that make new things use the same readers, and the name functions derive mode,
 * number and order from names such as lv3.
 */
#include "levelgen/level_description.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "levelgen/level_crowding.hpp"

namespace levelgen {

using nlohmann::json;

// %g keeps six significant digits and drops trailing zeros, so 2.50 prints as 2.5 and 1234567 as
// 1.23457e+06. Meant for messages, not for writing values back exactly.
std::string formatNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

namespace {

std::string number(double v) {
  return formatNumber(v);
}

std::string jsonKind(const json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true/false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "a list";
  return "an object";
}

// Reads the fields of one JSON object, collecting every problem with its place in the file. A field
// the reader never asks for is reported too: a misspelt key would otherwise be silently ignored.
class FieldReader {
 public:
  // Keeps references to the object and the errors list, so both must outlive the reader. After a
  // value that is no object, each later lookup finds nothing, and required fields are reported
  // missing as well.
  FieldReader(const json& object, std::string place, std::vector<std::string>& errors)
      : object_(object), place_(std::move(place)), errors_(errors) {
    if (!object_.is_object()) problem("must be an object {...}, got " + jsonKind(object_));
  }
  // Unknown keys can only be told once the reading is done, so they are reported when the reader
  // goes out of scope. Code that tests the errors list must let the reader end first.
  ~FieldReader() {
    if (!object_.is_object()) return;
    for (auto& [key, value] : object_.items())
      if (!asked_.count(key)) problem("unknown field \"" + key + "\"");
  }
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  // Marks the key as known even when it is absent. Asking for a key is therefore enough to keep
  // the destructor from calling it unknown.
  bool has(const std::string& key) {
    asked_.insert(key);
    return object_.is_object() && object_.contains(key);
  }
  // Null means the key is absent. A key that holds a JSON null gives a pointer to it, which the
  // readers then refuse as the wrong kind.
  const json* raw(const std::string& key) { return has(key) ? &object_.at(key) : nullptr; }

  // Writes to out only when the value is good; an absent or refused one leaves what the caller put
  // there. Defaults must therefore be set before the call. Both limits are inclusive.
  void number(const std::string& key, double& out, double least, double most, bool required = false) {
    const json* j = raw(key);
    if (!j) {
      if (required)
        problem("\"" + key + "\" is missing (a number from " + formatNumber(least) + " to " + formatNumber(most) + ")");
      return;
    }
    if (!j->is_number()) {
      problem("\"" + key + "\" must be a number, got " + jsonKind(*j));
      return;
    }
    const double v = j->get<double>();
    // NaN compares false with both limits and would pass them, hence the separate test for finite
    // numbers.
    if (!std::isfinite(v) || v < least || v > most) {
      problem("\"" + key + "\" must be from " + formatNumber(least) + " to " + formatNumber(most) + ", got " +
              formatNumber(v));
      return;
    }
    out = v;
  }

  // Same contract as number(), but 3.5 is refused rather than rounded. The limit `most` must not
  // be negative, because it is cast to unsigned for the comparison with large values.
  void integer(const std::string& key, int& out, int least, int most, bool required = false) {
    const json* j = raw(key);
    if (!j) {
      if (required)
        problem("\"" + key + "\" is missing (a whole number from " + std::to_string(least) + " to " +
                std::to_string(most) + ")");
      return;
    }
    if (!j->is_number_integer()) {
      problem("\"" + key + "\" must be a whole number, got " +
              (j->is_number() ? formatNumber(j->get<double>()) : jsonKind(*j)));
      return;
    }
    // Read as the JSON holds it: 18446744073709551615 is unsigned and must not be read back as -1.
    const bool tooLarge =
        j->is_number_unsigned() && j->get<unsigned long long>() > static_cast<unsigned long long>(most);
    const long long v = tooLarge ? 0 : j->get<long long>();
    if (tooLarge || v < least || v > most) {
      problem("\"" + key + "\" must be from " + std::to_string(least) + " to " + std::to_string(most) + ", got " +
              j->dump());
      return;
    }
    out = static_cast<int>(v);
  }

  // Accepts any string. Callers with a fixed set of words check the result themselves.
  void text(const std::string& key, std::string& out) {
    const json* j = raw(key);
    if (!j) return;
    if (!j->is_string())
      problem("\"" + key + "\" must be a text, got " + jsonKind(*j));
    else
      out = j->get<std::string>();
  }

  void flag(const std::string& key, bool& out) {
    const json* j = raw(key);
    if (!j) return;
    if (!j->is_boolean())
      problem("\"" + key + "\" must be true or false, got " + jsonKind(*j));
    else
      out = j->get<bool>();
  }

  void colour(const std::string& key, std::string& out) { colourValue(raw(key), "\"" + key + "\"", out); }

  // Takes the value instead of a key so that entries of the "sky" and "hills" lists get the same
  // check as plain fields; `what` names the place in the message.
  void colourValue(const json* j, const std::string& what, std::string& out) {
    if (!j) return;
    if (!j->is_string() || !isColour(j->get<std::string>())) {
      problem(what + " must be a colour \"#rrggbb\", got " +
              (j->is_string() ? "\"" + j->get<std::string>() + "\"" : jsonKind(*j)));
      return;
    }
    out = j->get<std::string>();
  }

  // Returns true only when out was set from the file. An absent optional field gives false without
  // a problem, an unknown word gives false with one, and out keeps its value in both cases.
  template <class E, std::size_t N>
  bool choice(const std::string& key, E& out, const std::pair<E, const char*> (&names)[N], bool required) {
    const json* j = raw(key);
    std::string list;
    for (auto& [value, name] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    if (!j) {
      if (required) problem("\"" + key + "\" is missing (one of " + list + ")");
      return false;
    }
    if (j->is_string())
      for (auto& [value, name] : names)
        if (j->get<std::string>() == name) {
          out = value;
          return true;
        }
    problem("\"" + key + "\" must be one of " + list + ", got " +
            (j->is_string() ? "\"" + j->get<std::string>() + "\"" : jsonKind(*j)));
    return false;
  }

  void problem(const std::string& text) { errors_.push_back(place_ + ": " + text); }
  const std::string& place() const { return place_; }

  // Exactly "#" and six hex digits in either case; short forms such as "#fff" are refused. The
  // cast matters because isxdigit is undefined for negative char values.
  static bool isColour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return false;
    return std::all_of(s.begin() + 1, s.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
  }

 private:
  const json& object_;
  std::string place_;
  std::vector<std::string>& errors_;
  // Each key looked up so far, present or not; the destructor compares the object's keys with it.
  std::set<std::string> asked_;
};

// The name tables serve both directions: choice() reads a word into a type and nameOf() turns the
// type back into the word. A type left out of its table cannot be read from a file and is named
// "?".
constexpr std::pair<FeatureType, const char*> kFeatureNames[] = {
    {FeatureType::Flat, "flat"},        {FeatureType::Hills, "hills"}, {FeatureType::Climb, "climb"},
    {FeatureType::Ramp, "ramp"},        {FeatureType::Gap, "gap"},     {FeatureType::Steps, "steps"},
    {FeatureType::Bridge, "bridge"},    {FeatureType::Bumps, "bumps"}, {FeatureType::Hole, "hole"},
    {FeatureType::Freehand, "freehand"}};
constexpr std::pair<ObstacleType, const char*> kObstacleNames[] = {
    {ObstacleType::Box, "box"},     {ObstacleType::Stone, "stone"},
    {ObstacleType::Car, "car"},     {ObstacleType::Container, "container"},
    {ObstacleType::House, "house"}, {ObstacleType::Bulk, "bulk"}};
constexpr std::pair<DecorationType, const char*> kDecorationNames[] = {
    {DecorationType::Tree, "tree"},       {DecorationType::Pine, "pine"},       {DecorationType::Bush, "bush"},
    {DecorationType::Flowers, "flowers"}, {DecorationType::Fence, "fence"},     {DecorationType::Sign, "sign"},
    {DecorationType::Lamp, "lamp"},       {DecorationType::Cactus, "cactus"},   {DecorationType::Rock, "rock"},
    {DecorationType::Cloud, "cloud"},     {DecorationType::Snowman, "snowman"}, {DecorationType::Crane, "crane"}};

constexpr std::pair<ArenaItemType, const char*> kArenaItemNames[] = {{ArenaItemType::Stickmen, "stickmen"},
                                                                     {ArenaItemType::Gallows, "gallows"},
                                                                     {ArenaItemType::Bombs, "bombs"},
                                                                     {ArenaItemType::Coins, "coins"},
                                                                     {ArenaItemType::Boxes, "boxes"}};

template <class E, std::size_t N>
const char* nameOf(E value, const std::pair<E, const char*> (&names)[N]) {
  for (auto& [v, n] : names)
    if (v == value) return n;
  return "?";
}

// A death hole is a gap that kills: narrower and shallower than the widest gaps, since missing the
// far side is the end of the run, not a climb out.
void readHole(FieldReader& r, Feature& f) {
  r.number("width", f.width, 1, 16, true);
  f.depth = 3;
  r.number("depth", f.depth, 1.5, 20);
  r.number("step", f.step, -10, 2);
}

// A stretch drawn by hand: enough points to follow a finger, not so many that a level file turns
// into a drawing program's, and no piece steeper than the steepest climb.
constexpr std::size_t kMaxFreehandPoints = 400;

// Stops at the first bad point, since each point is judged against the one before it. Points read
// up to then stay in the feature, but the recorded problem makes parseLevel refuse the level.
void readFreehand(FieldReader& r, Feature& f) {
  const json* list = r.raw("points");
  if (!list) {
    r.problem("\"points\" is missing (a list of [x, y] from where the stretch begins)");
    return;
  }
  if (!list->is_array() || list->empty()) {
    r.problem("\"points\" must be a list of [x, y], got " + (list->is_array() ? "an empty list" : jsonKind(*list)));
    return;
  }
  if (list->size() > kMaxFreehandPoints) {
    r.problem("\"points\" has " + std::to_string(list->size()) + " points, more than the " +
              std::to_string(kMaxFreehandPoints) + " a freehand stretch may hold");
    return;
  }
  Point previous;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& p = (*list)[i];
    const std::string at = "\"points\"[" + std::to_string(i) + "]";
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      r.problem(at + " must be [x, y], two numbers");
      return;
    }
    const Point q{p[0].get<double>(), p[1].get<double>()};
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || q.x > 2000 || std::fabs(q.y) > 80) {
      r.problem(at + " must lie within 2000 m along and 80 m up or down, got [" + formatNumber(q.x) + ", " +
                formatNumber(q.y) + "]");
      return;
    }
    // Keeps x strictly rising, so the last point is also the furthest and Feature::span can take
    // its x as the length. It also serves as the lower limit on x, which the test above leaves
    // open.
    if (q.x < previous.x + 0.1) {
      r.problem(at + " must lie at least 0.1 m further along than the point before it (x " + formatNumber(previous.x) +
                "), got x " + formatNumber(q.x));
      return;
    }
    // The 1e-9 lets a piece of exactly 45 degrees pass despite rounding. Going from [4, 0.5] to
    // [8, 0] falls 0.5 m over 4 m and is fine.
    if (std::fabs(q.y - previous.y) > (q.x - previous.x) + 1e-9) {
      r.problem(at + " climbs or falls " + formatNumber(std::fabs(q.y - previous.y)) + " m over " +
                formatNumber(q.x - previous.x) + " m, steeper than 45 degrees");
      return;
    }
    f.points.push_back(q);
    previous = q;
  }
}

// The type decides which fields are asked for, so a field of another type, such as "planks" on a
// gap, is reported as unknown. Without a valid type nothing further is read.
Feature readFeature(const json& j, const std::string& place, std::vector<std::string>& errors) {
  Feature f;
  FieldReader r(j, place, errors);
  if (!r.choice("type", f.type, kFeatureNames, true)) return f;
  switch (f.type) {
    case FeatureType::Flat:
      r.number("length", f.length, 1, 2000, true);
      break;
    case FeatureType::Hills:
      r.number("length", f.length, 4, 2000, true);
      r.number("height", f.height, 0, 8, true);
      r.number("wavelength", f.wavelength, 4, 200, true);
      r.number("rise", f.rise, -60, 60);
      r.number("jitter", f.jitter, 0, 1);
      break;
    case FeatureType::Climb:
      r.number("length", f.length, 2, 500, true);
      // A negative height is a descent, which is why the steepness test takes its size. For 4 m
      // over 6 m, 4 * 1.5707963 / 6 is about 1.05, over the limit of 1, and the message asks for
      // the product 6.28 rounded up, 7 m.
      r.number("height", f.height, -80, 80, true);
      // A slope steeper than 45 degrees is a wall, not a climb.
      if (f.length > 0 && std::fabs(f.height) * 1.5707963 / f.length > 1.0)
        r.problem("a climb of " + number(f.height) + " m over " + number(f.length) +
                  " m is steeper than 45 degrees at its middle; make it at least " +
                  number(std::ceil(std::fabs(f.height) * 1.5707963)) + " m long");
      break;
    case FeatureType::Ramp:
      r.number("length", f.length, 1, 60, true);
      r.number("height", f.height, 0.2, 12, true);
      // An omitted drop equals the height, so this must come after the height is read and before
      // "drop".
      f.drop = f.height;
      r.number("drop", f.drop, 0, 30);
      if (f.height / std::max(f.length, 1e-9) > 1.0)
        r.problem("a ramp " + number(f.height) + " m high must be at least as long (got " + number(f.length) + " m)");
      break;
    case FeatureType::Gap:
      r.number("width", f.width, 0.5, 40, true);
      // The default goes in before the read, which leaves it alone when the file gives no depth.
      f.depth = 6;
      r.number("depth", f.depth, 1, 40);
      r.number("step", f.step, -30, 6);
      break;
    case FeatureType::Steps:
      r.integer("count", f.count, 1, 60, true);
      r.number("rise", f.rise, -1.5, 1.5, true);
      r.number("run", f.run, 0.6, 20, true);
      if (f.rise == 0) r.problem("\"rise\" must not be 0 (use a flat stretch)");
      break;
    case FeatureType::Bridge:
      r.number("width", f.width, 2, 60, true);
      f.depth = 5;
      r.number("depth", f.depth, 1, 40);
      r.integer("planks", f.planks, 2, 120);
      // The file cannot set fewer than 2 planks, so 0 here means none were given and the number
      // follows from the width: 10 m / 1.5 rounds to 7. The least of 2 matters for a 2 m bridge,
      // which would round to 1.
      if (f.planks == 0) f.planks = std::max(2, static_cast<int>(std::lround(f.width / 1.5)));
      break;
    case FeatureType::Bumps:
      r.integer("count", f.count, 1, 100, true);
      r.number("height", f.height, 0.05, 2, true);
      r.number("spacing", f.spacing, 0.8, 30, true);
      break;
    case FeatureType::Hole:
      readHole(r, f);
      break;
    case FeatureType::Freehand:
      readFreehand(r, f);
      break;
  }
  return f;
}

// Works like readFeature, with "at" asked for on all types. Its range starts at -20, so obstacles
// may stand before the zero point of the road.
Obstacle readObstacle(const json& j, const std::string& place, std::vector<std::string>& errors) {
  Obstacle o;
  FieldReader r(j, place, errors);
  if (!r.choice("type", o.type, kObstacleNames, true)) return o;
  r.number("at", o.at, -20, 5000, true);
  switch (o.type) {
    case ObstacleType::Box:
      r.integer("stack", o.stack, 1, 5);
      r.integer("count", o.count, 1, 8);
      r.number("size", o.size, 0.3, 1.2);
      break;
    case ObstacleType::Stone:
      // Set here and not in the struct because width is shared between types: a house starts from
      // 4 instead.
      o.width = 2.6;
      o.height = 0.25;
      r.number("width", o.width, 0.4, 8);
      r.number("height", o.height, 0.05, 2.5);
      break;
    case ObstacleType::Car:
      o.color = "#c0392b";
      r.colour("color", o.color);
      r.text("facing", o.facing);
      // This test also sees the value of a car without "facing", so the default in Obstacle must
      // itself be left or right. The same holds for "ramps" below.
      if (o.facing != "left" && o.facing != "right")
        r.problem("\"facing\" must be left or right, got \"" + o.facing + "\"");
      break;
    // The braces give the static set a scope of its own; without them the jump to the later cases
    // would cross its initialization, which does not compile.
    case ObstacleType::Container: {
      o.color = "#1e88e5";
      r.colour("color", o.color);
      r.number("length", o.length, 3, 14);
      r.text("ramps", o.ramps);
      static const std::set<std::string> ramps = {"in", "out", "both", "none"};
      if (!ramps.count(o.ramps)) r.problem("\"ramps\" must be one of in, out, both, none, got \"" + o.ramps + "\"");
      break;
    }
    case ObstacleType::House:
      o.color = "#f4e1c1";
      o.width = 4;
      r.colour("color", o.color);
      r.number("width", o.width, 2.5, 8);
      break;
    case ObstacleType::Bulk:
      r.integer("count", o.count, 1, 6);
      break;
  }
  return o;
}

// A decoration is either a single one at "at" or a row with one every so many metres. The presence
// of "at" decides, and only a row asks for "from" and "to", so next to "at" these are reported as
// unknown.
Decoration readDecoration(const json& j, const std::string& place, std::vector<std::string>& errors) {
  Decoration d;
  FieldReader r(j, place, errors);
  if (!r.choice("type", d.type, kDecorationNames, true)) return d;
  r.number("scale", d.scale, 0.2, 4);
  if (r.has("at")) {
    double at = 0;
    r.number("at", at, -30, 5000);
    d.at = at;
    // Asking for "every" here also marks it as known, so giving both fields yields this one
    // message and not a second about an unknown field.
    if (r.has("every")) r.problem("give either \"at\" or \"every\", not both");
  } else {
    r.number("every", d.every, 2, 1000, true);
    r.number("from", d.from, -30, 5000);
    r.number("to", d.to, -30, 5000);
  }
  return d;
}

// The spacing default differs by type and is set before the read. Height, rise, kind and shape are
// asked for on coins alone, so on a bomb field they are unknown fields.
ArenaItem readArenaItem(const json& j, const std::string& place, std::vector<std::string>& errors) {
  ArenaItem a;
  FieldReader r(j, place, errors);
  if (!r.choice("type", a.type, kArenaItemNames, true)) return a;
  r.number("at", a.at, 0, 5000, true);
  switch (a.type) {
    case ArenaItemType::Stickmen:
      a.spacing = 1.4;
      r.integer("count", a.count, 1, 12);
      r.number("spacing", a.spacing, 0.8, 20);
      break;
    case ArenaItemType::Gallows:
      a.spacing = 4.5;
      r.integer("count", a.count, 1, 6);
      r.number("spacing", a.spacing, 3, 40);
      break;
    case ArenaItemType::Bombs:
      a.spacing = 3;
      r.integer("count", a.count, 1, 8);
      r.number("spacing", a.spacing, 1, 40);
      break;
    case ArenaItemType::Boxes:
      a.spacing = 1.2;
      r.integer("count", a.count, 1, 8);
      r.number("spacing", a.spacing, 0.9, 20);
      break;
    case ArenaItemType::Coins: {
      a.spacing = 1.5;
      r.integer("count", a.count, 1, 40);
      r.number("spacing", a.spacing, 0.6, 10);
      r.number("height", a.height, 0.3, 12);
      r.number("rise", a.rise, 0, 12);
      r.text("kind", a.kind);
      // Both words must be checked here, since the placing code tells apart only "coin1" and "arc"
      // and would treat any other word as a gold coin or a line.
      if (a.kind != "coin" && a.kind != "coin1")
        r.problem("\"kind\" must be coin (gold, worth 2) or coin1 (silver, worth 1), got \"" + a.kind + "\"");
      r.text("shape", a.shape);
      if (a.shape != "line" && a.shape != "arc") r.problem("\"shape\" must be line or arc, got \"" + a.shape + "\"");
      break;
    }
  }
  return a;
}

// A level is driven in a few minutes: a few hundred features, obstacles or decorations is plenty, and
// a runaway file must not ask the generator for gigabytes of objects.
constexpr std::size_t kMaxListEntries = 300;
// Counts objects, not entries, since one entry can stand for a long row: every 2 m from 0 to 5000
// gives 2501 objects, and two such rows already pass this limit.
constexpr double kMaxDecorationObjects = 5000;

// An absent list, a value that is no list and one with too many entries all come back empty, the
// last without reading a single entry. An empty list is accepted even where the list is required.
template <class T, class ReadOne>
std::vector<T> readList(FieldReader& r, const std::string& key, const std::string& file, bool required,
                        std::vector<std::string>& errors, ReadOne readOne) {
  std::vector<T> out;
  const json* list = r.raw(key);
  if (!list) {
    if (required) r.problem("\"" + key + "\" is missing (a list)");
    return out;
  }
  if (!list->is_array()) {
    r.problem("\"" + key + "\" must be a list [...], got " + jsonKind(*list));
    return out;
  }
  if (list->size() > kMaxListEntries) {
    r.problem("\"" + key + "\" has " + std::to_string(list->size()) + " entries, more than the " +
              std::to_string(kMaxListEntries) + " a level may hold");
    return out;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    std::string place = file + ": " + key + "[" + std::to_string(i) + "]";
    // Adds the type to the place for easier finding, as in "features[2] (gap)". It is read from
    // the raw JSON, so a misspelt type shows as well.
    if (item.is_object() && item.contains("type") && item["type"].is_string())
      place += " (" + item["type"].get<std::string>() + ")";
    // A bad entry is added too, which keeps positions in step with the file; the problem it
    // recorded stops the level later.
    out.push_back(readOne(item, place, errors));
  }
  return out;
}

}  // namespace

// The metres of road a feature takes up, which parseLevel adds up against the level's length. Four
// steps with a run of 2 m take 8 m; a freehand stretch ends at its last point.
double Feature::span() const {
  switch (type) {
    case FeatureType::Flat:
    case FeatureType::Hills:
    case FeatureType::Climb:
    case FeatureType::Ramp:
      return length;
    case FeatureType::Gap:
    case FeatureType::Bridge:
    case FeatureType::Hole:
      return width;
    case FeatureType::Steps:
      return count * run;
    case FeatureType::Bumps:
      return count * spacing;
    case FeatureType::Freehand:
      return points.empty() ? 0 : points.back().x;
  }
  return 0;
}

// A new thing of each type as an editor places it: its required fields at a middling value, read by
// the same readers as a file so that every other field takes the default a file would give it.
Feature newFeature(FeatureType type) {
  // Holds the fields that readFeature insists on, with values inside its ranges. A new type needs
  // an entry here, because required.at throws for a missing one.
  static const std::map<FeatureType, const char*> required = {
      {FeatureType::Flat, R"("length": 10)"},
      {FeatureType::Hills, R"("length": 40, "height": 1, "wavelength": 14)"},
      {FeatureType::Climb, R"("length": 16, "height": 4)"},
      {FeatureType::Ramp, R"("length": 8, "height": 1.5)"},
      {FeatureType::Gap, R"("width": 4)"},
      {FeatureType::Steps, R"("count": 4, "rise": 0.3, "run": 2)"},
      {FeatureType::Bridge, R"("width": 10)"},
      {FeatureType::Bumps, R"("count": 4, "height": 0.4, "spacing": 3)"},
      {FeatureType::Hole, R"("width": 4)"},
      {FeatureType::Freehand, R"("points": [[4, 0.5], [8, 0]])"}};
  std::vector<std::string> errors;
  // For a flat stretch this builds {"type": "flat", "length": 10}. The problems are dropped, so a
  // sample value that the reader refuses would go unnoticed and leave the field at its default.
  return readFeature(json::parse(std::string(R"({"type": ")") + featureName(type) + "\", " + required.at(type) + "}"),
                     "new", errors);
}

// "at" is the one required field besides the type, so no table is needed. Problems are dropped
// here as well: an `at` outside -20 to 5000 leaves the obstacle at the struct's own default place.
Obstacle newObstacle(ObstacleType type, double at) {
  std::vector<std::string> errors;
  return readObstacle(json{{"type", obstacleName(type)}, {"at", at}}, "new", errors);
}

// Same way as newObstacle, but the reader takes `at` only from 0 to 5000.
ArenaItem newArenaItem(ArenaItemType type, double at) {
  std::vector<std::string> errors;
  return readArenaItem(json{{"type", arenaItemName(type)}, {"at", at}}, "new", errors);
}

// Giving "at" makes it a single decoration, not a row. An `at` outside -30 to 5000 ends up as 0.
Decoration newDecoration(DecorationType type, double at) {
  std::vector<std::string> errors;
  return readDecoration(json{{"type", decorationName(type)}, {"at", at}}, "new", errors);
}

const char* featureName(FeatureType type) {
  return nameOf(type, kFeatureNames);
}
const char* obstacleName(ObstacleType type) {
  return nameOf(type, kObstacleNames);
}
const char* decorationName(DecorationType type) {
  return nameOf(type, kDecorationNames);
}
const char* arenaItemName(ArenaItemType type) {
  return nameOf(type, kArenaItemNames);
}

// Looks at the beginning of the name only, after cutting two characters for the own-level prefix.
// Any name that starts with neither map nor race counts as survival, so this never fails;
// parseLevelName is the strict one.
LevelMode levelModeOf(const std::string& name) {
  const std::string_view stem = std::string_view(name).substr(name.rfind(kOwnLevelPrefix, 0) == 0 ? 2 : 0);
  if (stem.rfind("map", 0) == 0) return LevelMode::Killer;
  if (stem.rfind("race", 0) == 0) return LevelMode::Bonus;
  return LevelMode::Survival;
}

const char* levelModeName(LevelMode mode) {
  switch (mode) {
    case LevelMode::Survival:
      return "survival";
    case LevelMode::Killer:
      return "killer";
    case LevelMode::Bonus:
      return "bonus";
  }
  return "?";
}

namespace {
// Shared by parseLevelName and levelSceneName, so a name that one writes can be read by the other.
constexpr std::pair<LevelMode, const char*> kModePrefixes[] = {
    {LevelMode::Survival, "lv"}, {LevelMode::Killer, "map"}, {LevelMode::Bonus, "race"}};
// The words of the file's "mode" field; they must agree with levelModeName, which names the mode
// in the messages.
constexpr std::pair<LevelMode, const char*> kModeNames[] = {
    {LevelMode::Survival, "survival"}, {LevelMode::Killer, "killer"}, {LevelMode::Bonus, "bonus"}};
}  // namespace

// Accepts an optional own-level prefix, a mode prefix and one to six digits, nothing else. "map12"
// gives killer and 12, while "map", "map1a" and "map1234567" give nothing.
std::optional<LevelName> parseLevelName(std::string_view scene) {
  LevelName out;
  if (scene.rfind(kOwnLevelPrefix, 0) == 0) {
    out.own = true;
    scene.remove_prefix(2);
  }
  for (auto& [mode, prefix] : kModePrefixes) {
    const std::string_view p = prefix;
    // The limit of six digits keeps the number at 999999 or below, so the stoi further down cannot
    // overflow.
    if (scene.size() <= p.size() || scene.size() > p.size() + 6 || scene.substr(0, p.size()) != p) continue;
    const std::string_view digits = scene.substr(p.size());
    // Gives up at once instead of trying the next prefix, because no name can begin with two of
    // them.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    out.mode = mode;
    out.number = std::stoi(std::string(digits));
    return out;
  }
  return std::nullopt;
}

// Writes the plain number, so leading zeros do not survive: "lv007" is read as 7 and written as
// "lv7".
std::string levelSceneName(const LevelName& level) {
  return std::string(level.own ? kOwnLevelPrefix : "") + nameOf(level.mode, kModePrefixes) +
         std::to_string(level.number);
}

// Works in two passes: first each field by itself, then the level as a whole. The name is not read
// from the document but passed in, and it decides the mode. `where` only labels the messages.
engine::Result<LevelDescription> parseLevel(const json& doc, const std::string& name, const std::string& where) {
  std::vector<std::string> errors;
  LevelDescription level;
  level.name = name;
  {
    // Lives in a block of its own so that its destructor adds the unknown fields before the list
    // of errors is tested below.
    FieldReader r(doc, where, errors);
    r.text("title", level.title);
    // Read as a double because integer() stops at the range of int, while seeds go up to
    // 4294967295, which a double holds exactly. A fraction is cut off: 2.7 becomes 2.
    double seed = 1;
    r.number("seed", seed, 0, 4294967295.0);
    level.seed = static_cast<std::uint64_t>(seed);
    r.number("length", level.length, 40, 5000, true);
    if (const json* theme = r.raw("theme")) {
      // A second reader for the nested object: unknown theme fields are reported under their own
      // place, and colours not given keep their defaults.
      FieldReader t(*theme, where + ": theme", errors);
      if (const json* sky = t.raw("sky")) {
        if (!sky->is_array() || sky->size() != 2) {
          t.problem("\"sky\" must be two colours [top, bottom]");
        } else {
          t.colourValue(&(*sky)[0], "\"sky\"[0]", level.theme.skyTop);
          t.colourValue(&(*sky)[1], "\"sky\"[1]", level.theme.skyBottom);
        }
      }
      t.colour("earth", level.theme.earth);
      t.colour("grass", level.theme.grass);
      if (const json* hills = t.raw("hills")) {
        if (!hills->is_array() || hills->size() != 3) {
          t.problem("\"hills\" must be three colours [far, middle, near]");
        } else {
          for (std::size_t i = 0; i < 3; ++i)
            t.colourValue(&(*hills)[i], "\"hills\"[" + std::to_string(i) + "]", level.theme.hills[i]);
        }
      }
    }
    level.features = readList<Feature>(r, "features", where, true, errors, readFeature);
    level.obstacles = readList<Obstacle>(r, "obstacles", where, false, errors, readObstacle);
    level.decorations = readList<Decoration>(r, "decorations", where, false, errors, readDecoration);
    level.arena = readList<ArenaItem>(r, "arena", where, false, errors, readArenaItem);
    if (!level.arena.empty() && levelModeOf(name) == LevelMode::Survival)
      r.problem("\"arena\" (stickmen, bombs, coins ...) belongs to killer maps and bonus races, not to " + name);
    // Must follow the reading of "length". A level of 300 m puts its flag at 278 unless the file
    // says otherwise.
    level.flag = level.length - 22;
    r.number("flag", level.flag, 10, 5000);
    r.number("start", level.start, -20, 5000);
    // Starts from the mode the name implies. The field may confirm it but not change it; modeGiven
    // records that the file had it with a valid word.
    LevelMode mode = levelModeOf(name);
    if (r.choice("mode", mode, kModeNames, false)) {
      level.modeGiven = true;
      if (mode != levelModeOf(name))
        r.problem("\"mode\" is " + std::string(levelModeName(mode)) + ", but " + name + " is a " +
                  levelModeName(levelModeOf(name)) + " level");
    }
  }
  // With any problem so far, a refused field still holds a default, and these sums would only add
  // misleading messages.
  if (errors.empty()) {
    // The road must fit between the spawn point and the far wall, and the flag stand on it.
    double end = 0;
    for (const Feature& f : level.features) end += f.span();
    if (end > level.length)
      errors.push_back(where + ": the features take " + number(end) + " m of road, more than \"length\" (" +
                       number(level.length) + " m)");
    double decorationObjects = 0;
    for (const Decoration& d : level.decorations) {
      // One with a place of its own counts once, as does one without a positive interval, which
      // also keeps zero out of the division below.
      if (d.at || d.every <= 0) {
        decorationObjects += 1;
        continue;
      }
      // A negative "to" stands for the end of the level. From 0 to 100 every 30 m gives
      // floor(3.33) + 1 = 4 objects, at 0, 30, 60 and 90. A row that ends before it begins would
      // come out negative and counts as 0.
      const double to = d.to < 0 ? level.length : d.to;
      decorationObjects += std::max(0.0, std::floor((to - d.from) / d.every) + 1);
    }
    if (decorationObjects > kMaxDecorationObjects)
      errors.push_back(where + ": the decorations place " + number(decorationObjects) + " objects, more than " +
                       number(kMaxDecorationObjects) + " (space them further apart)");
    // Needed besides the range of "flag", which goes up to 5000 whatever the length. The start is
    // then measured against the flag, so on a 40 m level with the flag at its default of 18 it may
    // be at most 8.
    if (level.flag > level.length - 2)
      errors.push_back(where + ": \"flag\" (" + number(level.flag) +
                       ") must stand at least 2 m before the far wall at " + number(level.length));
    if (level.start > level.flag - 10)
      errors.push_back(where + ": \"start\" (" + number(level.start) + ") must be at least 10 m before the flag at " +
                       number(level.flag));
    // Tests where an item ends, not where it begins, and keeps 1 m clear of the wall.
    for (std::size_t i = 0; i < level.arena.size(); ++i)
      if (const ArenaItem& a = level.arena[i]; a.at + a.span() > level.length - 1)
        errors.push_back(where + ": arena[" + std::to_string(i) + "] (" + arenaItemName(a.type) + ") reaches " +
                         number(a.at + a.span()) + ", past the far wall at " + number(level.length));
    for (auto& crowded : crowdingProblems(level, where)) errors.push_back(std::move(crowded));
  }
  if (!errors.empty()) {
    // Joins the problems one per line, so the author of a level can mend several at a time.
    std::string all;
    for (auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    return engine::fail(all);
  }
  return level;
}

// The file's stem becomes the level's name and so decides its mode: the same content saved as
// lv3.json and map3.json is judged differently, an arena list being refused in the first.
engine::Result<LevelDescription> loadLevel(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return engine::fail(file.string() + ": cannot be read");
  json doc;
  try {
    // Reading a stream that is not valid JSON throws; the exception is turned into a failed Result
    // here so that callers have one way to handle errors.
    doc = json::parse(in);
  } catch (const json::exception& e) {
    // Syntax errors, and numbers no double holds (1e400).
    return engine::fail(file.string() + ": not valid JSON: " + e.what());
  }
  return parseLevel(doc, file.stem().string(), file.string());
}

// Survival levels only; allLevelFiles adds the other modes.
std::vector<std::filesystem::path> levelFiles(const std::filesystem::path& contentDir) {
  return levelFiles(contentDir, "lv");
}

// Ordered by mode first, survival, killer, then bonus, and by number within each.
std::vector<std::filesystem::path> allLevelFiles(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> out;
  for (const char* prefix : {"lv", "map", "race"})
    for (auto& file : levelFiles(contentDir, prefix)) out.push_back(file);
  return out;
}

// Lists the .json files directly in the levels folder whose stem is the prefix and one to six
// digits, the same limit as in parseLevelName. Contents are not looked at, so a listed file may
// still fail to load.
std::vector<std::filesystem::path> levelFiles(const std::filesystem::path& contentDir, const std::string& prefix) {
  std::vector<std::pair<int, std::filesystem::path>> found;
  // With an error code a levels folder that is missing or cannot be opened gives an empty list
  // instead of an exception.
  std::error_code ec;
  const std::size_t digits = prefix.size();
  for (auto& entry : std::filesystem::directory_iterator(contentDir / "levels", ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".json" || stem.rfind(prefix, 0) != 0 || stem.size() <= digits ||
        stem.size() > digits + 6)
      continue;
    if (!std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(digits), stem.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    // The number goes first in the pair so that the sort is by value: lv2 comes before lv10, which
    // sorting by file name would reverse. Equal numbers, such as lv1 and lv01, fall back to the
    // path.
    found.emplace_back(std::stoi(stem.substr(digits)), entry.path());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> out;
  for (auto& [n, p] : found) out.push_back(p);
  return out;
}

}  // namespace levelgen
