#include "world/WorldComponents.hpp"

#include <string>

#include "daynight/NightLook.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "world/Manticore.hpp"
#include "world/Pickup.hpp"
#include "world/Raven.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

void ReadSound(const DataNode& json, ESound& out) {
  std::string name;
  if (!json.GetString("Sound", name, Presence::Optional)) {
    return;
  }
  if (const auto sound = ParseESound(name)) {
    out = *sound;
  } else {
    json.Child("Sound").Error("expected the name of a sound id (such as \"Raven_Spawn\"), got \"" + name + "\"");
  }
}

void ReadMusic(const DataNode& json, EMusic& out) {
  std::string name;
  if (!json.GetString("soundtrack", name)) {
    return;
  }
  for (int id = 0;; ++id) {
    const auto music = EMusicFromInt(id);
    if (!music) {
      break;
    }
    if (ToString(*music) == name) {
      out = *music;
      return;
    }
  }
  json.Child("soundtrack").Error("expected the name of a music id (such as \"Quelstead\"), got \"" + name + "\"");
}

template <class T>
void ReadPools(ComponentData& data, const DataNode& layer, AObjectPoolControler<T>& out) {
  DataNode pools;
  if (!layer.GetArray("objectPools", pools, Presence::Optional)) {
    return;
  }
  // Sized before binding: the references are resolved into these handles
  // once the whole tree is built.
  out.objectPools.resize(pools.Size());
  for (std::size_t i = 0; i < pools.Size(); ++i) {
    const DataNode entry = pools.At(i);
    ProbabilityPair<ObjectPool<T>>& pool = out.objectPools[i];
    entry.GetString("name", pool.name, Presence::Optional);
    entry.GetFloatInRange("probability", 0.0f, 1.0f, pool.probability, Presence::Optional);
    DataNode objects;
    if (entry.GetArray("objects", objects, Presence::Optional)) {
      pool.value.objects.resize(objects.Size());
      for (std::size_t j = 0; j < objects.Size(); ++j) {
        data.ReadComponentRef(objects.At(j), pool.value.objects[j]);
      }
    }
    DataNode prefabs;
    if (entry.GetArray("prefabs", prefabs, Presence::Optional)) {
      for (std::size_t j = 0; j < prefabs.Size(); ++j) {
        TemplateRef prefab;
        if (data.ReadTemplateRef(prefabs.At(j), prefab)) {
          pool.value.prefabs.push_back(prefab);
        }
      }
    }
    entry.ReportUnusedFields("a pool (fields: name, probability, objects, prefabs)");
  }
}

/// The fields every layer has (LAYER_FIELDS names them for the unknown-field messages).
template <class T>
void ReadControler(ComponentData& data, const DataNode& layer, AObjectPoolControler<T>& out) {
  layer.GetString("GroupName", out.GroupName, Presence::Optional);
  data.ReadObjectRef(layer.Child("Parent"), out.Parent);
  layer.GetFloat("speedMultiplier", out.speedMultiplier, Presence::Optional);
  layer.GetFloat("xSpawnPosition", out.xSpawnPosition);
  layer.GetFloat("xLastPosition", out.xLastPosition);
  ReadPools(data, layer, out);
}

constexpr const char* LAYER_FIELDS = "GroupName, Parent, speedMultiplier, xSpawnPosition, xLastPosition, objectPools";

void ReadHeights(const DataNode& json, std::vector<float>& out) {
  DataNode heights;
  if (!json.GetArray("yPos", heights, Presence::Optional)) {
    return;
  }
  out.assign(heights.Size(), 0.0f);
  for (std::size_t i = 0; i < heights.Size(); ++i) {
    heights.At(i).ReadFloat(out[i]);
  }
}

void ReadWorld(World& world, ComponentData& data) {
  const DataNode& json = data.GetNode();
  json.GetIntInRange("level", 1, 100, world.level);
  ReadMusic(json, world.soundtrack);
  json.GetString("m_TelemetryKey", world.m_TelemetryKey, Presence::Optional);
  json.GetFloat("speed", world.speed, Presence::Optional);
  json.GetBool("IsMoving", world.IsMoving, Presence::Optional);
  data.GetComponentRef("skyBackground", world.skyBackground, Presence::Optional);
  data.GetComponentRef("groundBackground", world.groundBackground, Presence::Optional);

  DataNode layers;
  if (json.GetArray("backgroundLayers", layers, Presence::Optional)) {
    world.backgroundLayers.resize(layers.Size());
    for (std::size_t i = 0; i < layers.Size(); ++i) {
      const DataNode layer = layers.At(i);
      BackgroundControler& out = world.backgroundLayers[i];
      ReadControler(data, layer, out);
      layer.GetBool("m_alignToPrevious", out.m_alignToPrevious, Presence::Optional);
      layer.GetVec2("m_firstObjectPosition", out.m_firstObjectPosition, Presence::Optional);
      layer.ReportUnusedFields(std::string("a background layer (fields: ") + LAYER_FIELDS +
                               ", m_alignToPrevious, m_firstObjectPosition)");
    }
  }
  DataNode layer;
  if (json.GetObject("props", layer)) {
    ReadControler(data, layer, world.props);
    data.ReadTemplateRef(layer.Child("Prefab"), world.props.Prefab);
    layer.ReportUnusedFields(std::string("the props layer (fields: ") + LAYER_FIELDS + ", Prefab)");
  }
  if (json.GetObject("obstacles", layer)) {
    // Its pools come from the level's obstacle kinds, never from the template.
    ReadControler(data, layer, world.obstacles);
    layer.ReportUnusedFields(
        "the obstacle layer (fields: GroupName, Parent, speedMultiplier, xSpawnPosition, xLastPosition)");
    if (!world.obstacles.objectPools.empty()) {
      layer.Child("objectPools").Error("expected no pools: the level records' obstacle kinds make them");
    }
  }
  for (const char* key : {"pickups", "powerups"}) {
    if (json.GetObject(key, layer)) {
      PickupControler& out = std::string_view(key) == "pickups" ? world.pickups : world.powerups;
      ReadControler(data, layer, out);
      ReadHeights(layer, out.yPos);
      layer.ReportUnusedFields(std::string("a pickup layer (fields: ") + LAYER_FIELDS + ", yPos)");
    }
  }
}

void ReadObstacle(Obstacle& obstacle, ComponentData& data) {
  const DataNode& json = data.GetNode();
  ReadSound(json, obstacle.Sound);
  json.GetInt("points", obstacle.points, Presence::Optional);
  json.GetFloat("SpeedMultiplier", obstacle.SpeedMultiplier, Presence::Optional);
  DataNode sprites;
  if (json.GetArray("sprites", sprites, Presence::Optional)) {
    obstacle.sprites.assign(sprites.Size(), std::string());
    for (std::size_t i = 0; i < sprites.Size(); ++i) {
      data.ReadAssetName(sprites.At(i), AssetKind::Sprite, obstacle.sprites[i]);
    }
  }
  data.GetComponentRef("m_spriteRenderer", obstacle.m_spriteRenderer,
                       obstacle.sprites.empty() ? Presence::Optional : Presence::Required);
}

void ReadPickup(Pickup& pickup, ComponentData& data) {
  ReadSound(data.GetNode(), pickup.Sound);
  data.GetNode().GetInt("points", pickup.points, Presence::Optional);
}

}  // namespace

void RegisterWorldComponents(ComponentRegistry& registry) {
  NightLook::Register(registry);  // each world's night, part of its template
  registry.Register<World>("World", ReadWorld);
  registry.Register<Obstacle>("Obstacle", ReadObstacle);
  registry.Register<Manticore>("Manticore", [](Manticore& c, ComponentData& data) { ReadObstacle(c, data); });
  registry.Register<Raven>("Raven", [](Raven& c, ComponentData& data) { ReadObstacle(c, data); });
  registry.Register<Pickup>("Pickup", ReadPickup);
}

}  // namespace kolva
