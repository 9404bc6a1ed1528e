#pragma once
// How one kind of field value is read from content JSON and written back for inspection.
// Specialise FieldCodec<V> for a new kind; EnumNames<E> gives an enumeration its names.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/content/build_context.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/result.hpp"
#include "platform/core/world_limits.hpp"

namespace engine {

using nlohmann::json;

// A packaged template by resource path, e.g. "Player/player0".
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

// A sound clip by name (content/sounds/NAME.wav).
struct SoundRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const SoundRef&) const = default;
};

// The one value a handler bound in content may be given (a level number, a scene name), or none.
using HandlerArgument = std::variant<std::monostate, int, std::string>;
// "nothing", "an integer", "a text": what a handler takes, for messages.
const char* describeArgumentKind(std::size_t variantIndex);

// A handler of a component in the same file, bound in content (a button's action), with the value
// it is called with when it takes one.
struct MethodBinding {
  Ref<Component> target;
  std::string method;
  std::string targetPath;  // as written, for messages and inspection
  HandlerArgument argument;
  // Runs the handler; false when the target is gone.
  bool invoke() const;
};

// Names for an enumeration's values, e.g.
//   template <> struct EnumNames<BodyType> { static constexpr std::pair<BodyType, const char*> values[] = {...}; };
template <class E>
struct EnumNames;

// A short description of a JSON value for error messages: `the string "fast"`, `an array`.
std::string describe(const json& j);
Error wrongKind(const char* expected, const json& got);
// A number for the world: a float within `bound` either way (see world_limits.hpp).
Result<float> readWorldNumber(const json& j, float bound, const char* what);

// The longest text content may give a field, and the longest name or tag of an object: generous for
// any label or title, small enough that a runaway file is one error, not gigabytes of them.
inline constexpr std::size_t kLongestText = 16 * 1024;
inline constexpr std::size_t kLongestName = 256;
Result<void> checkLength(const std::string& text, std::size_t limit, const char* what);

// Declared without a body, so a field type that has no codec fails to compile. Enable exists for
// the partial specialisations that match a whole family of types, such as enumerations.
template <class V, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
  static const char* kind() { return "an integer"; }
  static Result<void> read(const json& j, int& out, BuildContext&) {
    // A float with no fraction counts as an integer: 3.0 is read as 3, while 3.5 is the wrong
    // kind.
    if (j.is_number_integer() || (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>())) {
      const double v = j.get<double>();
      // The comparison is made in double, which holds both int limits exactly. It must precede the
      // cast, which is undefined for a value such as 3000000000.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return fail("the integer " + describe(j) + " is out of range");
      out = static_cast<int>(v);
      return {};
    }
    return wrongKind(kind(), j);
  }
  static json write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  static const char* kind() { return "a number"; }
  static Result<void> read(const json& j, float& out, BuildContext&) {
    auto v = readWorldNumber(j, kWorldMagnitude, kind());
    if (!v) return fail(v.error());
    out = *v;
    return {};
  }
  static json write(float v) { return v; }
};

template <>
struct FieldCodec<bool> {
  static const char* kind() { return "true or false"; }
  static Result<void> read(const json& j, bool& out, BuildContext&) {
    // There is no conversion from other kinds: 0, 1 and "true" are all rejected.
    if (!j.is_boolean()) return wrongKind(kind(), j);
    out = j.get<bool>();
    return {};
  }
  static json write(bool v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static const char* kind() { return "a string"; }
  static Result<void> read(const json& j, std::string& out, BuildContext&) {
    if (!j.is_string()) return wrongKind(kind(), j);
    if (auto r = checkLength(j.get_ref<const std::string&>(), kLongestText, "a text"); !r) return r;
    out = j.get<std::string>();
    return {};
  }
  static json write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static const char* kind() { return "an array of 2 numbers [x, y]"; }
  static Result<void> read(const json& j, Vec2& out, BuildContext&);
  static json write(Vec2 v) { return json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
  static const char* kind() { return "an array of 2 or 3 numbers [x, y, z]"; }
  static Result<void> read(const json& j, Vec3& out, BuildContext&);
  // Writes all three numbers even if the content gave two.
  static json write(Vec3 v) { return json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
  static const char* kind() { return "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] in 0..1"; }
  static Result<void> read(const json& j, Color& out, BuildContext&);
  static json write(Color c);
};

template <>
struct FieldCodec<json> {
  static const char* kind() { return "any value"; }
  static Result<void> read(const json& j, json& out, BuildContext&) {
    // Copies the value, null included, and cannot report a wrong kind.
    out = j;
    return {};
  }
  static json write(const json& v) { return v; }
};

template <>
struct FieldCodec<TemplateRef> {
  static const char* kind() { return "a template path such as \"Player/player0\""; }
  static Result<void> read(const json& j, TemplateRef& out, BuildContext& ctx);
  // An empty reference writes "", which read() takes as empty again.
  static json write(const TemplateRef& v) { return v.path; }
};

template <>
struct FieldCodec<SoundRef> {
  static const char* kind() { return "a sound name"; }
  static Result<void> read(const json& j, SoundRef& out, BuildContext& ctx);
  static json write(const SoundRef& v) { return v.name; }
};

template <>
struct FieldCodec<MethodBinding> {
  static const char* kind() {
    return "a handler {\"target\": PATH, \"type\": TYPE, \"method\": NAME, \"argument\": INTEGER or TEXT}";
  }
  static Result<void> read(const json& j, MethodBinding& out, BuildContext& ctx);
  static json write(const MethodBinding& v);
};

// Reference to an object of the same file by path; null or "" leaves it empty.
template <>
struct FieldCodec<ObjectRef> {
  static const char* kind() { return "a path to an object of this file, or null"; }
  static Result<void> read(const json& j, ObjectRef& out, BuildContext& ctx);
  static json write(const ObjectRef& v);
};

json describeComponentForPrint(const Component* c);
// Call this only when the objects of the file can be resolved, that is, from a deferred closure.
Result<GameObject*> resolveReference(const json& j, BuildContext& ctx, const char* kind);

// Reference to a component of type T on an object of the same file, by the object's path.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const char* kind() {
    return "a path to an object of this file carrying the component, {\"path\": PATH, \"index\": N} for the "
           "N-th such component of that object (from 0), or null";
  }
  static Result<void> read(const json& j, Ref<T>& out, BuildContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      out = {};
      return {};
    }
    std::string path;
    // A plain string leaves this at 0 and so means the first matching component on the object.
    std::size_t index = 0;
    if (j.is_string()) {
      path = j.get<std::string>();
    } else if (j.is_object()) {
      // An object may carry several components of one type (a vehicle's two wheel joints).
      for (auto& [key, value] : j.items())
        if (key != "path" && key != "index") return fail("unknown key \"" + key + "\" in a component reference");
      if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
        return fail("a component reference needs a \"path\" string");
      // The parser stores whole numbers of 0 or more as unsigned, so 1 passes while -1 and 1.0
      // fail. A JSON value built in code from a signed int fails too.
      if (j.contains("index") && !j["index"].is_number_unsigned())
        return fail("the \"index\" of a component reference must be a whole number of 0 or more, got " +
                    describe(j["index"]));
      path = j["path"].get<std::string>();
      index = j.value("index", std::size_t{0});
    } else {
      return wrongKind(kind(), j);
    }
    // The path and index are copied because the locals are gone when the closure runs; the field
    // and the context are held by reference.
    ctx.defer([&out, &ctx, path, index]() -> Result<void> {
      GameObject* o = ctx.resolve(path);
      if (!o) return fail("no object at the path \"" + path + "\" in this file");
      const std::vector<T*> found = o->getComponents<T>();
      if (found.empty()) return fail("the object \"" + path + "\" has no component of the expected type");
      // With two wheel joints on the object, index 0 and 1 pick one each, and index 2 fails with a
      // message that gives the count of 2.
      if (index >= found.size())
        return fail("the object \"" + path + "\" has " + std::to_string(found.size()) +
                    " component(s) of the expected type; index " + std::to_string(index) + " asked for");
      out = Ref<T>(found[index]);
      return {};
    });
    return {};
  }
  static json write(const Ref<T>& v) { return describeComponentForPrint(v.get()); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* kind() { return "one of the names of the enumeration"; }
  static Result<void> read(const json& j, E& out, BuildContext&) {
    std::string names;
    // Tries the names first and gathers them on the way, so the list is complete by the time the
    // error at the end needs it.
    for (auto& [value, name] : EnumNames<E>::values) {
      if (j.is_string() && j.get<std::string>() == name) {
        out = value;
        return {};
      }
      names += names.empty() ? "" : ", ";
      names += std::string("\"") + name + "\"";
    }
    // A number is accepted only if it equals a value that has a name. Floats do not qualify, not
    // even 1.0.
    if (j.is_number_integer())
      for (auto& [value, name] : EnumNames<E>::values)
        if (static_cast<long long>(value) == j.get<long long>()) {
          out = value;
          return {};
        }
    return fail("expected one of " + names + ", got " + describe(j));
  }
  static json write(E v) {
    // If two names share a value, the first in the table is written.
    for (auto& [value, name] : EnumNames<E>::values)
      if (value == v) return name;
    // A value with no name is written as its number, which read() would not accept.
    return static_cast<long long>(v);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string kindText() { return std::string("an array of ") + FieldCodec<T>::kind(); }
  static const char* kind() {
    // The static string owns the text behind the returned pointer. It is built once for each
    // element type, on the first call.
    static const std::string text = kindText();
    return text.c_str();
  }
  static Result<void> read(const json& j, std::vector<T>& out, BuildContext& ctx) {
    if (!j.is_array()) return wrongKind(kind(), j);
    // Elements may be linked later: size the vector first so their addresses stay put.
    out.clear();
    // Later code must not grow or shrink the vector before the deferred links have run, or they
    // would write to freed elements.
    out.resize(j.size());
    // Stops at the first bad element; those before it keep their new values and the rest stay
    // default. In a list of lists the prefixes add up, as in "element 1: element 0: ...".
    for (std::size_t i = 0; i < j.size(); ++i)
      if (auto r = FieldCodec<T>::read(j[i], out[i], ctx); !r)
        return fail("element " + std::to_string(i) + ": " + r.error());
    return {};
  }
  // Follows the element codec's written form, so a list of object references is for inspection
  // only.
  static json write(const std::vector<T>& v) {
    json a = json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
};

}  // namespace engine
