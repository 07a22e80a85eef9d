#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataValue.hpp"
#include "platform/math/Vec2.hpp"

namespace kolva {

class DataReport;

/// One object template read from a JSON file: the object tree with its
/// components' JSON kept for reading at build time. The shape of the file is
/// described in data/templates/README.md. Made and owned by TemplateLibrary;
/// a Template never changes after Parse.
class Template final {
 public:
  /// One component of an object: its registered type name and its JSON
  /// (fields are read by the type's reader when the tree is built).
  struct ComponentSpec {
    std::string type;
    const DataValue* value = nullptr;  // owned by the template's file
    std::string path;                  // JSON path of the component object
  };

  /// One object of the tree. For an instance of another template
  /// (`templateName` set) the other fields override that template's root
  /// only where they are given; components and children are added to it.
  struct Node {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec2> position;
    std::optional<float> rotation;
    std::optional<Vec2> scale;
    std::string templateName;  // empty: a plain object
    std::string templatePath;  // JSON path of the "template" field
    std::string path;          // JSON path of this object
    std::vector<ComponentSpec> components;
    std::vector<Node> children;
  };

  Template() = default;
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  /// Reads the object tree of `file` (taking it over) as the template
  /// `name`. Reports every problem of the tree's shape (unknown or mistyped
  /// fields, a child without a name); component types, fields and references
  /// are checked later, by TemplateLibrary, once every template is known.
  /// False when anything was reported.
  bool Parse(std::unique_ptr<DataFile> file, std::string name, DataReport& report);

  /// Keeps `file`, which could not be read or parsed, as the template `name`
  /// (already reported): it is known by name but never valid.
  void SetUnreadable(std::unique_ptr<DataFile> file, std::string name);
  /// Whether the file was read and the tree's shape had no problem.
  bool IsWellFormed() const { return m_WellFormed; }

  /// The name the template is instantiated by (its file name without ".json").
  const std::string& GetName() const { return m_Name; }
  /// The file name messages use.
  const std::string& GetFileName() const { return m_File->GetName(); }
  /// The file, for making DataNode views of component JSON.
  const DataFile& GetFile() const { return *m_File; }
  const Node& GetRoot() const { return m_Root; }

  /// Whether the template passed every check; only valid ones are instantiated.
  bool IsValid() const { return m_Valid; }
  void SetValid(bool valid) { m_Valid = valid; }

 private:
  void ParseNode(const DataNode& json, bool isRoot, Node& out);

  std::unique_ptr<DataFile> m_File = std::make_unique<DataFile>();
  std::string m_Name;
  Node m_Root;
  bool m_WellFormed = false;
  bool m_Valid = false;
};

}  // namespace kolva
