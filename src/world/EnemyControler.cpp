/*
 * Keeps the obstacles of one level in weighted pools and carries spare objects over to the next.
 * Entry i of data, pool i and category key i mean the same kind; AddObstacle extends all three and
 * ClearObstacles empties them together. Between levels m_Kept is the store: ClearObstacles and
 * Reserve fill it, while AddObstacle, Prewarm and the spawns draw from it through TakeKept. A
 * spawn picks a kind by weight, gets an object from its pool and hands it to Place; the move
 * methods then shift it until CheckPositions returns it.
 */
#include "world/EnemyControler.hpp"

#include <algorithm>

#include "platform/io/Log.hpp"
#include "world/GameData.hpp"
#include "world/RandomArrayExtension.hpp"

namespace kolva {

// The range is copied, so a later change of the record's EnemySpeedMod reaches the spawns only
// after another Init.
void EnemyControler::Init(GameData& worldData) {
  m_SpeedModMin = worldData.EnemySpeedMod.min;
  m_SpeedModMax = worldData.EnemySpeedMod.max;
  for (PoolEntry& entry : objectPools) {
    entry.value.SetParent(Parent.Get());
  }
}

void EnemyControler::ClearObstacles() {
  for (PoolEntry& entry : objectPools) {
    Pool& pool = entry.value;
    // Held as a copy, because objectPools.clear() below destroys the pool it comes from. The first
    // template stands for the whole pool, since AddObstacle gives each pool just one.
    const TemplateRef prefab = pool.prefabs.empty() ? TemplateRef() : pool.prefabs.front();
    for (const Handle<Obstacle>& handle : pool.usedObjects) {
      if (Obstacle* obstacle = handle.Get()) {
        obstacle->GetGameObject().SetActive(false);
      }
    }
    // Has to run before the walk over pool.objects: that walk sees the free list alone, so an
    // object still in play would otherwise miss m_Kept and be lost for reuse.
    pool.ReturnAll();
    for (const Handle<Obstacle>& handle : pool.objects) {
      if (handle) {
        m_Kept.push_back({prefab, handle});
      }
    }
  }
  data.clear();
  m_Obstacles.clear();
  m_Manticores.clear();
  m_Ravens.clear();
  objectPools.clear();
}

void EnemyControler::AddObstacle(const ObstacleData& obstacleData) {
  // Leaving before anything is appended keeps data and objectPools equally long, so the keys of
  // later kinds still fit both.
  if (!obstacleData.Prefab) {
    Log::Error("[WORLD] Obstacle kind '{0}' has no template; it is left out", obstacleData.name);
    return;
  }
  // One kept object of the template when there is one, else a clone. Only
  // one: a level may name a template twice (two kinds of raven at two
  // heights), and the second kind must find kept objects too, or every
  // activation would clone its pool afresh.
  const auto sameTemplate = [&obstacleData](const Kept& kept) { return kept.prefab == obstacleData.Prefab; };
  if (std::any_of(m_Kept.begin(), m_Kept.end(), sameTemplate)) {
    // Makes the pool without a clone. It must exist first, because TakeKept matches kept objects
    // against the pool's own template.
    AddNewPool(obstacleData.Prefab, obstacleData.probability, false, false);
    TakeKept(objectPools.back().value, 1);
  } else {
    AddNewPool(obstacleData.Prefab, obstacleData.probability, true, false);
  }
  data.push_back(obstacleData);
  const int key = static_cast<int>(data.size()) - 1;
  const Pool& pool = objectPools.back().value;
  // The category comes from a real object of the pool, not from the level's data. With no object
  // to look at, the kind counts as a ground obstacle.
  const Obstacle* sample = pool.objects.empty() ? nullptr : pool.objects.front().Get();
  const ESound sound = sample != nullptr ? sample->Sound : ESound::EMPTYORINVALID;
  if (sound == ESound::Raven_Spawn) {
    m_Ravens.push_back(key);
  } else if (sound == ESound::Manticore_Spawn) {
    m_Manticores.push_back(key);
  } else {
    m_Obstacles.push_back(key);
  }
}

std::size_t EnemyControler::TakeKept(Pool& pool, std::size_t count) {
  if (count == 0 || pool.prefabs.empty() || m_Kept.empty()) {
    return 0;
  }
  const TemplateRef& prefab = pool.prefabs.front();
  std::size_t taken = 0;
  // In place: a kept object of the template joins the free list, the rest
  // close up behind (erase_if would not stop at `count`).
  auto out = m_Kept.begin();
  // With templates A, B, A, C kept and one A wanted, the first A moves to the pool and B, A, C
  // remain in that order.
  for (auto it = m_Kept.begin(); it != m_Kept.end(); ++it) {
    if (taken < count && it->prefab == prefab) {
      pool.objects.push_back(it->object);
      ++taken;
    } else {
      *out++ = std::move(*it);
    }
  }
  m_Kept.erase(out, m_Kept.end());
  return taken;
}

void EnemyControler::Prewarm(std::size_t count) {
  for (PoolEntry& entry : objectPools) {
    Pool& pool = entry.value;
    // For a count of 4, a pool holding 1 object with 2 kept ones of its template takes both, and
    // the base clones the last. Pools sharing a template are served in list order, so the earlier
    // one may use up the kept objects.
    if (pool.Count() < count) {
      TakeKept(pool, count - pool.Count());
    }
  }
  AObjectPoolControler::Prewarm(count);  // clones what is still missing
}

void EnemyControler::Reserve(const std::vector<ObstacleData>& kinds, std::size_t count) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const TemplateRef& prefab = kinds[i].Prefab;
    const auto samePrefab = [&prefab](const ObstacleData& kind) { return kind.Prefab == prefab; };
    if (!prefab || std::any_of(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(i), samePrefab)) {
      continue;  // no template, or counted at its first kind
    }
    // Two kinds naming one template with a count of 3 need 6 objects; if the pools hold 1 and
    // m_Kept holds 2, 3 are cloned below.
    const std::size_t needed = count * static_cast<std::size_t>(std::count_if(kinds.begin(), kinds.end(), samePrefab));
    std::size_t held = 0;
    for (const PoolEntry& entry : objectPools) {
      if (!entry.value.prefabs.empty() && entry.value.prefabs.front() == prefab) {
        held += entry.value.Count();
      }
    }
    held += static_cast<std::size_t>(
        std::count_if(m_Kept.begin(), m_Kept.end(), [&prefab](const Kept& kept) { return kept.prefab == prefab; }));
    if (held >= needed) {
      continue;
    }
    // A temporary pool used just to clone under Parent. It never joins objectPools, so the index
    // match with data is undisturbed.
    Pool spare;
    spare.SetParent(Parent.Get());
    spare.prefabs.push_back(prefab);
    for (const Handle<Obstacle>& clone : spare.Prewarm(needed - held)) {
      Wake(*clone.Get());
      m_Kept.push_back({prefab, clone});
    }
  }
}

void EnemyControler::MoveObjects(float speed) {
  ForEachUsed([speed](Obstacle& obstacle) { obstacle.MoveEnemy(speed); });
  CheckPositions();
}

// Ground obstacles are recognised by their unset Sound, the same test that sorts kinds in
// AddObstacle.
void EnemyControler::MoveObjectsAfterDeath(float speed) {
  ForEachUsed([speed](Obstacle& obstacle) {
    if (obstacle.Sound != ESound::EMPTYORINVALID) {
      obstacle.MoveEnemy(speed);
    }
  });
  CheckPositions();
}

void EnemyControler::CheckPositions() {
  for (PoolEntry& entry : objectPools) {
    ReturnWhere(
        entry.value, [this](Obstacle& obstacle) { return obstacle.GetTransform().GetPosition().x < xLastPosition; },
        [](Obstacle& obstacle) { obstacle.DisableObstacle(); });
  }
}

Handle<Obstacle> EnemyControler::SpawnObject() {
  return SpawnObjectFromPool(objectPools);
}

// With weights 1, 2, 1 and r = 2.5, the first entry leaves 1.5, which is within 2, so the result
// is 1. A draw equal to a weight still picks that entry.
int EnemyControler::PickNormalised(const std::vector<float>& weights, float r, int fallback) {
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (r <= weights[i]) {
      return static_cast<int>(i);
    }
    r -= weights[i];
  }
  return fallback;
}

Handle<Obstacle> EnemyControler::SpawnObjectFromPool(std::vector<PoolEntry>& list) {
  if (list.empty()) {
    Log::Error("[WORLD] The obstacle layer has no obstacle kind to spawn");
    return {};
  }
  m_Weights.clear();
  float total = 0.0f;
  for (const PoolEntry& entry : list) {
    m_Weights.push_back(entry.probability);
    total += entry.probability;
  }
  const int i = PickNormalised(m_Weights, GetRandom().Range(0.0f, total), 0);
  // Pool and data are read with the same index, so a list longer than data must not get past this
  // point.
  if (static_cast<std::size_t>(i) >= data.size()) {
    return {};
  }
  Pool& pool = list[static_cast<std::size_t>(i)].value;
  if (pool.IsAllUsed()) {
    TakeKept(pool, 1);  // before the pool clones one
  }
  Handle<Obstacle> handle = pool.GetRandomObject(GetRandom());
  if (!handle) {
    return {};
  }
  const ObstacleData& d = data[static_cast<std::size_t>(i)];
  // A baseSpeed of 2 with a range of 0.8 to 1.2 gives a speed between 1.6 and 2.4.
  const float speed = d.randomizeVelocity ? d.baseSpeed * GetRandom().Range(m_SpeedModMin, m_SpeedModMax) : d.baseSpeed;
  return Place(handle, d, speed);
}

Handle<Obstacle> EnemyControler::SpawnObjectFromPool(const Category& list) {
  m_Weights.clear();
  float total = 0.0f;
  for (const int key : list) {
    const float weight = objectPools[static_cast<std::size_t>(key)].probability;
    m_Weights.push_back(weight);
    total += weight;
  }
  // The fallback of -1 makes an empty category yield no object, where the walk over all kinds
  // falls back to the first.
  const int chosen = PickNormalised(m_Weights, GetRandom().Range(0.0f, total), -1);
  if (chosen < 0) {
    return {};
  }
  // The walk returns a position within the category, which has to be turned into a key: with list
  // {1, 4}, position 1 means pool 4 and data[4].
  const auto key = static_cast<std::size_t>(list[static_cast<std::size_t>(chosen)]);
  Pool& pool = objectPools[key].value;
  if (pool.IsAllUsed()) {
    TakeKept(pool, 1);  // before the pool clones one
  }
  Handle<Obstacle> handle = pool.GetRandomObject(GetRandom());
  if (!handle) {
    return {};
  }
  const ObstacleData& d = data[key];
  const float speed = d.randomizeVelocity ? d.baseSpeed * GetRandom().Range(0.9f, 1.1f) : d.baseSpeed;
  return Place(handle, d, speed);
}

Handle<Obstacle> EnemyControler::Place(const Handle<Obstacle>& handle, const ObstacleData& d, float speed) {
  Obstacle* obstacle = handle.Get();
  const std::vector<float>& heights = d.yPos;
  float y = 0.0f;
  // Exactly two heights are the ends of a range, one is fixed, and three or more are alternatives
  // of which one is drawn.
  if (heights.size() == 2) {
    y = GetRandom().Range(heights[0], heights[1]);
  } else if (heights.size() == 1) {
    y = heights[0];
  } else {
    // Empty (refused when the data is read) gives 0.
    y = RandomArrayExtension::GetRandomElement(heights, GetRandom());
  }
  obstacle->GetGameObject().SetActive(true);
  // Heights {1, 3} may give y = 2.2 with bounds 1 to 3. In the other cases both bounds equal y,
  // leaving no vertical range.
  const float yMin = heights.size() == 2 ? heights[0] : y;
  const float yMax = heights.size() == 2 ? heights[1] : y;
  obstacle->Init(xSpawnPosition, y, speed, d.ySpeed, yMin, yMax, Level);
  return handle;
}

}  // namespace kolva
