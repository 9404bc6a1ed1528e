/*
 * Builds trees of game objects from JSON scenes and templates, and tells which content files
 * exist. buildScene, buildObjects and buildTemplate lead down to buildObject, which calls itself
 * for children and reaches nested templates through buildTemplateInto; references between objects
 * are linked once the tree of their file stands. Mistakes in single fields are gathered in a list,
 * so one run reports many, while too many objects, too deep nesting or a template cycle sets
 * abort_ and stops the build. Nested builds share these counters, so beginBuild and endBuild must
 * come in pairs.
 */
#include "platform/content/content_library.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/message_text.hpp"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Compared with BuildContext::depth, which grows by one for each template opened inside another;
// children within one template do not count towards it.
constexpr int kMaxTemplateDepth = 16;
// Objects nest (children and template instances together) at most this deep: real content nests a
// dozen levels, and building is recursive, so a runaway file must stop long before the stack does.
constexpr int kMaxNesting = 256;
// One scene or template builds at most this many objects: the largest level has a few thousand, and a
// template that fans out into copies of copies must end with an error, not an hour later.
constexpr std::size_t kMaxObjectsPerBuild = 200'000;
// The largest object of the game carries a dozen components.
constexpr std::size_t kMaxComponentsPerObject = 64;

// A second component of a type the game runs once per scene: one error per type, naming two holders.
void findRepeatedSingles(const std::vector<GameObject*>& roots, const BuildContext& ctx,
                         std::vector<std::string>& errors) {
  // Keyed by type, with one path per component found: two such components on one object give the
  // same path twice and count as a repeat.
  std::map<const ComponentType*, std::vector<std::string>> holders;
  std::vector<const GameObject*> open(roots.begin(), roots.end());
  // Walks the trees with its own list instead of recursion. The last object pushed is taken first,
  // so the two holders named in the error need not be the first two in the file.
  while (!open.empty()) {
    const GameObject* o = open.back();
    open.pop_back();
    for (const auto& c : o->components())
      if (const ComponentType* type = c->type(); type && type->onePerScene) holders[type].push_back(o->path());
    for (const auto& child : o->children()) open.push_back(child.get());
  }
  for (const auto& [type, paths] : holders)
    if (paths.size() > 1)
      errors.push_back(ctx.file() + ": " + std::to_string(paths.size()) + " " + type->name + " components (on \"" +
                       clipForMessage(paths[0]) + "\" and \"" + clipForMessage(paths[1]) +
                       "\"...), and the game runs one per scene");
}

// Puts one error on a line, without a newline at the end. An empty list gives an empty text, so
// callers test the list itself to learn whether the build failed.
std::string joinErrors(const std::vector<std::string>& errors) {
  std::string out;
  for (auto& e : errors) {
    if (!out.empty()) out += '\n';
    out += e;
  }
  return out;
}

// Line and column of a byte offset, for syntax errors.
std::pair<std::size_t, std::size_t> lineColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// buildObject reports any key outside this list, so a new key has to be added here as well as read
// there.
const std::vector<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                              "scale", "components", "children", "template"};
}  // namespace

bool isSafeContentName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  std::size_t start = 0;
  // The test is <= so that a name ending in a slash gets one more round: for "a/" start becomes 2,
  // the size of the name, the last part is empty and the name is refused.
  while (start <= name.size()) {
    const auto slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    // The bytes are taken as unsigned: where char is signed, the bytes of a UTF-8 letter would be
    // negative and fall under the test for control characters.
    for (unsigned char c : part)
      if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

ContentLibrary::ContentLibrary(fs::path root, const ComponentRegistry& registry)
    : root_(std::move(root)), registry_(registry) {}

bool ContentLibrary::sceneExists(const std::string& name) const {
  return isSafeContentName(name) &&
         (madeScenes_.count(name) || fs::is_regular_file(root_ / "scenes" / (name + ".json")));
}

void ContentLibrary::putScene(const std::string& name, json scene) {
  // A scene already put under this name is replaced.
  madeScenes_[name] = std::move(scene);
}

void ContentLibrary::dropScene(const std::string& name) {
  madeScenes_.erase(name);
}

bool ContentLibrary::templateExists(const std::string& path) const {
  return isSafeContentName(path) && fs::is_regular_file(root_ / "resources" / (path + ".json"));
}

bool ContentLibrary::soundExists(const std::string& name) const {
  return isSafeContentName(name) && fs::is_regular_file(soundFile(name));
}

// Only joins the path: neither the name nor the file is checked here, soundExists does both.
fs::path ContentLibrary::soundFile(const std::string& name) const {
  return root_ / "sounds" / (name + ".wav");
}

// The pointer returned leads into cache_. A std::map keeps its entries in place when others are
// added, so it stays valid while nested templates are read, but not after clearCache.
Result<const json*> ContentLibrary::readFile(const fs::path& relative) {
  const std::string key = relative.generic_string();
  // Only files that parsed are in the cache; one that failed is read again at the next request.
  if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
  std::ifstream in(root_ / relative, std::ios::binary);
  if (!in) return fail(key + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    json doc = json::parse(text);
    return &(cache_[key] = std::move(doc));
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and gives 0 when it has no position, while lineColumn wants
    // an offset from 0: byte 4 becomes offset 3, and 0 stays 0 instead of wrapping round to a huge
    // number.
    const auto [line, column] = lineColumn(text, e.byte == 0 ? 0 : e.byte - 1);
    std::string what = e.what();
    // The library's text begins with its own error id and position. The position already stands in
    // front of this message, so only the part from "syntax error" on is kept.
    if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
    return fail(key + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
  } catch (const json::exception& e) {
    // Not a syntax error but still unreadable: a number too large for a double (1e400), say.
    return fail(key + ": " + clipForMessage(e.what()));
  }
}

// Starts one top-level build: the limits count from here.
void ContentLibrary::beginBuild() {
  // Only the outermost build resets the state. A build started while another is open goes on with
  // the same counters, so it cannot get round the limits by starting afresh.
  if (buildsOpen_++ == 0) {
    nesting_ = 0;
    objectsBuilt_ = 0;
    templateStack_.clear();
    abort_.reset();
  }
}

Result<void> ContentLibrary::endBuild(const std::string& file, std::vector<std::string>& errors) {
  // Runs once for every beginBuild, on failure too; otherwise the count would stay above zero and
  // later builds would inherit old counters and an old abort_.
  --buildsOpen_;
  // A build that was stopped reports the one reason, not the echo of it from every level above,
  // starting with the file that was asked for when the reason lies in one it uses.
  if (abort_) return fail(abort_->rfind(file, 0) == 0 ? *abort_ : file + ": " + *abort_);
  if (!errors.empty()) return fail(joinErrors(errors));
  return {};
}

void ContentLibrary::buildComponents(const json& list, GameObject& object, BuildContext& ctx,
                                     const std::string& pointer, std::vector<std::string>& errors) {
  if (!list.is_array()) {
    errors.push_back(ctx.error("\"components\" must be an array, got " + describe(list)));
    return;
  }
  // Tested before anything is created, so an overlong list costs one error and no components.
  if (list.size() > kMaxComponentsPerObject) {
    errors.push_back(ctx.error("an object has " + std::to_string(list.size()) + " components, more than the " +
                               std::to_string(kMaxComponentsPerObject) + " one object may carry"));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& desc = list[i];
    const std::string where = pointer + "/components/" + std::to_string(i);
    // The place goes into the text of every ctx.error that follows, so it is set again whenever
    // the loop moves to another component or field.
    ctx.setPlace("object \"" + object.path() + "\" (" + where + ")");
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
      errors.push_back(ctx.error("a component must be an object with a \"type\" string"));
      continue;
    }
    const std::string typeName = desc["type"].get<std::string>();
    const ComponentType* type = registry_.find(typeName);
    // A type that is registered but has no create function cannot be built from a file and is
    // reported just like an unknown one.
    if (!type || !type->create) {
      errors.push_back(ctx.error("unknown component type \"" + clipForMessage(typeName) + "\""));
      continue;
    }
    auto component = registry_.create(*type);
    // A bad field adds an error and the loop goes on, so one run shows all the bad fields of a
    // component. "type" was used above, and "enabled" belongs to every component, so neither is
    // looked up among the type's own fields.
    for (auto& [key, value] : desc.items()) {
      if (key == "type") continue;
      ctx.setPlace("object \"" + object.path() + "\" component " + typeName + " field \"" + key + "\" (" + where + ")");
      if (key == "enabled") {
        if (!value.is_boolean())
          errors.push_back(ctx.error(wrongKind("true or false", value).message));
        else
          component->setEnabled(value.get<bool>());
        continue;
      }
      const FieldSpec* field = type->field(key);
      if (!field) {
        errors.push_back(ctx.error("the component " + typeName + " has no field \"" + clipForMessage(key) + "\""));
        continue;
      }
      if (auto r = field->read(*component, value, ctx); !r) errors.push_back(ctx.error(r.error()));
    }
    // Runs after all fields are read, because it judges the component as a whole. References to
    // other objects are still unresolved at this point: they are filled in by ctx.link.
    if (type->check) {
      ctx.setPlace("object \"" + object.path() + "\" component " + typeName + " (" + where + ")");
      if (auto r = type->check(*component); !r) errors.push_back(ctx.error(r.error()));
    }
    // Attached even when some of its fields were wrong. Deferred references hold the address of a
    // field inside this component, so it has to live until ctx.link has run; the errors gathered
    // still make the build fail.
    object.attach(std::move(component));
  }
}

Result<std::shared_ptr<GameObject>> ContentLibrary::buildObject(const json& desc, BuildContext& ctx, GameObject* parent,
                                                                const std::string& pointer,
                                                                std::vector<std::string>& errors) {
  // Two ways to report: an object that cannot be made is returned as a failure, which the caller
  // must add to the list, while mistakes in its keys go into errors and the object is still
  // returned.
  ctx.setPlace(pointer);
  if (abort_) return fail(*abort_);
  // nesting_ counts the objects open above this one, in all templates together, so level 256 is
  // still built and level 257 stops the build.
  if (nesting_ >= kMaxNesting) {
    abort_ = ctx.error("objects nest more than " + std::to_string(kMaxNesting) + " deep");
    return fail(*abort_);
  }
  // Counted before the description is looked at, so broken entries count too. Object 200000
  // passes, the next one stops the build.
  if (++objectsBuilt_ > kMaxObjectsPerBuild) {
    abort_ = ctx.error("more than " + std::to_string(kMaxObjectsPerBuild) +
                       " objects in one build (templates that copy each other too often?)");
    return fail(*abort_);
  }
  // Takes the level back on every way out of the function, including the early returns below.
  struct Nest {
    int& depth;
    explicit Nest(int& d) : depth(++d) {}
    ~Nest() { --depth; }
  } nest(nesting_);
  if (!desc.is_object()) return fail(ctx.error("an object description must be a JSON object, got " + describe(desc)));
  for (auto& [key, value] : desc.items())
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
      errors.push_back(ctx.error("unknown key \"" + clipForMessage(key) + "\" in an object"));

  std::shared_ptr<GameObject> object;
  // With a template, the instance is built first and the keys below then change it: a key left out
  // keeps the template's value, and components and children are added to those it already has.
  if (desc.contains("template")) {
    const json& t = desc["template"];
    if (!t.is_string() || !isSafeContentName(t.get<std::string>()))
      return fail(ctx.error("\"template\" must be a resource path, got " + describe(t)));
    // The template gets a context of its own, so the place set in ctx is still that of this object
    // when the error is wrapped.
    auto built = buildTemplateInto(t.get<std::string>(), ctx);
    if (!built) return fail(ctx.error(built.error()));
    object = std::move(built).value();
  } else {
    // Only an object without a template must bring a name; an instance keeps the name of its
    // template's root unless the description gives another.
    if (!desc.contains("name") || !desc["name"].is_string() || desc["name"].get<std::string>().empty())
      return fail(ctx.error("an object needs a \"name\" string"));
    if (auto r = checkLength(desc["name"].get_ref<const std::string&>(), kLongestName, "a name"); !r)
      return fail(ctx.error(r.error()));
    object = std::make_shared<GameObject>(ctx.engine(), desc["name"].get<std::string>());
  }
  // The parent owns the child through children_, and the child points back with a plain pointer.
  // This comes before the keys are read, so that messages using object->path() are made with the
  // parent in place.
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  }
  const std::string label = pointer;
  // Returns true only when the key is there and was read well, so the setters below leave the
  // object as it was for a missing or a wrong key.
  auto readInto = [&](const char* key, auto& value) {
    if (!desc.contains(key)) return false;
    ctx.setPlace("object " + object->path() + " (" + label + ") key \"" + key + "\"");
    using V = std::decay_t<decltype(value)>;
    if (auto r = FieldCodec<V>::read(desc[key], value, ctx); !r) {
      errors.push_back(ctx.error(r.error()));
      return false;
    }
    return true;
  };
  // Names and tags go into every path and message below this object: a long one is refused whole.
  auto readLabel = [&](const char* key, const char* what, auto set) {
    std::string text;
    if (!readInto(key, text)) return;
    if (auto r = checkLength(text, kLongestName, what); !r)
      errors.push_back(ctx.error(r.error()));
    else
      set(text);
  };
  readLabel("name", "a name", [&](const std::string& name) { object->setName(name); });
  readLabel("tag", "a tag", [&](const std::string& tag) { object->setTag(tag); });
  if (bool active = true; readInto("active", active)) object->activeSelf_ = active;
  if (Vec3 p; readInto("position", p)) object->setLocalPosition(p);
  if (float r = 0; readInto("rotation", r)) object->setLocalRotation(r);
  // Two numbers leave z at 0 in the Vec3 codec, which suits a position but would flatten a scale:
  // [2, 3] arrives as (2, 3, 0) and becomes (2, 3, 1) here.
  if (Vec3 s{1, 1, 1}; readInto("scale", s)) {
    if (!desc["scale"].is_array() || desc["scale"].size() == 2) s.z = 1;
    object->setLocalScale(s);
  }
  if (desc.contains("components")) buildComponents(desc["components"], *object, ctx, pointer, errors);
  if (desc.contains("children")) {
    const json& children = desc["children"];
    if (!children.is_array()) {
      // Reading the keys and components has moved the place, so it is set back to this object.
      ctx.setPlace(pointer);
      errors.push_back(ctx.error("\"children\" must be an array, got " + describe(children)));
    } else {
      // Stops at the first child that sets abort_; a child that merely fails is noted and its
      // siblings are still built.
      for (std::size_t i = 0; i < children.size() && !abort_; ++i) {
        auto child = buildObject(children[i], ctx, object.get(), pointer + "/children/" + std::to_string(i), errors);
        if (!child) errors.push_back(child.error());
      }
    }
  }
  return object;
}

Result<std::shared_ptr<GameObject>> ContentLibrary::buildTemplateInto(const std::string& path, BuildContext& outer) {
  if (outer.depth >= kMaxTemplateDepth)
    return fail("templates nest more than " + std::to_string(kMaxTemplateDepth) +
                " deep (a template that contains itself?)");
  if (!isSafeContentName(path)) return fail("\"" + path + "\" is not a valid resource path");
  if (!templateExists(path)) return fail("no template \"" + path + "\" (resources/" + path + ".json)");
  // The stack holds the templates open right now, not all those used so far, so the same template
  // may appear many times side by side.
  if (std::find(templateStack_.begin(), templateStack_.end(), path) != templateStack_.end()) {
    // A template that copies itself, directly or through others, would never finish: one error
    // naming the whole loop stops the build.
    std::string cycle;
    // Starts at the first use of the path, leaving out the templates that only lead to the loop:
    // with x, a, b open and a asked for again, the text is "a -> b -> a".
    for (auto it = std::find(templateStack_.begin(), templateStack_.end(), path); it != templateStack_.end(); ++it)
      cycle += *it + " -> ";
    abort_ = outer.error("template instances form a cycle: " + cycle + path);
    return fail(*abort_);
  }
  const fs::path relative = fs::path("resources") / (path + ".json");
  auto doc = readFile(relative);
  if (!doc) return fail(doc.error());
  // A context for this file alone: object paths inside a template are resolved within that
  // template, not in the scene that uses it.
  BuildContext ctx(outer.engine(), *this, relative.generic_string());
  ctx.depth = outer.depth + 1;
  // Stays on the stack exactly while its objects are built, which is when a nested instance could
  // lead back to it.
  templateStack_.push_back(path);
  std::vector<std::string> errors;
  auto root = buildObject(**doc, ctx, nullptr, "", errors);
  templateStack_.pop_back();
  if (!root) return fail(root.error());
  // Linking needs the finished tree, as a reference may point to an object described further down.
  // It also needs the root to be known, so addRoot comes first.
  ctx.addRoot(root->get());
  ctx.link(errors);
  // Several errors travel up as one text, and the object that uses the template adds its own place
  // in front.
  if (!errors.empty()) return fail(joinErrors(errors));
  return root;
}

Result<std::shared_ptr<GameObject>> ContentLibrary::buildTemplate(Engine& engine, const std::string& path) {
  // Stands for the user of the template, which buildTemplateInto expects; here there is none, so
  // its file name is empty.
  BuildContext none(engine, *this, "");
  beginBuild();
  std::vector<std::string> errors;
  auto built = buildTemplateInto(path, none);
  if (!built) {
    errors.push_back(built.error());
  } else if (!abort_) {
    // The check for repeated types is made here and in buildRoots, over the whole finished tree,
    // and not for each nested instance, so it also finds repeats spread over several templates.
    const BuildContext file(engine, *this, "resources/" + path + ".json");
    findRepeatedSingles({built->get()}, file, errors);
  }
  if (auto r = endBuild("resources/" + path + ".json", errors); !r) return fail(r.error());
  return built;
}

Result<std::vector<std::shared_ptr<GameObject>>> ContentLibrary::buildScene(Engine& engine, const std::string& name) {
  // Everything that can fail in this function comes before buildRoots opens the build, so these
  // returns need no endBuild.
  if (!isSafeContentName(name)) return fail("\"" + name + "\" is not a valid scene name");
  if (!sceneExists(name)) return fail("no scene \"" + name + "\" (scenes/" + name + ".json)");
  const fs::path relative = fs::path("scenes") / (name + ".json");
  const auto made = madeScenes_.find(name);
  // A scene put in memory goes before the file. Either way doc points into a map of this library,
  // so that entry must not be replaced or dropped while the scene is being built.
  auto doc = made != madeScenes_.end() ? Result<const json*>(&made->second) : readFile(relative);
  if (!doc) return fail(doc.error());
  BuildContext ctx(engine, *this, relative.generic_string());
  const json& scene = **doc;
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    return fail(ctx.error("a scene must be an object with an \"objects\" array"));
  for (auto& [key, value] : scene.items())
    if (key != "objects") return fail(ctx.error("unknown key \"" + clipForMessage(key) + "\" in a scene"));
  return buildRoots(scene["objects"], ctx);
}

Result<std::vector<std::shared_ptr<GameObject>>> ContentLibrary::buildObjects(Engine& engine, const json& objects,
                                                                              const std::string& where) {
  if (!objects.is_array()) return fail(where + ": the objects must be an array");
  BuildContext ctx(engine, *this, where);
  return buildRoots(objects, ctx);
}

Result<std::vector<std::shared_ptr<GameObject>>> ContentLibrary::buildRoots(const json& objects, BuildContext& ctx) {
  std::vector<std::string> errors;
  std::vector<std::shared_ptr<GameObject>> roots;
  beginBuild();
  // A root that fails is left out and the others are still built, to collect their errors too. The
  // caller gets either all the roots or a failure, never a part of them.
  for (std::size_t i = 0; i < objects.size() && !abort_; ++i) {
    auto root = buildObject(objects[i], ctx, nullptr, "/objects/" + std::to_string(i), errors);
    if (!root) {
      errors.push_back(root.error());
      continue;
    }
    ctx.addRoot(root->get());
    roots.push_back(std::move(root).value());
  }
  // Roots are linked together after the last one is built, so an object may refer to one in a
  // later root. A stopped build skips this, as its tree is incomplete.
  if (!abort_) {
    ctx.link(errors);
    std::vector<GameObject*> built;
    for (const auto& root : roots) built.push_back(root.get());
    findRepeatedSingles(built, ctx, errors);
  }
  if (auto r = endBuild(ctx.file(), errors); !r) return fail(r.error());
  return roots;
}

namespace {
std::vector<std::string> listJson(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder gives an empty list, not an error.
  if (!fs::is_directory(folder, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    auto rel = fs::relative(it->path(), folder, ec);
    // Turns "menu/main.json" into "menu/main", the form that buildScene and buildTemplate take.
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  // The file system gives no fixed order; sorting keeps the lists, and the errors of checkAll, in
  // the same order each time.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

std::vector<std::string> ContentLibrary::sceneNames() const {
  return listJson(root_ / "scenes");
}
std::vector<std::string> ContentLibrary::templatePaths() const {
  return listJson(root_ / "resources");
}

std::vector<std::string> ContentLibrary::checkAll(Engine& engine) {
  std::vector<std::string> errors;
  // Makes the check read the files as they are on disk now, not as they were when first used.
  clearCache();
  // What is built is dropped at once; only the errors are kept. A template with a mistake is
  // reported for itself and again for each scene that uses it.
  for (auto& name : sceneNames())
    if (auto r = buildScene(engine, name); !r) errors.push_back(r.error());
  for (auto& path : templatePaths())
    if (auto r = buildTemplate(engine, path); !r) errors.push_back(r.error());
  return errors;
}

}  // namespace engine
