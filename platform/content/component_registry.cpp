/*
 * Keeps one entry per content name and indexes it a second time by C++ class, so a type can be
 * found from either side. Registration goes through insert, which hands back an emptied entry for
 * the builder to fill; create and call then work from what was filled in.
 */
#include "platform/content/component_registry.hpp"

#include "platform/core/guarded_call.hpp"

namespace engine {

const FieldSpec* ComponentType::field(std::string_view fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

// The first match wins: handlers are appended even when the name is taken, so a later one of the
// same name is never reached. The pointer goes stale once the type is registered again.
const MethodSpec* ComponentType::method(std::string_view methodName) const {
  for (auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::insert(std::string name, std::type_index cppType) {
  // Registering again (a second runtime in one process) refills the same entry: components made
  // earlier keep pointing at a live type and name.
  auto it = byName_.find(name);
  if (it == byName_.end()) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    it = byName_.emplace(name, std::move(type)).first;
  }
  ComponentType& ref = *it->second;
  // A new entry still holds void, so only a real change of class counts. If "Door" moves from
  // class A to B, "Door" is noted, A's index entry goes and B's is added.
  if (ref.cppType != cppType && ref.cppType != std::type_index(typeid(void))) boundTwice_.push_back(name);
  if (ref.cppType != cppType) byCpp_.erase(ref.cppType);
  ref.cppType = cppType;
  ref.create = nullptr;
  ref.fields.clear();
  ref.methods.clear();
  byCpp_[cppType] = &ref;
  return ref;
}

bool ComponentRegistry::setOnePerScene(std::string_view name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return false;
  it->second->onePerScene = true;
  return true;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index cppType) const {
  auto it = byCpp_.find(cppType);
  return it == byCpp_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() const {
  std::vector<const ComponentType*> out;
  for (auto& [name, type] : byName_) out.push_back(type.get());
  return out;
}

std::shared_ptr<Component> ComponentRegistry::create(const ComponentType& type) const {
  // Abstract classes and those without a default constructor are registered with no factory.
  if (!type.create) return nullptr;
  auto c = type.create();
  c->setType(&type, type.name);
  return c;
}

bool ComponentRegistry::call(Component& component, std::string_view method, const HandlerArgument& argument) {
  const ComponentType* type = component.type();
  if (!type) type = global().find(std::type_index(typeid(component)));
  if (!type) return false;
  const MethodSpec* m = type->method(method);
  // The kind of argument must match exactly: a parameterless handler given a text is refused, not
  // called without it.
  if (!m || m->argument != argument.index()) return false;
  if (m->argument == 0)
    guardedCall(component, m->name.c_str(), [&] { m->call(component); });
  else
    guardedCall(component, m->name.c_str(), [&] { m->callWith(component, argument); });
  return true;
}

}  // namespace engine
