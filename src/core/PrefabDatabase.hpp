#pragma once

#include <span>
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

/// An id the game asks the PrefabDatabase for.
struct RequiredPrefab final {
  EPrefab Id = EPrefab::PlayerObject;
  /// Whether the game's code already instantiates it. Only then is a table
  /// without a row for it an error; the rest of the set waits for the code
  /// and the templates behind it.
  bool InUse = false;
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

  /// Every id the game requires in the table (0, 2, 5, 6, 7, 8 to 12 and
  /// 20) with whether code already instantiates it. Set InUse in the commit
  /// that makes the code ask for the id and adds its row and template; the
  /// data check then requires the row (GameRootData::Load).
  static std::span<const RequiredPrefab> RequiredPrefabs();
  /// The ids of `required` that are in use and have no row in `rows`, in
  /// the order of `required`.
  static std::vector<EPrefab> MissingRequired(const std::vector<PrefabDatabaseEntry>& rows,
                                              std::span<const RequiredPrefab> required = RequiredPrefabs());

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
