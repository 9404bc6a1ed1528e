/*
 * Converts JSON values into typed component fields, and some of them back into JSON for output.
 * Each read checks the value fully before it stores it, and its error says what is wrong but not
 * where, since the caller adds the place. Templates and sounds are checked at once against the
 * library's files. References to objects and handlers may name something not yet built, so they
 * are put off with ctx.defer until the objects of the file exist.
 */
#include "platform/content/field_codec.hpp"

#include <cstdio>
#include <limits>

#include "platform/content/component_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/message_text.hpp"

namespace engine {

namespace {
// A value as text for a message: never throws on bad UTF-8, never quotes a megabyte.
std::string shown(const json& j) {
  return clipForMessage(j.dump(-1, ' ', false, json::error_handler_t::replace));
}
}  // namespace

std::string describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case json::value_t::string:
      return "the string " + shown(j);
    case json::value_t::array:
      // The count is what helps the reader: four numbers given for a Vec2 show up as "an array of
      // 4".
      return "an array of " + std::to_string(j.size());
    case json::value_t::object:
      return "an object";
    // Signed, unsigned and floating numbers are separate kinds in the JSON library and all end up
    // here.
    default:
      return "the number " + shown(j);
  }
}

Error wrongKind(const char* expected, const json& got) {
  return fail(std::string("expected ") + expected + ", got " + describe(got));
}

Result<void> checkLength(const std::string& text, std::size_t limit, const char* what) {
  // The limit counts bytes, not letters, and a text of exactly that size passes. The message
  // quotes the first 60 bytes; if the cut splits a UTF-8 letter, shown() replaces the broken part.
  if (text.size() <= limit) return {};
  return fail(std::string(what) + " of " + std::to_string(text.size()) + " bytes, longer than the " +
              std::to_string(limit) + " it may hold: " + shown(json(text.substr(0, 60))));
}

Result<float> readWorldNumber(const json& j, float bound, const char* what) {
  if (!j.is_number()) return wrongKind(what, j);
  // A float field takes only what a float holds (1e300 would become infinity), and only what the world
  // holds (1e30 is a float, but Box2D cannot work with it).
  const double v = j.get<double>();
  // Checked while the value is still a double, because converting one beyond the range of a float
  // is undefined.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    return fail(std::string("expected ") + what + ", got " + shown(j) + ", out of the range of a float");
  // The bound itself is allowed, on both sides of zero.
  if (std::fabs(v) > bound)
    return fail(std::string("expected ") + what + ", got " + shown(j) + ", beyond what the world holds (at most " +
                shown(json(bound)) + " either way)");
  return static_cast<float>(v);
}

namespace {
Result<void> readNumbers(const json& j, float* out, std::size_t minCount, std::size_t maxCount, const char* kind) {
  // Writes only as many numbers as the array holds, so the caller's starting values stand for
  // those left out: 0 for the z of a Vec3, 1 for the alpha of a color. On an error some may
  // already be written, which is why callers pass a local array and copy it only on success.
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return wrongKind(kind, j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return wrongKind(kind, j);
    auto v = readWorldNumber(j[i], kWorldReach, kind);
    if (!v) return fail(v.error() + " at [" + std::to_string(i) + "]");
    out[i] = *v;
  }
  return {};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A value no digit can have, so the caller can tell a wrong character from 0.
  return -1;
}
}  // namespace

Result<void> FieldCodec<Vec2>::read(const json& j, Vec2& out, BuildContext&) {
  float v[2] = {0, 0};
  if (auto r = readNumbers(j, v, 2, 2, kind()); !r) return r;
  out = {v[0], v[1]};
  return {};
}

Result<void> FieldCodec<Vec3>::read(const json& j, Vec3& out, BuildContext&) {
  float v[3] = {0, 0, 0};
  if (auto r = readNumbers(j, v, 2, 3, kind()); !r) return r;
  out = {v[0], v[1], v[2]};
  return {};
}

Result<void> FieldCodec<Color>::read(const json& j, Color& out, BuildContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Six digits leave alpha at 255, eight set it. "#ff8000" has three pairs, which give 255, 8 *
    // 16 + 0 = 128 and 0, so the color is about (1, 0.502, 0, 1).
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      int bytes[4] = {0, 0, 0, 255};
      bool good = true;
      const std::size_t pairs = (s.size() - 1) / 2;
      for (std::size_t i = 0; i < pairs; ++i) {
        const int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0)
          good = false;
        else
          bytes[i] = hi * 16 + lo;
      }
      if (good) {
        out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
        return {};
      }
    }
    return wrongKind(kind(), j);
  }
  float v[4] = {1, 1, 1, 1};
  if (auto r = readNumbers(j, v, 3, 4, kind()); !r) return r;
  // readNumbers only keeps the numbers within the reach of the world, so the narrower range of a
  // color is tested here. A missing alpha is 1 and passes.
  for (float c : v)
    if (c < 0 || c > 1) return fail(std::string("expected ") + kind() + ", got a component outside 0..1");
  out = {v[0], v[1], v[2], v[3]};
  return {};
}

json FieldCodec<Color>::write(Color c) {
  // Clamping keeps each part at two hex digits, so the text is always nine characters and fits the
  // buffer. Rounding to the nearest lets a color read from bytes come back unchanged: 128 / 255
  // gives 80 again, where cutting off could give 7f.
  auto byte = [](float f) { return static_cast<int>(std::lround(clamp01(f) * 255)); };
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

Result<void> FieldCodec<TemplateRef>::read(const json& j, TemplateRef& out, BuildContext& ctx) {
  // Null and an empty text both clear the field, so a file can state that there is no template.
  if (j.is_null()) {
    out = {};
    return {};
  }
  if (!j.is_string()) return wrongKind(kind(), j);
  const std::string path = j.get<std::string>();
  if (path.empty()) {
    out = {};
    return {};
  }
  if (!isSafeContentName(path)) return fail("the template path \"" + path + "\" is not a valid resource path");
  // Only looks for the file and stores the path; nothing is built. A template may therefore name
  // itself in such a field without forming a cycle.
  if (!ctx.library().templateExists(path)) return fail("no template \"" + path + "\" (resources/" + path + ".json)");
  out.path = path;
  return {};
}

Result<void> FieldCodec<SoundRef>::read(const json& j, SoundRef& out, BuildContext& ctx) {
  if (j.is_null()) {
    out = {};
    return {};
  }
  if (!j.is_string()) return wrongKind(kind(), j);
  const std::string name = j.get<std::string>();
  if (name.empty()) {
    out = {};
    return {};
  }
  // The name is checked before it is used to look for a file. A missing sound thus fails the build
  // instead of showing up when it is to be played.
  if (!isSafeContentName(name)) return fail("the sound name \"" + name + "\" is not a valid name");
  if (!ctx.library().soundExists(name)) return fail("no sound \"" + name + "\" (sounds/" + name + ".wav)");
  out.name = name;
  return {};
}

// Finds only objects that ctx already knows, so it belongs in deferred work, after the roots have
// been added.
Result<GameObject*> resolveReference(const json& j, BuildContext& ctx, const char* kind) {
  if (!j.is_string()) return wrongKind(kind, j);
  const std::string path = j.get<std::string>();
  GameObject* o = ctx.resolve(path);
  if (!o) return fail("no object at the path \"" + path + "\" in this file");
  return o;
}

Result<void> FieldCodec<ObjectRef>::read(const json& j, ObjectRef& out, BuildContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out = {};
    return {};
  }
  if (!j.is_string()) return wrongKind(kind(), j);
  // The JSON value is copied, but the field and the context are held by reference: both must still
  // exist, at the same address, when the deferred step runs. Until then the field keeps its old
  // value.
  ctx.defer([&out, &ctx, j]() -> Result<void> {
    auto o = resolveReference(j, ctx, kind());
    if (!o) return fail(o.error());
    out = ObjectRef(*o);
    return {};
  });
  return {};
}

json FieldCodec<ObjectRef>::write(const ObjectRef& v) {
  GameObject* o = v.get();
  // An empty reference is written as null. Otherwise the result is an object with path and active
  // state, made for output, and not the plain path that read takes.
  if (!o) return nullptr;
  return {{"path", o->path()}, {"active", o->activeInHierarchy()}};
}

json describeComponentForPrint(const Component* c) {
  if (!c) return nullptr;
  // A component that offers a display value of its own is shown by that; the others are shown by
  // the object they sit on.
  if (auto shown = c->displayValue()) return *shown;
  return {{"path", c->gameObject().path()}, {"active", c->gameObject().activeInHierarchy()}};
}

const char* describeArgumentKind(std::size_t variantIndex) {
  // The numbers are positions in the HandlerArgument variant, so a change to the order of its
  // alternatives has to be followed here.
  switch (variantIndex) {
    case 1:
      return "an integer";
    case 2:
      return "a text";
    default:
      return "nothing";
  }
}

bool MethodBinding::invoke() const {
  Component* c = target.get();
  // The target is empty before linking and after a failed link; the call then does nothing and
  // returns false.
  if (!c) return false;
  return ComponentRegistry::call(*c, method, argument);
}

namespace {
Result<HandlerArgument> readArgument(const json& j) {
  if (j.is_string()) return HandlerArgument(j.get<std::string>());
  if (j.is_number_integer()) {
    // A number above the range of int64 would change its value in the conversion below, so large
    // unsigned ones are caught first: 3000000000 is more than 2147483647 and is refused, while -5
    // is signed and goes to the range test.
    const bool tooBig =
        j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max());
    const auto wide = tooBig ? std::int64_t{0} : j.get<std::int64_t>();
    if (tooBig || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
      return fail("the handler's argument " + describe(j) + " does not fit an integer of 32 bits");
    return HandlerArgument(static_cast<int>(wide));
  }
  // Reached by fractions too, and 1.0 counts as one, since the parser stores it as a floating
  // number.
  return fail("the handler's argument must be an integer or a text, not " + describe(j));
}
}  // namespace

Result<void> FieldCodec<MethodBinding>::read(const json& j, MethodBinding& out, BuildContext& ctx) {
  // The kind of "type" has to be checked here, because j.value() further down throws when the key
  // holds something other than a text.
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string() ||
      !j["target"].is_string() || (j.contains("type") && !j["type"].is_string()))
    return wrongKind(kind(), j);
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "type" && key != "method" && key != "argument")
      return fail("unknown key \"" + key + "\" in a handler");
  const std::string path = j["target"].get<std::string>();
  const std::string method = j["method"].get<std::string>();
  // A missing type becomes an empty text, which in the search below means any component of the
  // object.
  const std::string typeName = j.value("type", "");
  HandlerArgument argument;
  if (j.contains("argument")) {
    auto read = readArgument(j["argument"]);
    if (!read) return fail(read.error());
    argument = std::move(read).value();
  }
  // Stored at once, while the target follows at linking. The path is kept so that write can still
  // name the target when there is none.
  out.method = method;
  out.targetPath = path;
  out.argument = argument;
  ctx.defer([&out, &ctx, path, method, typeName, given = argument.index()]() -> Result<void> {
    GameObject* o = ctx.resolve(path);
    if (!o) return fail("no object at the path \"" + path + "\" in this file");
    for (auto& c : o->components()) {
      const ComponentType* type = c->type();
      // Without a type, the first component that has the handler is taken and those without it are
      // passed over. With a type, the first component of that type decides, and a missing handler
      // is an error.
      if (!type || (!typeName.empty() && type->name != typeName)) continue;
      const MethodSpec* handler = type->method(method);
      if (!handler) {
        if (!typeName.empty()) return fail("the component " + typeName + " has no handler \"" + method + "\"");
        continue;
      }
      // The kinds must match exactly, also when one side has no argument. A mismatch ends the
      // search, even if a later component has a handler that would fit.
      if (handler->argument != given)
        return fail("the handler \"" + method + "\" of " + type->name + " takes " +
                    describeArgumentKind(handler->argument) + ", and the binding gives it " +
                    describeArgumentKind(given));
      out.target = Ref<Component>(c.get());
      return {};
    }
    if (!typeName.empty()) return fail("the object \"" + path + "\" has no component " + typeName);
    return fail("no component of the object \"" + path + "\" has a handler \"" + method + "\"");
  });
  return {};
}

json FieldCodec<MethodBinding>::write(const MethodBinding& v) {
  Component* c = v.target.get();
  // The type is that of the component actually linked, which may differ from an empty one in the
  // file; without a target it is an empty text. The key "argument" is left out when the binding
  // has none.
  json out = {{"target", v.targetPath}, {"type", c ? std::string(c->typeName()) : std::string()}, {"method", v.method}};
  if (const int* number = std::get_if<int>(&v.argument)) out["argument"] = *number;
  if (const std::string* text = std::get_if<std::string>(&v.argument)) out["argument"] = *text;
  return out;
}

}  // namespace engine
