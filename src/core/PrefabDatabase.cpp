#include "core/PrefabDatabase.hpp"

#include "platform/io/Log.hpp"

namespace kolva {

void PrefabDatabase::SetEntries(std::vector<PrefabDatabaseEntry> entries) {
  m_Entries = std::move(entries);
  for (PrefabDatabaseEntry& row : m_Entries) {
    row.EntryName = ToString(row.PrefabID);
  }
}

void PrefabDatabase::Init() {
  m_Objects.clear();
  for (const PrefabDatabaseEntry& row : m_Entries) {
    const int id = static_cast<int>(row.PrefabID);
    if (m_Objects.contains(id)) {
      Log::Error("Prefab Database Duplicated entry: {0}", ToString(row.PrefabID));
    }
    m_Objects.insert_or_assign(id, ObjectDatabaseEntry(row.PrefabObject));
  }
}

}  // namespace kolva
