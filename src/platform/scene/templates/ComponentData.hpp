#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/AssetRef.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/ComponentType.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/templates/TemplateRef.hpp"

namespace kolva {

class Component;
class GameObject;
class TemplateLibrary;

/// What a component's reader (ComponentRegistry::Reader) gets: the
/// component's JSON object, plus ways to bind references to other objects
/// of the same template and to other templates.
///
/// Plain fields are read from GetNode() with the DataNode calls
/// (`data.GetNode().GetFloat("m_Speed", c.m_Speed, Presence::Optional)`).
/// "type" and "enabled" belong to the template; every other field the reader
/// does not read is reported as unknown.
///
/// References are written in JSON as an object whose "object" is a path of
/// child names from the root of the template the component is written in
/// ("" is that root, "Visual/Sprite" a grandchild), plus for a component
/// reference an optional "component" type name:
///   "m_Animator": {"object": "Sprite", "component": "Animator"}
/// Without "component", the first component on that object that is a T is
/// taken. They are resolved after the whole tree is built, before any Awake:
/// in Awake the bound Handle already resolves. Template references are
/// strings naming a template of the library: "m_Prefab": "Carrot".
class ComponentData final {
 public:
  /// A reference waiting for the tree to be built. Internal to the builder.
  struct Reference {
    DataNode field;
    std::string objectPath;
    std::string componentType;  // empty: any component that is wanted
    ComponentTypeId wanted = 0;
    bool wantsObject = false;
    std::function<void(GameObject* object, Component* component)> assign;
  };

  /// Made by the template builder; `references` collects bindings to
  /// resolve, `assets` (nullptr: none are kept) the asset names read.
  ComponentData(DataNode node, const TemplateLibrary& library, std::vector<Reference>& references,
                std::vector<AssetRef>* assets = nullptr)
      : m_Node(std::move(node)), m_Library(&library), m_References(&references), m_Assets(assets) {}

  /// The component's JSON object; its path and report are set.
  const DataNode& GetNode() const { return m_Node; }

  /// Binds `out` to the component named by field `key` (a T or derived).
  /// False when the field is absent (optional) or malformed (reported).
  template <class T>
  bool GetComponentRef(std::string_view key, Handle<T>& out, Presence presence = Presence::Required) {
    return AddReference(key, presence, T::StaticTypeId(), false,
                        [&out](GameObject*, Component* component) { out = Handle<T>(static_cast<T*>(component)); });
  }
  /// Binds `out` to the object named by field `key` ({"object": "path"}).
  bool GetObjectRef(std::string_view key, Handle<GameObject>& out, Presence presence = Presence::Required);

  /// Reads field `key` as the name of an asset of `kind` (a sprite, an
  /// animator controller) that another loader provides. Only its type is
  /// checked here; the name is kept with its file and JSON path, and the
  /// game's data check looks it up once everything is loaded
  /// (TemplateLibrary::GetAssetRefs). Read every such field with this call,
  /// so that a misspelt name is found at start-up and by --check-data.
  bool GetAssetName(std::string_view key, AssetKind kind, std::string& out, Presence presence = Presence::Required);
  /// The same for a name written anywhere inside the component's JSON (an
  /// element of an array): `field` is that string.
  bool ReadAssetName(const DataNode& field, AssetKind kind, std::string& out);

  /// The same for a reference written anywhere inside the component's JSON
  /// (an element of an array, a field of a nested record): `field` is that
  /// reference object. `out` must stay where it is until the tree is built
  /// (size a container of handles before binding into it).
  template <class T>
  bool ReadComponentRef(const DataNode& field, Handle<T>& out) {
    return AddReference(field, Presence::Required, T::StaticTypeId(), false,
                        [&out](GameObject*, Component* component) { out = Handle<T>(static_cast<T*>(component)); });
  }
  bool ReadObjectRef(const DataNode& field, Handle<GameObject>& out);
  /// `field` read as the name of a template of the library.
  bool ReadTemplateRef(const DataNode& field, TemplateRef& out) { return ReadTemplateName(field, out); }

  /// Reads field `key` as the name of a template of the library.
  bool GetTemplateRef(std::string_view key, TemplateRef& out, Presence presence = Presence::Required);
  /// Reads field `key` as an array of template names (appended to `out`).
  bool GetTemplateRefs(std::string_view key, std::vector<TemplateRef>& out, Presence presence = Presence::Required);

 private:
  bool AddReference(std::string_view key, Presence presence, ComponentTypeId wanted, bool wantsObject,
                    std::function<void(GameObject*, Component*)> assign);
  bool AddReference(DataNode field, Presence presence, ComponentTypeId wanted, bool wantsObject,
                    std::function<void(GameObject*, Component*)> assign);
  bool ReadTemplateName(const DataNode& field, TemplateRef& out);

  DataNode m_Node;
  const TemplateLibrary* m_Library;
  std::vector<Reference>* m_References;
  std::vector<AssetRef>* m_Assets;
};

}  // namespace kolva
