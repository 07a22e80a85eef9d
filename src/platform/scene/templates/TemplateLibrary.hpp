#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/AssetRef.hpp"
#include "platform/scene/templates/Template.hpp"
#include "platform/scene/templates/TemplateRef.hpp"

namespace kolva {

class ComponentRegistry;
class DataReport;
class GameObject;
class Scene;

/// Every object template of a folder (`data/templates/*.json`), read and
/// checked at load, instantiated by name. A template's name is its file name
/// without ".json" ("Carrot.json" is "Carrot").
///
/// Loading checks everything before the first instance is made: JSON syntax,
/// the tree's shape, component types, field types, reference paths, nested
/// templates (including one that would contain itself). Each problem is one
/// message naming the file, the JSON path and what was expected. A template
/// with a problem is never instantiated.
///
/// The library keeps the registry by reference: both must outlive every
/// TemplateRef read from it and every instantiation call. Load and
/// instantiate on the main thread.
class TemplateLibrary final {
 public:
  explicit TemplateLibrary(const ComponentRegistry& registry);
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  /// Replaces the library's content by every "*.json" file of `folder` (in
  /// name order), then checks all of them. Adds every problem to `report`
  /// and returns true when there was none.
  bool LoadFolder(const std::string& folder, DataReport& report);

  /// Adds one template from JSON text (for tests and tools; `fileName` is
  /// what messages show). Call CheckAll once every template is added.
  bool AddFromText(std::string name, std::string_view text, std::string fileName, DataReport& report);
  /// Checks every template added so far; true when none has a problem.
  bool CheckAll(DataReport& report);

  /// The template `name`, or nullptr; valid while the library lives and is
  /// not reloaded.
  const Template* Find(std::string_view name) const;
  /// A reference to template `name` (not set when there is none).
  TemplateRef GetRef(std::string_view name) const;
  /// Names of every template, in load order.
  std::vector<std::string> GetNames() const;
  /// Every asset name the templates' components read with
  /// ComponentData::GetAssetName (sprites, animator controllers), with the
  /// file and JSON path naming it, for the data check to look up. Filled by
  /// CheckAll; valid until the next load.
  const std::vector<AssetRef>& GetAssetRefs() const { return m_AssetRefs; }
  /// The registry the templates' component types are looked up in.
  const ComponentRegistry& GetRegistry() const { return *m_Registry; }
  /// The folder given to LoadFolder ("" otherwise), as messages name it.
  const std::string& GetFolder() const { return m_Folder; }

  /// Builds a fresh instance of template `name` under `parent` (nullptr: at
  /// the scene root) and returns its root, owned by the scene. The whole
  /// tree is built inside one Scene::ConstructionScope: references are bound
  /// before any Awake; then components are awoken and enabled in the order
  /// they were built, except on objects inactive in the hierarchy (a
  /// template whose root has "active": false), which are awoken on their
  /// first activation. To adjust the instance before its Awake (a position,
  /// say), open a ConstructionScope around this call. Returns nullptr, after
  /// an error line in the log, for an unknown or invalid template.
  GameObject* Instantiate(std::string_view name, Scene& scene, GameObject* parent = nullptr) const;
  GameObject* Instantiate(const Template& tmpl, Scene& scene, GameObject* parent = nullptr) const;

  /// For `kolva --check-data`: loads and checks every template of `folder`
  /// with `registry`, writes each problem as an error line of the log, and
  /// returns true when there was none.
  static bool CheckFolder(const std::string& folder, const ComponentRegistry& registry);

 private:
  void PropagateInvalid();

  const ComponentRegistry* m_Registry;
  std::string m_Folder;
  std::vector<std::unique_ptr<Template>> m_Templates;
  std::vector<AssetRef> m_AssetRefs;
};

}  // namespace kolva
