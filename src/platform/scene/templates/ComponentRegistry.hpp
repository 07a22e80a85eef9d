#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/ComponentType.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {

class ComponentData;

/// Builds components from template data by type name. Registration is
/// explicit, one way throughout: every component class registers its own
/// name and field reader in a static `Register(ComponentRegistry&)`, defined
/// in its own file beside the fields it reads, and each library has one
/// `Register<Library>Components` (in `<Library>Components.cpp`) that calls
/// the Register of each of its classes. Whoever builds a registry (the
/// program, a test fixture) calls only the libraries' functions. There is no
/// registration by static initialisation.
///
/// A registered type T must be default-constructible, and neither its
/// constructor, its destructor nor its field reader may reach its object,
/// scene or engine: template checking builds detached components (not on any
/// object) and runs the reader on them. Readers only store values and bind
/// references (ComponentData); work that needs the object belongs in Awake.
class ComponentRegistry final {
 public:
  /// Reads the fields of one component from its JSON (see ComponentData).
  template <class T>
  using Reader = std::function<void(T& component, ComponentData& data)>;

  /// One registered type. Pointers to entries stay valid while the registry lives.
  struct Entry {
    std::string name;
    ComponentTypeId typeId = 0;
    /// Adds a new T to `object` and returns it (owned by the object).
    std::function<Component&(GameObject& object)> add;
    /// A new T on no object, for checking templates.
    std::function<std::unique_ptr<Component>()> createDetached;
    /// Reads the fields into a component made by `add` or `createDetached`.
    std::function<void(Component& component, ComponentData& data)> read;
  };

  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  /// Registers T under `typeName` (the "type" of a component in template
  /// JSON) with a reader for its fields (none: the component takes no
  /// fields). Registering a name twice is a programmer error: asserted, and
  /// the first registration is kept.
  template <class T>
  void Register(std::string typeName, Reader<T> reader = {});

  /// The entry registered as `typeName`, or nullptr.
  const Entry* Find(std::string_view typeName) const;
  /// The first entry whose type is `typeId`, or nullptr.
  const Entry* FindById(ComponentTypeId typeId) const;
  /// Every registered name, in registration order, joined by ", " (for messages).
  std::string ListNames() const;
  std::size_t GetCount() const { return m_Entries.size(); }

 private:
  bool Add(std::unique_ptr<Entry> entry);

  std::vector<std::unique_ptr<Entry>> m_Entries;
};

template <class T>
void ComponentRegistry::Register(std::string typeName, Reader<T> reader) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
  static_assert(std::is_default_constructible_v<T>, "registered components are default-constructible");
  auto entry = std::make_unique<Entry>();
  entry->name = std::move(typeName);
  entry->typeId = T::StaticTypeId();
  entry->add = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
  entry->createDetached = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  if (reader) {
    entry->read = [r = std::move(reader)](Component& component, ComponentData& data) {
      r(static_cast<T&>(component), data);
    };
  }
  [[maybe_unused]] const bool added = Add(std::move(entry));
  assert(added && "component type name registered twice");
}

}  // namespace kolva
