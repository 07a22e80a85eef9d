#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EPrefab.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/data/AssetRef.hpp"
#include "services/DefaultSettingEntry.hpp"
#include "services/Telemetry.hpp"
#include "ui/UIData.hpp"
#include "world/GameData.hpp"

namespace kolva {

class DataReport;
class TemplateLibrary;

/// The author data the game root is assembled from, read from the data
/// folder:
/// - settings/defaults.json: the default settings;
/// - game/gamedata.json: the GameData record with its level records (read
///   by GameDataReader);
/// - game/root.json: the level cycle and the visible width;
/// - game/telemetry.json: the analytics configuration;
/// - prefabs.json: the PrefabDatabase table;
/// - ui.json: the UI's panel table and border settings.
struct GameRootData final {
  std::vector<DefaultSettingEntry> Defaults;
  std::unique_ptr<GameData> Data;
  std::vector<EPrefab> LevelCycle;
  float TargetHorizontalViewingVolume = 21.7f;
  TelemetryConfig Telemetry;
  std::vector<PrefabDatabaseEntry> Prefabs;
  UIData UI;
  /// Names of sprites and other assets these records give (with where), for
  /// the data check to look up once the assets are loaded. A loader that
  /// reads such a name adds it: `out.AssetRefs.push_back(AssetRef::At(field,
  /// AssetKind::Sprite, name))`.
  std::vector<AssetRef> AssetRefs;

  /// The environment variable that carries the analytics developer key (it
  /// is a secret and stays out of the repository); it overrides the file's.
  static constexpr const char* DEV_KEY_VARIABLE = "KOLVA_ANALYTICS_DEV_KEY";

  /// Reads and checks everything. Each problem is one message in `report`
  /// (file, JSON path, what was expected); false when there was any.
  /// Checked beyond types: the five integer defaults exist and parse within
  /// their ranges, the GameData record (see GameDataReader; with `templates`
  /// its obstacle kinds' templates are resolved and checked too),
  /// the level cycle names worlds only, prefab ids are known, the table has
  /// a row for every id the code instantiates (PrefabDatabase::
  /// RequiredPrefabs), and no first-time-only event name is a setting key.
  /// With `templates` (loaded before), every template a table names must be
  /// there ("prefabs.json: /entries/3/PrefabObject: ...").
  ///
  /// This is where records the game root is built from are read: a record
  /// added here is checked at every start-up (a problem stops it) and by
  /// `kolva --check-data` alike (see app/GameDataCheck.hpp).
  static bool Load(const std::string& dataDir, GameRootData& out, DataReport& report,
                   const TemplateLibrary* templates = nullptr);
};

}  // namespace kolva
