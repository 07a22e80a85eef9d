/*
 * Reads a template's JSON into a tree of nodes without looking at other templates or at the
 * component registry. Parse resets the state, takes over the file and lets ParseNode recurse
 * through the children, going on after a problem so that one pass can report several. Optional
 * fields stay unset when absent, which later lets an including template override just what it
 * gives.
 */
#include "platform/scene/templates/Template.hpp"

#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"

namespace kolva {

bool Template::Parse(std::unique_ptr<DataFile> file, std::string name, DataReport& report) {
  m_File = std::move(file);
  m_Name = std::move(name);
  m_Root = Node();
  m_Valid = false;
  m_WellFormed = false;
  // The report may already hold errors from elsewhere, so success is judged by whether the count
  // grew during this call.
  const std::size_t before = report.GetErrorCount();
  const DataNode root = m_File->GetRoot(report);
  if (!root.IsObject()) {
    root.ExpectedError("an object (a template's root object)");
    return false;
  }
  ParseNode(root, true, m_Root);
  // A plain root without a name takes the template's own. A root that includes another template
  // stays unnamed, because a name set here would override the included root's: a file "Rabbit"
  // whose root includes "Animal" keeps the name "Animal" there.
  if (!m_Root.name && m_Root.templateName.empty()) {
    m_Root.name = m_Name;
  }
  m_WellFormed = report.GetErrorCount() == before;
  return m_WellFormed;
}

void Template::SetUnreadable(std::unique_ptr<DataFile> file, std::string name) {
  m_File = std::move(file);
  m_Name = std::move(name);
  m_Root = Node();
  m_WellFormed = false;
  m_Valid = false;
}

void Template::ParseNode(const DataNode& json, bool isRoot, Node& out) {
  out.path = json.GetPath();
  std::string text;
  if (json.GetString("template", text, Presence::Optional)) {
    out.templateName = text;
    out.templatePath = json.GetPath() + "/template";
  }
  // A child needs a name because reference paths are made of child names; one that includes a
  // template can inherit that template's root name instead.
  const Presence nameNeeded = isRoot || !out.templateName.empty() ? Presence::Optional : Presence::Required;
  if (json.GetString("name", text, nameNeeded)) {
    out.name = text;
  }
  if (json.GetString("tag", text, Presence::Optional)) {
    out.tag = text;
  }
  bool flag = true;
  if (json.GetBool("active", flag, Presence::Optional)) {
    out.active = flag;
  }
  Vec2 v;
  if (json.GetVec2("position", v, Presence::Optional)) {
    out.position = v;
  }
  float degrees = 0.0f;
  if (json.GetFloat("rotation", degrees, Presence::Optional)) {
    out.rotation = degrees;
  }
  if (json.GetVec2("scale", v, Presence::Optional)) {
    out.scale = v;
  }

  DataNode components;
  if (json.GetArray("components", components, Presence::Optional)) {
    for (std::size_t i = 0; i < components.Size(); ++i) {
      const DataNode component = components.At(i);
      ComponentSpec declared;
      if (!component.IsObject()) {
        component.ExpectedError("an object with a \"type\"");
        continue;
      }
      if (!component.GetString("type", declared.type)) {
        continue;
      }
      declared.value = component.GetValue();
      declared.path = component.GetPath();
      out.components.push_back(std::move(declared));
    }
  }

  DataNode children;
  if (json.GetArray("children", children, Presence::Optional)) {
    out.children.reserve(children.Size());
    for (std::size_t i = 0; i < children.Size(); ++i) {
      const DataNode child = children.At(i);
      if (!child.IsObject()) {
        child.ExpectedError("an object (a child object)");
        continue;
      }
      // The recursion fills the new child's own vectors and not this one, so the reference to the
      // last element stays good during the call.
      out.children.emplace_back();
      ParseNode(child, false, out.children.back());
    }
  }
  // Must follow the reads above, since a field not yet read would be reported as unknown.
  json.ReportUnusedFields(
      "a template object (fields: name, tag, active, position, rotation, scale, components, children, template)");
}

}  // namespace kolva
