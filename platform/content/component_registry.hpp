#pragma once
// Component types by name: how content makes a component, which fields it may set, and which
// handlers (button actions, driver calls) can be called by name: parameterless ones, and ones that
// take one integer or one text, given in the binding.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/build_context.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/result.hpp"

namespace engine {

struct FieldSpec {
  std::string name;
  std::string kind;  // what the value must be, for messages: "an integer", "a reference to an object"
  std::function<Result<void>(Component&, const nlohmann::json&, BuildContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
};

struct MethodSpec {
  std::string name;
  std::function<void(Component&)> call;  // a parameterless handler
  // A handler of one value: the index in HandlerArgument of what it takes (0 for none), and the
  // call that hands it over.
  std::size_t argument = 0;
  std::function<void(Component&, const HandlerArgument&)> callWith;
};

struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldSpec> fields;
  std::vector<MethodSpec> methods;
  // Checks the fields together once they are all read (values that depend on each other).
  std::function<Result<void>(const Component&)> check;
  // The game runs one of these per scene (a match controller, say): a file holding two is refused.
  bool onePerScene = false;

  const FieldSpec* field(std::string_view fieldName) const;
  const MethodSpec* method(std::string_view methodName) const;
};

template <class T>
class TypeBuilder;

class ComponentRegistry {
 public:
  // The registry content is read with.
  static ComponentRegistry& global();

  template <class T>
  TypeBuilder<T> add(std::string name);

  // Registers classes that describe their own binding: each declares
  //   static void bind(engine::TypeBuilder<T>& type);
  // which names the content type and maps the content's field and handler names onto its members.
  template <class... T>
  void bind() {
    (bindOne<T>(), ...);
  }

  // Content names given to a second C++ class ("Type"), or given twice within one class's binding
  // ("Type.field"): each a slip in some bind(), since content can reach only one of them.
  const std::vector<std::string>& boundTwice() const { return boundTwice_; }

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index cppType) const;
  template <class T>
  const ComponentType* find() const {
    return find(std::type_index(typeid(T)));
  }
  std::vector<const ComponentType*> all() const;
  // Marks a registered type as one per scene; false when no type has the name.
  bool setOnePerScene(std::string_view name);

  // Makes a component of a registered type, tagged with its type.
  std::shared_ptr<Component> create(const ComponentType& type) const;

  // Calls a registered handler by name on a component of any registered type; false when it has no
  // handler of that name taking what is given.
  static bool call(Component& component, std::string_view method, const HandlerArgument& argument = {});

 private:
  ComponentType& insert(std::string name, std::type_index cppType);
  template <class T>
  void bindOne();

  std::vector<std::string> boundTwice_;
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byCpp_;
};

// Fluent registration: registry.add<Camera>("Camera").field("size", &Camera::size).method("zoom", &Camera::zoom);
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // The name content gives the type; only in a class's own bind().
  TypeBuilder& name(std::string contentName) {
    type_.name = std::move(contentName);
    return *this;
  }

  template <class M, class Owner>
  TypeBuilder& field(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    FieldSpec entry;
    entry.name = name;
    entry.kind = FieldCodec<M>::kind();
    entry.read = [member](Component& c, const nlohmann::json& j, BuildContext& ctx) {
      return FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx);
    };
    entry.write = [member](const Component& c) { return FieldCodec<M>::write(static_cast<const T&>(c).*member); };
    replaceOrAdd(std::move(entry));
    return *this;
  }

  // A field read and written through the component's own functions (it reacts to the change).
  template <class V>
  TypeBuilder& property(std::string name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
    FieldSpec entry;
    entry.name = name;
    entry.kind = FieldCodec<V>::kind();
    entry.read = [set](Component& c, const nlohmann::json& j, BuildContext& ctx) -> Result<void> {
      // The value outlives this call: a reference kind is only linked once the whole file exists,
      // so the component is told after its value's own link has run.
      auto value = std::make_shared<V>();
      const std::size_t linksBefore = ctx.pendingLinks();
      if (auto r = FieldCodec<V>::read(j, *value, ctx); !r) return r;
      if (ctx.pendingLinks() == linksBefore) {
        set(static_cast<T&>(c), std::move(*value));  // a plain value: at once, before the type's checks
        return {};
      }
      ctx.defer([set, value, target = &c]() -> Result<void> {
        set(static_cast<T&>(*target), std::move(*value));
        return {};
      });
      return {};
    };
    entry.write = [get](const Component& c) { return FieldCodec<V>::write(get(static_cast<const T&>(c))); };
    replaceOrAdd(std::move(entry));
    return *this;
  }

  template <class Owner>
  TypeBuilder& method(std::string name, void (Owner::*fn)()) {
    static_assert(std::is_base_of_v<Owner, T>);
    if (type_.method(name)) noteBoundTwice(name);
    MethodSpec entry;
    entry.name = std::move(name);
    entry.call = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    type_.methods.push_back(std::move(entry));
    return *this;
  }
  // A handler given an integer in its binding: {"method": "btnLevel", "argument": 3}.
  template <class Owner>
  TypeBuilder& method(std::string name, void (Owner::*fn)(int)) {
    static_assert(std::is_base_of_v<Owner, T>);
    return withArgument<int>(std::move(name), [fn](T& c, int v) { (c.*fn)(v); });
  }
  // A handler given a text in its binding: {"method": "Level", "argument": "map3"}.
  template <class Owner>
  TypeBuilder& method(std::string name, void (Owner::*fn)(std::string)) {
    static_assert(std::is_base_of_v<Owner, T>);
    return withArgument<std::string>(std::move(name), [fn](T& c, const std::string& v) { (c.*fn)(v); });
  }
  template <class Owner>
  TypeBuilder& method(std::string name, void (Owner::*fn)(const std::string&)) {
    static_assert(std::is_base_of_v<Owner, T>);
    return withArgument<std::string>(std::move(name), [fn](T& c, const std::string& v) { (c.*fn)(v); });
  }

  // Runs once every field of a component from content has been read; an error is reported at the
  // component's place in the file.
  TypeBuilder& check(std::function<Result<void>(const T&)> fn) {
    type_.check = [fn = std::move(fn)](const Component& c) { return fn(static_cast<const T&>(c)); };
    return *this;
  }

  // Takes over the fields and handlers of a registered base type.
  template <class Base>
  TypeBuilder& inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    if (const ComponentType* base = ComponentRegistry::global().find<Base>()) {
      for (auto& f : base->fields) {
        replaceOrAdd(f);
        inherited_.push_back(f.name);
      }
      for (auto& m : base->methods) type_.methods.push_back(m);
    }
    return *this;
  }

  // The type being described.
  ComponentType& type() { return type_; }

  // Names bound twice by this builder (an inherited field may be bound again: that replaces it).
  const std::vector<std::string>& boundTwice() const { return boundTwice_; }

 private:
  void replaceOrAdd(FieldSpec entry) {
    for (auto& f : type_.fields)
      if (f.name == entry.name) {
        if (std::find(inherited_.begin(), inherited_.end(), f.name) == inherited_.end()) noteBoundTwice(f.name);
        f = std::move(entry);
        return;
      }
    type_.fields.push_back(std::move(entry));
  }
  void noteBoundTwice(const std::string& memberName) { boundTwice_.push_back(memberName); }

  template <class V, class F>
  TypeBuilder& withArgument(std::string name, F call) {
    if (type_.method(name)) noteBoundTwice(name);
    MethodSpec entry;
    entry.name = std::move(name);
    entry.argument = HandlerArgument(V{}).index();
    entry.callWith = [call](Component& c, const HandlerArgument& value) {
      call(static_cast<T&>(c), std::get<V>(value));
    };
    type_.methods.push_back(std::move(entry));
    return *this;
  }
  ComponentType& type_;
  std::vector<std::string> inherited_;
  std::vector<std::string> boundTwice_;
};

template <class T>
TypeBuilder<T> ComponentRegistry::add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentType& type = insert(std::move(name), std::type_index(typeid(T)));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type.create = [] { return std::make_shared<T>(); };
  }
  return TypeBuilder<T>(type);
}

template <class T>
void ComponentRegistry::bindOne() {
  // The binding is described first and then entered under the name it gives itself.
  ComponentType described;
  TypeBuilder<T> builder(described);
  T::bind(builder);
  if (described.name.empty()) throw std::logic_error("a component class binds no content name");
  for (const std::string& member : builder.boundTwice()) boundTwice_.push_back(described.name + "." + member);
  ComponentType& type = add<T>(described.name).type();
  type.fields = std::move(described.fields);
  type.methods = std::move(described.methods);
  type.check = std::move(described.check);
}

}  // namespace engine
