#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EPrefab.hpp"
#include "core/PrefabDatabase.hpp"
#include "services/DefaultSettingEntry.hpp"
#include "services/Telemetry.hpp"
#include "ui/UIData.hpp"
#include "world/GameData.hpp"

namespace kolva {

class DataReport;

/// The author data the game root is assembled from, read from the data
/// folder:
/// - settings/defaults.json: the default settings;
/// - game/gamedata.json: the GameData record (its Worlds);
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

  /// The environment variable that carries the analytics developer key (it
  /// is a secret and stays out of the repository); it overrides the file's.
  static constexpr const char* DEV_KEY_VARIABLE = "KOLVA_ANALYTICS_DEV_KEY";

  /// Reads and checks everything. Each problem is one message in `report`
  /// (file, JSON path, what was expected); false when there was any.
  /// Checked beyond types: the five integer defaults exist and parse within
  /// their ranges, GameData.Worlds is not empty and its lengths are positive,
  /// the level cycle names worlds only, prefab ids are known, and no
  /// first-time-only event name is a setting key.
  static bool Load(const std::string& dataDir, GameRootData& out, DataReport& report);
};

}  // namespace kolva
