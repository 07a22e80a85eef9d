/*
 * Keeps component types in registration order and searches them from the front, by name when
 * templates are read and by type id when references are resolved.
 */
#include "platform/scene/templates/ComponentRegistry.hpp"

#include "platform/io/Log.hpp"

namespace kolva {

bool ComponentRegistry::Add(std::unique_ptr<Entry> entry) {
  if (Find(entry->name) != nullptr) {
    Log::Error("Component type '{0}' is registered twice; the first registration is kept", entry->name);
    return false;
  }
  m_Entries.push_back(std::move(entry));
  return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) const {
  for (const auto& entry : m_Entries) {
    if (entry->name == typeName) {
      return entry.get();
    }
  }
  return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::FindById(ComponentTypeId typeId) const {
  // Add compares names only, so one type may be registered under two names; the earlier one is
  // returned here and ends up in Resolve's messages.
  for (const auto& entry : m_Entries) {
    if (entry->typeId == typeId) {
      return entry.get();
    }
  }
  return nullptr;
}

std::string ComponentRegistry::ListNames() const {
  std::string names;
  for (const auto& entry : m_Entries) {
    names += names.empty() ? "" : ", ";
    names += entry->name;
  }
  return names;
}

}  // namespace kolva
