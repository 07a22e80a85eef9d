/*
 * Loads the data the game root is built from out of JSON files below one data folder, checking it
 * on the way. Each loader reads one file into its part of GameRootData and writes problems to a
 * shared DataReport; a bad row is reported and reading goes on, so one pass can list many
 * mistakes. The order in Load matters: the level cycle is measured against the level records, and
 * the telemetry names against the setting defaults, so those must be read earlier. A template
 * library, when given, lets template names be checked too.
 */
#include "game/GameRootData.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "services/SettingsManager.hpp"
#include "world/GameDataReader.hpp"

namespace kolva {

namespace {

std::string PathOf(const std::string& dataDir, const char* relative) {
  return (std::filesystem::path(dataDir) / relative).string();
}

// A prefab id written by name ("PlayerObject").
bool ReadPrefabId(const DataNode& node, EPrefab& out) {
  std::string name;
  if (!node.ReadString(name)) {
    return false;
  }
  if (const auto id = EPrefabFromName(name)) {
    out = *id;
    return true;
  }
  // Accepts the name of any prefab id, not just a world; callers that need a world test IsWorld
  // themselves. The message quotes the first world prefab merely as a sample of the spelling.
  node.Error(std::string("expected the name of a prefab id (such as \"") + ToString(WORLD_PREFABS.front()) +
             "\"), got \"" + name + "\"");
  return false;
}

// "a world id (<first> to <last>)", the first and last of WORLD_PREFABS.
std::string AWorldId() {
  return std::string("a world id (") + ToString(WORLD_PREFABS.front()) + " to " + ToString(WORLD_PREFABS.back()) + ")";
}

void LoadDefaults(const std::string& dataDir, GameRootData& out, DataReport& report) {
  DataFile file;
  if (!file.Load(PathOf(dataDir, "settings/defaults.json"), report, "settings/defaults.json")) {
    return;
  }
  const DataNode root = file.GetRoot(report);
  DataNode list;
  if (!root.GetArray("defaults", list)) {
    return;
  }
  for (std::size_t i = 0; i < list.Size(); ++i) {
    DefaultSettingEntry entry;
    const DataNode row = list.At(i);
    // An entry is kept only when both texts were read. The && stops at a failed Key, so
    // DefaultValue is not looked at in that row.
    if (row.GetString("Key", entry.Key) && row.GetString("DefaultValue", entry.DefaultValue)) {
      out.Defaults.push_back(entry);
    }
  }
  // The readers of these keys parse integers: their defaults must be ones.
  struct IntegerKey {
    const char* key;
    int min;
    int max;
  };
  // Both bounds are inclusive. A sound volume of "11" parses but exceeds 10 and is an error; a
  // border of "0" falls below 1. The upper bound of the two scores is the largest value a 32-bit
  // int holds.
  const IntegerKey integers[] = {{SettingsManager::SOUND_VOLUME, 0, 10},
                                 {SettingsManager::MUSIC_VOLUME, 0, 10},
                                 {SettingsManager::BORDER, 1, 1000},
                                 {SettingsManager::HIGHSCORE, 0, 2147483647},
                                 {SettingsManager::LASTSCORE, 0, 2147483647}};
  // The inner loop does not stop at the first match, so a key listed twice has each of its values
  // checked. A key without any entry is reported once, on the list itself.
  for (const IntegerKey& required : integers) {
    bool found = false;
    for (std::size_t i = 0; i < out.Defaults.size(); ++i) {
      if (out.Defaults[i].Key != required.key) {
        continue;
      }
      found = true;
      int value = 0;
      if (!SettingsManager::ParseInt(out.Defaults[i].DefaultValue, value) || value < required.min ||
          value > required.max) {
        list.At(i)
            .Child("DefaultValue")
            .Error("expected the text of an integer from " + std::to_string(required.min) + " to " +
                   std::to_string(required.max) + ", got \"" + out.Defaults[i].DefaultValue + "\"");
      }
    }
    if (!found) {
      list.Error(std::string("expected a default for \"") + required.key + "\", but there is none");
    }
  }
}

void LoadGameData(const std::string& dataDir, GameRootData& out, DataReport& report, const TemplateLibrary* templates) {
  DataFile file;
  // Made before the file is opened, so Data is non-null even when loading fails; LoadRoot then
  // finds no level records in it.
  out.Data = std::make_unique<GameData>();
  if (!file.Load(PathOf(dataDir, "game/gamedata.json"), report, "game/gamedata.json")) {
    return;
  }
  GameDataReader::Sources sources;
  sources.templates = templates;
  sources.assets = &out.AssetRefs;
  GameDataReader::Read(file.GetRoot(report), *out.Data, sources);
}

void LoadRoot(const std::string& dataDir, GameRootData& out, DataReport& report) {
  DataFile file;
  if (!file.Load(PathOf(dataDir, "game/root.json"), report, "game/root.json")) {
    return;
  }
  const DataNode root = file.GetRoot(report);
  root.GetFloatInRange("TargetHorizontalViewingVolume", 1.0f, 1000.0f, out.TargetHorizontalViewingVolume,
                       Presence::Optional);
  DataNode cycle;
  if (!root.GetArray("LevelCycle", cycle)) {
    return;
  }
  if (cycle.Size() == 0) {
    cycle.Error("expected at least one world id, got an empty array");
  }
  // A rejected entry is reported and skipped, and the loop goes on to the next, so LevelCycle can
  // end up shorter than the array in the file.
  for (std::size_t i = 0; i < cycle.Size(); ++i) {
    EPrefab id{};
    if (!ReadPrefabId(cycle.At(i), id)) {
      continue;
    }
    if (!IsWorld(id)) {
      cycle.At(i).Error("expected " + AWorldId());
      continue;
    }
    out.LevelCycle.push_back(id);
  }
  // Level i of the cycle plays level record i: a longer cycle would run out of records.
  const std::size_t records = out.Data != nullptr ? out.Data->Worlds.size() : 0;
  // Counts the rows as written, including rejected ones: with 5 records, a cycle of 6 rows is an
  // error even if one of them was skipped above. With no records the check is left out, since the
  // limit would be meaningless and the cause lies in the game data.
  if (records > 0 && cycle.Size() > records) {
    cycle.Error("expected at most " + std::to_string(records) + " worlds, one for each level record of " +
                "game/gamedata.json, got " + std::to_string(cycle.Size()));
  }
}

void LoadTelemetry(const std::string& dataDir, GameRootData& out, DataReport& report) {
  DataFile file;
  if (!file.Load(PathOf(dataDir, "game/telemetry.json"), report, "game/telemetry.json")) {
    return;
  }
  const DataNode root = file.GetRoot(report);
  root.GetString("AnalyticsDevKey", out.Telemetry.AnalyticsDevKey, Presence::Optional);
  root.GetString("ITunesAppId", out.Telemetry.ITunesAppId, Presence::Optional);
  // The emptiness test runs only after a successful read, so a key that could not be read is not
  // reported as empty as well.
  if (root.GetString("RaceOverKey", out.Telemetry.RaceOverKey) && out.Telemetry.RaceOverKey.empty()) {
    root.Child("RaceOverKey").Error("expected an event name, got an empty string");
  }
  // A non-empty environment variable replaces the key read from the file. One that is set but
  // empty counts as unset and leaves the file's value in place.
  if (const char* key = std::getenv(GameRootData::DEV_KEY_VARIABLE); key != nullptr && key[0] != '\0') {
    out.Telemetry.AnalyticsDevKey = key;
  }
  DataNode worlds;
  if (!root.GetObject("WorldTelemetryKeys", worlds, Presence::Optional)) {
    return;
  }
  std::vector<std::string> defaulted;
  // The setting keys are gathered so that a first-time event name equal to one of them can be
  // refused below. This relies on LoadDefaults having filled out.Defaults.
  for (const DefaultSettingEntry& entry : out.Defaults) {
    defaulted.push_back(entry.Key);
  }
  for (std::size_t i = 0; i < worlds.Size(); ++i) {
    const DataNode value = worlds.At(i);
    const auto id = EPrefabFromName(worlds.KeyAt(i));
    if (!id || !IsWorld(*id)) {
      value.Error("expected " + AWorldId() + " as the key");
      continue;
    }
    std::string name;
    if (!value.ReadString(name)) {
      continue;
    }
    // Only names that pass get into the map; a refused world simply has no entry there.
    if (!Telemetry::IsUsableFirstTimeKey(name, defaulted)) {
      value.Error("expected a first-time-only event name that is not a setting key, got \"" + name + "\"");
      continue;
    }
    out.Telemetry.WorldTelemetryKeys[*id] = name;
  }
}

// The name of a template of `templates` (any name when there is none).
bool ReadTemplateName(const DataNode& field, const TemplateLibrary* templates, std::string& out) {
  if (!field.ReadString(out)) {
    return false;
  }
  // Without a library the name cannot be checked and is accepted as it stands. The folder is added
  // to the message only when the library has one.
  if (templates != nullptr && templates->Find(out) == nullptr) {
    const std::string& folder = templates->GetFolder();
    field.Error("expected the name of a template" + (folder.empty() ? std::string() : " in " + folder) + ", got \"" +
                out + "\"");
    return false;
  }
  return true;
}

void LoadPrefabs(const std::string& dataDir, GameRootData& out, DataReport& report, const TemplateLibrary* templates) {
  DataFile file;
  if (!file.Load(PathOf(dataDir, "prefabs.json"), report, "prefabs.json")) {
    return;
  }
  DataNode rows;
  if (!file.GetRoot(report).GetArray("entries", rows)) {
    return;
  }
  std::vector<PrefabDatabaseEntry> named;  // rows with an id, whatever their template
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    const DataNode row = rows.At(i);
    PrefabDatabaseEntry entry;
    // Both fields are read before either result is tested, so a row with a bad id and a bad
    // template gets both errors at once.
    const bool id = ReadPrefabId(row.Child("PrefabID"), entry.PrefabID);
    const bool tmpl = ReadTemplateName(row.Child("PrefabObject"), templates, entry.PrefabObject);
    if (id) {
      named.push_back(entry);
    }
    if (id && tmpl) {
      out.Prefabs.push_back(entry);
    }
  }
  // Checked against `named` instead of out.Prefabs: a required id whose template name is wrong
  // already has its own error, and would otherwise also be reported as having no row.
  for (const EPrefab missing : PrefabDatabase::MissingRequired(named)) {
    rows.Error(std::string("expected a row for ") + ToString(missing) + " (id " +
               std::to_string(static_cast<int>(missing)) + "), which the game instantiates, but there is none");
  }
}

}  // namespace

bool GameRootData::Load(const std::string& dataDir, GameRootData& out, DataReport& report,
                        const TemplateLibrary* templates) {
  // The report may already hold errors from other loading, so success means that this call added
  // none: with 2 before and 2 after it returns true, with 3 after it returns false. No loader's
  // failure stops the next one, so after false `out` may be partly filled.
  const std::size_t before = report.GetErrorCount();
  LoadDefaults(dataDir, out, report);
  LoadGameData(dataDir, out, report, templates);
  LoadRoot(dataDir, out, report);
  LoadTelemetry(dataDir, out, report);
  LoadPrefabs(dataDir, out, report, templates);
  UIData::Load(dataDir, out.UI, report);
  return report.GetErrorCount() == before;
}

}  // namespace kolva
