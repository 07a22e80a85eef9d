/*
 * Walks a template tree in one of two modes with the same code: Build creates objects in a scene,
 * while Check makes detached components on no object and collects errors in a report.
 * BuildInstance opens a Scope for one template, BuildNode fills it recursively and Resolve binds
 * its references at the end. A node naming another template starts a nested instance, which is
 * finished before the including node adds to it. Mode, cycle marker and template stack are
 * members, so a second run must not start on the same builder while one is under way.
 */
#include "platform/scene/templates/TemplateBuilder.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

TemplateBuilder::TemplateBuilder(const TemplateLibrary& library, const ComponentRegistry& registry)
    : m_Library(&library), m_Registry(&registry) {}

bool TemplateBuilder::Check(const Template& tmpl, DataReport& report, std::vector<AssetRef>* assets) {
  const std::size_t before = report.GetErrorCount();
  m_Report = &report;
  m_Assets = assets;
  // A null scene is what selects checking: BuildNode then creates no objects and AddComponents
  // falls back to detached components.
  m_Scene = nullptr;
  m_CycleAt.clear();
  // The returned tree and its detached components are destroyed at the end of this statement; the
  // outcome is read from the error count.
  BuildInstance(tmpl, nullptr, true);
  m_Report = nullptr;
  m_Assets = nullptr;
  return report.GetErrorCount() == before;
}

GameObject* TemplateBuilder::Build(const Template& tmpl, Scene& scene, GameObject* parent) {
  m_Scene = &scene;
  m_Report = nullptr;
  m_CycleAt.clear();
  std::unique_ptr<Built> root;
  {
    // The scope stays open until BuildInstance has returned, so references are already bound when
    // construction ends.
    Scene::ConstructionScope construction(scene);
    root = BuildInstance(tmpl, parent, false);
  }
  m_Scene = nullptr;
  return root != nullptr ? root->object : nullptr;
}

DataReport* TemplateBuilder::ReportFor(const Scope& scope) const {
  // Nested instances are built with loud off and get no report, so a problem inside an included
  // template is not put down to the one being checked.
  return scope.loud ? m_Report : nullptr;
}

std::unique_ptr<TemplateBuilder::Built> TemplateBuilder::BuildInstance(const Template& tmpl, GameObject* parent,
                                                                       bool loud) {
  // The stack holds the templates now being built, for finding cycles. Each is popped when done,
  // so using one template twice side by side is no cycle.
  m_Stack.push_back(&tmpl);
  Scope scope;
  scope.tmpl = &tmpl;
  scope.loud = loud;
  std::unique_ptr<Built> root = BuildNode(tmpl.GetRoot(), parent, scope);
  if (root != nullptr) {
    // Paths are resolved against this template's own root, before an including template can rename
    // it or add children. The including template resolves later and can therefore reach inside:
    // "Body/Sprite" works when Body is an instance with a child Sprite.
    Resolve(scope, *root);
  }
  m_Stack.pop_back();
  return root;
}

std::unique_ptr<TemplateBuilder::Built> TemplateBuilder::BuildNode(const Template::Node& node, GameObject* parent,
                                                                   Scope& scope) {
  if (!node.templateName.empty()) {
    return BuildNested(node, parent, scope);
  }
  auto built = std::make_unique<Built>();
  built->name = node.name.value_or(std::string());
  if (m_Scene != nullptr) {
    built->object = &m_Scene->CreateObject(built->name, parent);
  }
  ApplyOverrides(node, *built);
  AddComponents(node, *built, scope);
  AddChildren(node, *built, scope);
  return built;
}

std::unique_ptr<TemplateBuilder::Built> TemplateBuilder::BuildNested(const Template::Node& node, GameObject* parent,
                                                                     Scope& scope) {
  const Template& owner = *scope.tmpl;
  const DataNode field(nullptr, &owner.GetFileName(), node.templatePath, ReportFor(scope));
  const Template* nested = m_Library->Find(node.templateName);
  if (nested == nullptr) {
    field.Error(
        fmt::format("expected the name of a template in {}, got \"{}\"", m_Library->GetFolder(), node.templateName));
    if (m_Scene != nullptr) {
      Log::Error("Template '{0}' names the unknown template '{1}'; that part is left out", owner.GetName(),
                 node.templateName);
    }
    return nullptr;
  }
  if (std::find(m_Stack.begin(), m_Stack.end(), nested) != m_Stack.end()) {
    if (scope.loud) {
      field.Error(fmt::format("expected a template that does not include itself, got \"{}\"", node.templateName));
    } else {
      // Remembers where the loop closed while the recursion unwinds to a loud node. When A
      // includes B and B includes A, the inner node stores "A" and A's node for B reports that "B"
      // leads back to "A".
      m_CycleAt = nested->GetName();  // reported by the checked template's own node
    }
    return nullptr;
  }
  if (m_Scene != nullptr && !nested->IsValid()) {
    Log::Error("Template '{0}' includes the invalid template '{1}'; that part is left out", owner.GetName(),
               nested->GetName());
    return nullptr;
  }
  std::unique_ptr<Built> built = BuildInstance(*nested, parent, false);
  if (!m_CycleAt.empty()) {
    if (scope.loud) {
      field.Error(
          fmt::format("expected a template that does not include itself, got \"{}\", which leads back to \"{}\"",
                      node.templateName, m_CycleAt));
      m_CycleAt.clear();
    }
    // Overrides, components and children of this node are skipped after a cycle. In a quiet scope
    // the marker stays set, so the including nodes return here too until a loud one clears it.
    return built;
  }
  if (built == nullptr) {
    return nullptr;
  }
  // The instance is complete by now, so these calls override its root and append to its lists,
  // leaving its own components and children ahead of the ones added here.
  ApplyOverrides(node, *built);
  AddComponents(node, *built, scope);
  AddChildren(node, *built, scope);
  return built;
}

void TemplateBuilder::ApplyOverrides(const Template::Node& node, Built& built) const {
  // Set even when there is no object, because FindBuilt matches paths against this name during a
  // check as well.
  if (node.name) {
    built.name = *node.name;
  }
  GameObject* object = built.object;
  if (object == nullptr) {
    return;
  }
  if (node.name) {
    object->SetName(*node.name);
  }
  if (node.tag) {
    object->SetTag(*node.tag);
  }
  if (node.position) {
    object->GetTransform().SetLocalPosition(*node.position);
  }
  if (node.rotation) {
    object->GetTransform().SetLocalRotation(*node.rotation);
  }
  if (node.scale) {
    object->GetTransform().SetLocalScale(*node.scale);
  }
  if (node.active) {
    object->SetActive(*node.active);
  }
}

void TemplateBuilder::AddComponents(const Template::Node& node, Built& built, Scope& scope) {
  const Template& owner = *scope.tmpl;
  for (const Template::ComponentSpec& declared : node.components) {
    const DataNode json(declared.value, &owner.GetFileName(), declared.path, ReportFor(scope));
    const ComponentRegistry::Entry* entry = m_Registry->Find(declared.type);
    if (entry == nullptr) {
      json.Child("type").Error(
          fmt::format("expected a registered component type ({}), got \"{}\"", m_Registry->ListNames(), declared.type));
      if (m_Scene != nullptr) {
        Log::Error("Template '{0}' names the unknown component type '{1}'; it is left out", owner.GetName(),
                   declared.type);
      }
      continue;
    }
    Component* component = nullptr;
    if (built.object != nullptr) {
      component = &entry->add(*built.object);
    } else {
      // The record owns the detached component, which has to stay alive until Resolve has asked it
      // for its type.
      built.owned.push_back(entry->createDetached());
      component = built.owned.back().get();
    }
    built.components.push_back(component);
    bool enabled = true;
    // The read stands first in the condition so that "enabled" counts as used even in a check,
    // where no object exists; otherwise the report below would list it.
    if (json.GetBool("enabled", enabled, Presence::Optional) && !enabled && built.object != nullptr) {
      component->SetEnabled(false);
    }
    if (entry->read) {
      // Asset names are collected for the checked template's own components and not for those of
      // included templates.
      ComponentData data(json, *m_Library, scope.references, scope.loud ? m_Assets : nullptr);
      entry->read(*component, data);
    }
    json.ReportUnusedFields(declared.type);
  }
}

void TemplateBuilder::AddChildren(const Template::Node& node, Built& built, Scope& scope) {
  for (const Template::Node& childNode : node.children) {
    std::unique_ptr<Built> child = BuildNode(childNode, built.object, scope);
    // A part that could not be built comes back as null and is left out, while its siblings are
    // still built.
    if (child != nullptr) {
      built.children.push_back(std::move(child));
    }
  }
}

const TemplateBuilder::Built* TemplateBuilder::FindBuilt(const Built& root, std::string_view path) const {
  if (path == ".") {
    return &root;
  }
  const Built* current = &root;
  // Each pass takes one name off the path: "Visual/Sprite" looks for Visual, then for Sprite among
  // its children. An empty path skips the loop and gives the root, just as "." does.
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Built* next = nullptr;
    // Siblings may share a name, in which case the first one built is taken.
    for (const auto& child : current->children) {
      if (child->name == name) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current;
}

void TemplateBuilder::Resolve(Scope& scope, Built& root) const {
  // A reference that fails is skipped without calling its callback, and the rest are still tried.
  for (ComponentData::Reference& ref : scope.references) {
    const Built* target = FindBuilt(root, ref.objectPath);
    if (target == nullptr) {
      ref.field.Child("object").Error(fmt::format("expected the path of an object in template \"{}\", got \"{}\"",
                                                  scope.tmpl->GetName(), ref.objectPath));
      continue;
    }
    if (ref.wantsObject) {
      // In a check, finding the target is enough; there is no object to bind, so nothing is
      // assigned.
      if (target->object != nullptr) {
        ref.assign(target->object, nullptr);
      }
      continue;
    }
    // The wanted type may be a base class that is not registered itself, so the messages need a
    // wording without a name.
    const ComponentRegistry::Entry* wantedEntry = m_Registry->FindById(ref.wanted);
    const std::string wantedName =
        wantedEntry != nullptr ? wantedEntry->name : std::string("the component type the field needs");
    ComponentTypeId filter = ref.wanted;
    // A named type narrows the search. If a field wants a base type and the JSON names a derived
    // one, the first component of the derived type is picked, even when another that fits the base
    // comes earlier.
    if (!ref.componentType.empty()) {
      const ComponentRegistry::Entry* named = m_Registry->Find(ref.componentType);
      if (named == nullptr) {
        ref.field.Child("component")
            .Error(fmt::format("expected a registered component type ({}), got \"{}\"", m_Registry->ListNames(),
                               ref.componentType));
        continue;
      }
      filter = named->typeId;
    }
    Component* found = nullptr;
    for (Component* c : target->components) {
      if (c->IsA(filter)) {
        found = c;
        break;
      }
    }
    if (found == nullptr) {
      const bool named = !ref.componentType.empty();
      ref.field.Child(named ? "component" : "object")
          .Error(fmt::format("expected an object with a {} component, but \"{}\" has none",
                             named ? ref.componentType : wantedName, ref.objectPath));
      continue;
    }
    // The callbacks for component references cast to the field's type with static_cast, so a
    // component of an unrelated named type must be stopped here. Without a named type the search
    // has already used the wanted type and this test passes.
    if (!found->IsA(ref.wanted)) {
      ref.field.Child("component")
          .Error(fmt::format("expected a component that is a {}, but {} is not one", wantedName, ref.componentType));
      continue;
    }
    if (target->object != nullptr) {
      ref.assign(target->object, found);
    }
  }
}

}  // namespace kolva
