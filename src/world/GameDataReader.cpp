/*
 * Fills a GameData record from the parsed document, reporting bad values and reading on. Read
 * handles the root fields, then passes each level to ReadLevel, which calls ReadDecors and
 * ReadObstacle for the arrays inside it. Root scalars are read over the defaults already in the
 * record, so an absent optional field leaves its default standing. Decorations and obstacle kinds
 * are built in a local first and join their list only if the report's error count did not rise
 * meanwhile.
 */
#include "world/GameDataReader.hpp"

#include <memory>
#include <string>

#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/Template.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "world/GameData.hpp"
#include "world/Obstacle.hpp"

namespace kolva {

namespace {

constexpr float LONGEST_DELAY = 3600.0f;

/// Problems reported so far through `node`'s report.
std::size_t Errors(const DataNode& node) {
  return node.GetReport() != nullptr ? node.GetReport()->GetErrorCount() : 0;
}

/// Whether the root of `tmpl` (or of the template it is a variant of) has a
/// component that is an Obstacle.
bool RootHasObstacle(const TemplateLibrary& library, const Template& tmpl, int depth = 0) {
  const ComponentRegistry& registry = library.GetRegistry();
  for (const Template::ComponentSpec& component : tmpl.GetRoot().components) {
    const ComponentRegistry::Entry* entry = registry.Find(component.type);
    // A detached instance is made just to ask its type, so classes derived from Obstacle, such as
    // Manticore, pass too. Types the registry does not know are passed over.
    if (entry != nullptr && entry->createDetached()->IsA(Obstacle::StaticTypeId())) {
      return true;
    }
  }
  const std::string& base = tmpl.GetRoot().templateName;
  const Template* baseTemplate = base.empty() ? nullptr : library.Find(base);
  // The depth limit ends the search when templates refer back to each other: calls run from depth
  // 0 to 32, so at most 33 templates are looked at.
  return baseTemplate != nullptr && depth < 32 && RootHasObstacle(library, *baseTemplate, depth + 1);
}

/// An optional pair of delay fields: both 0 or more, the maximum at least
/// the minimum and above 0 (both 0 would spawn at every step).
void ReadDelays(const DataNode& root, const char* minKey, const char* maxKey, float& min, float& max) {
  root.GetFloatInRange(minKey, 0.0f, LONGEST_DELAY, min, Presence::Optional);
  root.GetFloatInRange(maxKey, 0.0f, LONGEST_DELAY, max, Presence::Optional);
  // Compares the values after defaults, so one key alone can fail: with a default minimum of 1 and
  // a file giving only a maximum of 0.5, the maximum is reported and becomes 1, which keeps the
  // range ordered.
  if (max < min) {
    root.Child(maxKey).Error(std::string("expected a delay of at least ") + minKey + " (" + std::to_string(min) +
                             "), got " + std::to_string(max));
    max = min;
  } else if (max <= 0.0f) {
    root.Child(maxKey).Error(std::string("expected a delay above 0 (with ") + minKey +
                             " also 0 the layer would spawn at every step), got 0");
  }
}

/// An optional factor above 0 (and at most `max`).
void ReadFactor(const DataNode& root, const char* key, float max, float& out) {
  // Works on a copy that starts as the default, so out changes only once the value has passed the
  // range check.
  float value = out;
  if (!root.GetFloat(key, value, Presence::Optional)) {
    return;
  }
  if (value <= 0.0f || value > max) {
    root.Child(key).Error("expected a number above 0 and at most " + std::to_string(max) + ", got " +
                          std::to_string(value));
    return;
  }
  out = value;
}

void ReadDecors(const DataNode& level, LevelData& out, const GameDataReader::Sources& sources) {
  DataNode decors;
  if (!level.GetArray("Decors", decors, Presence::Optional)) {
    return;
  }
  for (std::size_t i = 0; i < decors.Size(); ++i) {
    const DataNode entry = decors.At(i);
    ProbabilityPair<std::string> decor;
    const std::size_t before = Errors(entry);
    entry.GetString("name", decor.name, Presence::Optional);
    entry.GetString("value", decor.value);
    entry.GetFloatInRange("probability", 0.0f, 1.0f, decor.probability, Presence::Optional);
    entry.ReportUnusedFields("a decoration (fields: name, value, probability)");
    if (Errors(entry) != before) {
      continue;
    }
    // Must stay ahead of the move below, which leaves decor.value unspecified.
    if (sources.assets != nullptr) {
      sources.assets->push_back(AssetRef::At(entry.Child("value"), AssetKind::Sprite, decor.value));
    }
    out.Decors->push_back(std::move(decor));
  }
}

// Fills out from one entry and returns whether that added no error. It reads on after a problem,
// so one pass can report several; on false, out may be half filled and the caller must drop it.
bool ReadObstacle(const DataNode& entry, ObstacleData& out, const GameDataReader::Sources& sources) {
  const std::size_t before = Errors(entry);
  entry.GetFloatInRange("probability", 0.0f, 1.0f, out.probability, Presence::Optional);
  // An entry without a template (absent, null or "") is named EMPTY PREFAB.
  const DataNode prefabNode = entry.Child("Prefab");
  std::string prefab;
  // IsString guards the read, so a value of another type is left to the ReadString branch below
  // rather than taken for an entry without a template.
  if (prefabNode.IsNull() || (prefabNode.IsString() && prefabNode.ReadString(prefab) && prefab.empty())) {
    out.name = ObstacleData::EMPTY_PREFAB;
    prefabNode.Error(std::string("expected the name of an obstacle template, but the entry has none (\"") +
                     ObstacleData::EMPTY_PREFAB + "\")");
  } else if (prefabNode.ReadString(prefab)) {
    out.name = prefab;
    if (sources.templates != nullptr) {
      const Template* tmpl = sources.templates->Find(prefab);
      if (tmpl == nullptr) {
        prefabNode.Error("expected the name of a template in " + sources.templates->GetFolder() + ", got \"" + prefab +
                         "\"");
      } else if (!RootHasObstacle(*sources.templates, *tmpl)) {
        prefabNode.Error("expected a template with an Obstacle (or Manticore, Raven) on its root, got \"" + prefab +
                         "\"");
      } else {
        out.Prefab = sources.templates->GetRef(prefab);
      }
    }
  }
  DataNode heights;
  if (entry.GetArray("yPos", heights, Presence::Optional)) {
    if (heights.Size() == 0) {
      heights.Error("expected at least one height, got an empty array");
    }
    // An empty array empties yPos here, but the error above makes the function return false, so
    // such a kind does not reach the level.
    out.yPos.assign(heights.Size(), 0.0f);
    for (std::size_t i = 0; i < heights.Size(); ++i) {
      heights.At(i).ReadFloat(out.yPos[i]);
    }
  }
  entry.GetBool("randomizeVelocity", out.randomizeVelocity, Presence::Optional);
  entry.GetFloat("ySpeed", out.ySpeed, Presence::Optional);
  ReadFactor(entry, "baseSpeed", 100.0f, out.baseSpeed);
  entry.ReportUnusedFields(
      "an obstacle kind (fields: probability, Prefab, yPos, randomizeVelocity, ySpeed, baseSpeed)");
  return Errors(entry) == before;
}

void ReadLevel(const DataNode& level, LevelData& out, const GameDataReader::Sources& sources) {
  level.GetBool("SunCycle", out.SunCycle, Presence::Optional);
  level.GetFloatInRange("LevelLength", 0.001f, 36000.0f, out.LevelLength);
  ReadDecors(level, out, sources);
  DataNode obstacles;
  if (level.GetArray("Obstacles", obstacles)) {
    if (obstacles.Size() == 0) {
      obstacles.Error("expected at least one obstacle kind, got an empty array");
    }
    // Weights need not add up to 1, but one accepted kind must be above 0 for a weighted pick to
    // have a candidate: 0 and 0.2 pass, 0 and 0 are reported.
    bool anyLikely = false;
    for (std::size_t i = 0; i < obstacles.Size(); ++i) {
      ObstacleData kind;
      if (ReadObstacle(obstacles.At(i), kind, sources)) {
        anyLikely = anyLikely || kind.probability > 0.0f;
        out.Obstacles->push_back(std::move(kind));
      }
    }
    // An empty list is not reported again: either the array was empty or its entries were refused,
    // and both have their own message.
    if (!out.Obstacles->empty() && !anyLikely) {
      obstacles.Error("expected an obstacle kind with a probability above 0, got only kinds of probability 0");
    }
  }
  level.ReportUnusedFields("a level record (fields: SunCycle, LevelLength, Decors, Obstacles)");
}

}  // namespace

void GameDataReader::Read(const DataNode& root, GameData& out, const Sources& sources) {
  ReadDelays(root, "m_MinimumPropDelay", "m_MaximumPropDelay", out.m_MinimumPropDelay, out.m_MaximumPropDelay);
  ReadDelays(root, "m_MinimumObstacleDelay", "m_MaximumObstacleDelay", out.m_MinimumObstacleDelay,
             out.m_MaximumObstacleDelay);
  ReadDelays(root, "m_MinimumAppleDelay", "m_MaximumAppleDelay", out.m_MinimumAppleDelay, out.m_MaximumAppleDelay);
  ReadDelays(root, "m_MinimumCarrotDelay", "m_MaximumCarrotDelay", out.m_MinimumCarrotDelay, out.m_MaximumCarrotDelay);
  ReadFactor(root, "m_MinimumEnemySpeedMod", 100.0f, out.m_MinimumEnemySpeedMod);
  ReadFactor(root, "m_MaximumEnemySpeedMod", 100.0f, out.m_MaximumEnemySpeedMod);
  // The two factors are read independently, so a file with a minimum of 2 and no maximum meets the
  // default of 1 here; the maximum is reported and raised to 2.
  if (out.m_MaximumEnemySpeedMod < out.m_MinimumEnemySpeedMod) {
    root.Child("m_MaximumEnemySpeedMod").Error("expected a factor of at least m_MinimumEnemySpeedMod");
    out.m_MaximumEnemySpeedMod = out.m_MinimumEnemySpeedMod;
  }
  ReadFactor(root, "m_SpawnRateChange", 100.0f, out.m_SpawnRateChange);
  ReadFactor(root, "m_WorldSpeedMultiplier", 100.0f, out.m_WorldSpeedMultiplier);
  root.GetFloatInRange("m_doubleSpawnChance", 0.0f, 1.0f, out.m_doubleSpawnChance, Presence::Optional);
  root.GetFloatInRange("m_doubleSpawnChancePerLevel", 0.0f, 1.0f, out.m_doubleSpawnChancePerLevel, Presence::Optional);
  ReadFactor(root, "m_WorldSpeed", 1000.0f, out.m_WorldSpeed);
  DataNode worlds;
  if (root.GetArray("Worlds", worlds)) {
    if (worlds.Size() == 0) {
      worlds.Error("expected at least one level record, got an empty array");
    }
    for (std::size_t i = 0; i < worlds.Size(); ++i) {
      LevelData level;
      ReadLevel(worlds.At(i), level, sources);
      // A record is appended even after reported problems, so entry i of the array stays level
      // i+1. LevelData declares a copying constructor and no moving one, so this copies the record
      // and shares its two arrays.
      out.Worlds.push_back(std::move(level));
    }
  }
  root.ReportUnusedFields("GameData");
}

}  // namespace kolva
