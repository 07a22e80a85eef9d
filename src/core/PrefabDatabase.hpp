#pragma once

#include <string>
#include <vector>

#include "core/AObjectDatabase.hpp"
#include "core/EPrefab.hpp"

namespace kolva {

/// A row of the author's template table.
struct PrefabDatabaseEntry final {
  /// Label of the row: always the name of PrefabID (see SetEntries).
  std::string EntryName;
  EPrefab PrefabID = EPrefab::PlayerObject;
  /// Name of the template registered under the id.
  std::string PrefabObject;
};

/// The registry of object templates by EPrefab id (the steed, the worlds,
/// the rider, the day-night objects, the title and results scenery), a
/// component of the game root reached through Game::Prefabs().
class PrefabDatabase final : public AObjectDatabase {
 public:
  KOLVA_COMPONENT(PrefabDatabase, AObjectDatabase)

  /// Sets the author's rows; every row's EntryName becomes the name of its
  /// id, so the table reads as a list of names. Call before Init.
  void SetEntries(std::vector<PrefabDatabaseEntry> entries);
  const std::vector<PrefabDatabaseEntry>& GetEntries() const { return m_Entries; }

  /// Rebuilds the map from the rows in order; a second row for an id logs
  /// "Prefab Database Duplicated entry: {0}" with the id's name and replaces
  /// the first.
  void Init() override;

  using AObjectDatabase::DestroyInstance;
  using AObjectDatabase::GetInstance;
  using AObjectDatabase::GetInstanceComponent;
  using AObjectDatabase::InstantiatePrefab;
  using AObjectDatabase::InstantiatePrefabAs;
  using AObjectDatabase::TryGetInstance;

  GameObject* InstantiatePrefab(EPrefab prefab, GameObject* parent) {
    return InstantiatePrefab(static_cast<int>(prefab), parent);
  }
  template <class T>
  T* InstantiatePrefabAs(EPrefab prefab, GameObject* parent) {
    return InstantiatePrefabAs<T>(static_cast<int>(prefab), parent);
  }
  GameObject* GetInstance(EPrefab prefab) const { return GetInstance(static_cast<int>(prefab)); }
  GameObject* TryGetInstance(EPrefab prefab) { return TryGetInstance(static_cast<int>(prefab)); }
  template <class T>
  T* GetInstanceComponent(EPrefab prefab) const {
    return GetInstanceComponent<T>(static_cast<int>(prefab));
  }
  void DestroyInstance(EPrefab prefab) { DestroyInstance(static_cast<int>(prefab)); }

 private:
  std::vector<PrefabDatabaseEntry> m_Entries;
};

}  // namespace kolva
