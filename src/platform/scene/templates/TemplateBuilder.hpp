#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/Template.hpp"

namespace kolva {

class Component;
class ComponentRegistry;
class DataReport;
class GameObject;
class Scene;
class TemplateLibrary;

/// Turns a Template into an object tree. Used by TemplateLibrary; game code
/// instantiates through the library or a TemplateRef.
///
/// The same walk serves both uses: Build makes real objects in a scene;
/// Check makes a detached copy (components on no object) to run every
/// component reader and resolve every reference, reporting what is wrong.
/// Problems inside a nested template are reported when that template itself
/// is checked, not again for each template that includes it.
class TemplateBuilder final {
 public:
  TemplateBuilder(const TemplateLibrary& library, const ComponentRegistry& registry);

  /// Checks `tmpl`: component types, fields, references, nested templates.
  /// Adds every problem to `report`; true when there was none. The asset
  /// names its own components read (not those of nested templates, which
  /// are collected when they are checked) are appended to `assets`.
  bool Check(const Template& tmpl, DataReport& report, std::vector<AssetRef>* assets = nullptr);

  /// Builds a fresh instance of `tmpl` under `parent` (nullptr: at the root)
  /// inside one Scene::ConstructionScope: every reference is resolved before
  /// the first Awake, and components of objects inactive in the hierarchy are
  /// awoken when first activated. Returns the root, owned by the scene.
  GameObject* Build(const Template& tmpl, Scene& scene, GameObject* parent);

 private:
  /// One object of the tree being built (real or detached).
  struct Built {
    std::string name;
    GameObject* object = nullptr;                   // real build only
    std::vector<Component*> components;             // in added order
    std::vector<std::unique_ptr<Component>> owned;  // detached build only
    std::vector<std::unique_ptr<Built>> children;
  };

  /// The references of one template instance, resolved against its root.
  struct Scope {
    const Template* tmpl = nullptr;
    bool loud = false;
    std::vector<ComponentData::Reference> references;
  };

  std::unique_ptr<Built> BuildInstance(const Template& tmpl, GameObject* parent, bool loud);
  std::unique_ptr<Built> BuildNode(const Template::Node& node, GameObject* parent, Scope& scope);
  std::unique_ptr<Built> BuildNested(const Template::Node& node, GameObject* parent, Scope& scope);
  void AddComponents(const Template::Node& node, Built& built, Scope& scope);
  void AddChildren(const Template::Node& node, Built& built, Scope& scope);
  void ApplyOverrides(const Template::Node& node, Built& built) const;
  void Resolve(Scope& scope, Built& root) const;
  const Built* FindBuilt(const Built& root, std::string_view path) const;
  DataReport* ReportFor(const Scope& scope) const;

  const TemplateLibrary* m_Library;
  const ComponentRegistry* m_Registry;
  Scene* m_Scene = nullptr;                   // set while building for real
  DataReport* m_Report = nullptr;             // set while checking
  std::vector<AssetRef>* m_Assets = nullptr;  // set while checking
  std::vector<const Template*> m_Stack;       // templates being expanded, outermost first
  std::string m_CycleAt;                      // set when a nested template leads back into the stack
};

}  // namespace kolva
