#pragma once

#include <string>

namespace kolva {

class GameObject;
class Scene;
class Template;
class TemplateLibrary;

/// Names a template of a TemplateLibrary, for components that clone one
/// later (a pool's "template to clone"). Read from template data with
/// ComponentData::GetTemplateRef. Cheap to copy; valid while the library
/// lives (the program keeps one library for the whole run).
class TemplateRef final {
 public:
  TemplateRef() = default;
  TemplateRef(const TemplateLibrary& library, const Template& target) : m_Library(&library), m_Template(&target) {}

  /// Whether it names a template.
  bool IsSet() const { return m_Template != nullptr; }
  explicit operator bool() const { return IsSet(); }
  /// The template's name ("" when not set).
  const std::string& GetName() const;
  /// The template, or nullptr; valid while the library lives.
  const Template* GetTemplate() const { return m_Template; }

  /// Builds a fresh instance under `parent` (nullptr: at the root); see
  /// TemplateLibrary::Instantiate. nullptr (after an error line in the log)
  /// when not set.
  GameObject* Instantiate(Scene& scene, GameObject* parent = nullptr) const;

  bool operator==(const TemplateRef& o) const { return m_Template == o.m_Template; }

 private:
  const TemplateLibrary* m_Library = nullptr;
  const Template* m_Template = nullptr;
};

}  // namespace kolva
