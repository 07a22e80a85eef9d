/*
 * Turns fields of a component's JSON into bindings by two routes. Template names are looked up in
 * the library at once, while references to objects and components are queued with a callback that
 * TemplateBuilder::Resolve runs once the tree exists. A true result for the queued kind therefore
 * means well formed, not found. The queue and the optional asset list belong to the caller and
 * must outlive their use here.
 */
#include "platform/scene/templates/ComponentData.hpp"

#include <fmt/format.h>

#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

bool ComponentData::AddReference(std::string_view key, Presence presence, ComponentTypeId wanted, bool wantsObject,
                                 std::function<void(GameObject*, Component*)> assign) {
  return AddReference(m_Node.Child(key), presence, wanted, wantsObject, std::move(assign));
}

bool ComponentData::AddReference(DataNode field, Presence presence, ComponentTypeId wanted, bool wantsObject,
                                 std::function<void(GameObject*, Component*)> assign) {
  const std::string_view what = wantsObject
                                    ? "an object reference {\"object\": \"path/of/child\"}"
                                    : "a component reference {\"object\": \"path/of/child\", \"component\": \"Type\"}";
  if (field.IsMissing()) {
    if (presence == Presence::Required) {
      field.ExpectedError(what);
    }
    return false;
  }
  if (!field.IsObject()) {
    field.ExpectedError(what);
    return false;
  }
  Reference reference;
  if (!field.GetString("object", reference.objectPath)) {
    return false;
  }
  // An absent "component" leaves componentType empty, and Resolve then searches by the wanted type
  // alone. For an object reference the field is not read, so writing one counts as unused below
  // and the reference is dropped.
  if (!wantsObject) {
    field.GetString("component", reference.componentType, Presence::Optional);
  }
  if (field.ReportUnusedFields(wantsObject ? "an object reference (fields: object)"
                                           : "a component reference (fields: object, component)") > 0) {
    return false;
  }
  reference.field = std::move(field);
  reference.wanted = wanted;
  reference.wantsObject = wantsObject;
  reference.assign = std::move(assign);
  m_References->push_back(std::move(reference));
  return true;
}

bool ComponentData::GetObjectRef(std::string_view key, Handle<GameObject>& out, Presence presence) {
  // The callback holds the address of `out`, so the handle must not move before Resolve runs. The
  // wanted type is 0 because Resolve finishes object references before it looks at that value.
  return AddReference(key, presence, 0, true,
                      [&out](GameObject* object, Component*) { out = Handle<GameObject>(object); });
}

bool ComponentData::GetAssetName(std::string_view key, AssetKind kind, std::string& out, Presence presence) {
  if (!m_Node.GetString(key, out, presence)) {
    return false;
  }
  // Recorded after the read has succeeded, so a failed read leaves no entry to look up later.
  if (m_Assets != nullptr) {
    m_Assets->push_back(AssetRef::At(m_Node.Child(key), kind, out));
  }
  return true;
}

bool ComponentData::ReadAssetName(const DataNode& field, AssetKind kind, std::string& out) {
  if (!field.ReadString(out)) {
    return false;
  }
  if (m_Assets != nullptr) {
    m_Assets->push_back(AssetRef::At(field, kind, out));
  }
  return true;
}

bool ComponentData::ReadObjectRef(const DataNode& field, Handle<GameObject>& out) {
  return AddReference(field, Presence::Required, 0, true,
                      [&out](GameObject* object, Component*) { out = Handle<GameObject>(object); });
}

bool ComponentData::ReadTemplateName(const DataNode& field, TemplateRef& out) {
  std::string name;
  if (!field.ReadString(name)) {
    return false;
  }
  const Template* found = m_Library->Find(name);
  if (found == nullptr) {
    field.Error(fmt::format("expected the name of a template in {}, got \"{}\"", m_Library->GetFolder(), name));
    return false;
  }
  out = TemplateRef(*m_Library, *found);
  return true;
}

bool ComponentData::GetTemplateRef(std::string_view key, TemplateRef& out, Presence presence) {
  // Absence is handled here so that the message asks for a template name; a field that is present
  // gets its checks from ReadTemplateName.
  if (!m_Node.Has(key)) {
    if (presence == Presence::Required) {
      m_Node.Child(key).ExpectedError("the name of a template");
    }
    return false;
  }
  return ReadTemplateName(m_Node.Child(key), out);
}

bool ComponentData::GetTemplateRefs(std::string_view key, std::vector<TemplateRef>& out, Presence presence) {
  DataNode list;
  if (!m_Node.GetArray(key, list, presence)) {
    return false;
  }
  // A bad name does not end the loop, so the later ones are still checked. With "A", an unknown
  // name and "B", the call appends A and B and returns false.
  bool ok = true;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    TemplateRef ref;
    if (ReadTemplateName(list.At(i), ref)) {
      out.push_back(ref);
    } else {
      ok = false;
    }
  }
  return ok;
}

}  // namespace kolva
