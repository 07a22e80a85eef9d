#pragma once

#include <vector>

#include "world/AObjectPoolControler.hpp"
#include "world/Obstacle.hpp"
#include "world/ObstacleData.hpp"

namespace kolva {

class GameData;

/// The obstacle layer of a world: one weighted pool per obstacle kind of
/// the level (entry i of `data` belongs to pool i), sorted into three
/// categories by the Sound of the kind's template. Spawns place each object
/// at the spawn line with its kind's height, speed and vertical bounds;
/// every object moves by its own factor; objects past the recycling line
/// credit their points (while the steed lives) and go back to their pool.
///
/// Rebuilt by its World at every activation (ClearObstacles, AddObstacle
/// per kind, Init). The objects of dropped pools are kept, inactive, and
/// reused when a later level names the same template again (by as many
/// kinds as name it: a level may have two kinds of raven): a pool that
/// needs an object, to warm up or because all of its own are in play,
/// takes a kept one of its template before it clones. So swapping worlds
/// makes no new objects once every kind has been met at its most.
class EnemyControler final : public AObjectPoolControler<Obstacle> {
 public:
  /// Keys (indices into `data` and objectPools) of one category, in the
  /// order their kinds were added.
  using Category = std::vector<int>;

  /// Zero-based index of the world: selects the obstacles' sprite.
  int Level = 0;
  float m_SpeedModMin = 1.0f;
  float m_SpeedModMax = 1.0f;
  /// The kinds of the current level, in the order they were added.
  std::vector<ObstacleData> data;
  Category m_Obstacles;
  Category m_Manticores;
  Category m_Ravens;

  /// Takes the range of the random speed factor from the record's
  /// EnemySpeedMod and gives every pool this layer's Parent; activates nothing.
  void Init(GameData& worldData) override;
  /// Empties `data`, the categories and the pools (their objects are kept
  /// aside for reuse; any still in play is deactivated first).
  void ClearObstacles();
  /// Adds a kind: its data, a pool holding one free object of its template
  /// (a kept one when there is one), and its key in the category of the
  /// template's Sound. An entry without a template is skipped (an error line).
  void AddObstacle(const ObstacleData& obstacleData);

  /// MoveEnemy on every object in play (each by its own factor; the layer's
  /// speedMultiplier is not applied), then CheckPositions.
  void MoveObjects(float speed) override;
  /// The same for the creatures only (Sound set): ground obstacles stay.
  void MoveObjectsAfterDeath(float speed);
  /// DisableObstacle and back to the pool for every object in play left of
  /// the recycling line, in one pass.
  void CheckPositions() override;
  /// Fills every pool to `count` with kept objects of its template first,
  /// then clones (the base) what is still missing.
  void Prewarm(std::size_t count) override;
  /// Makes sure the layer holds `count` objects for every kind of `kinds`
  /// (a template that two kinds name, twice as many), in its pools or kept
  /// aside: a later level of these kinds then takes them instead of
  /// cloning. The clones it makes are kept aside, inactive and awoken.
  void Reserve(const std::vector<ObstacleData>& kinds, std::size_t count);

  /// A kind chosen by weight among all kinds of the level (the weights are
  /// normalised by their sum), placed at the spawn line; none when its pool
  /// gave nothing or there is no kind (an error line).
  Handle<Obstacle> SpawnObject() override;
  /// The same over `list`, the layer's pools (entry i is kind data[i]).
  Handle<Obstacle> SpawnObjectFromPool(std::vector<PoolEntry>& list);
  /// A kind chosen by weight within one category; none when it is empty.
  /// Its speed factor is baseSpeed × a random factor in [0.9, 1.1] when the
  /// kind randomizes it (a fixed range, not m_SpeedModMin..m_SpeedModMax).
  Handle<Obstacle> SpawnObjectFromPool(const Category& list);
  Handle<Obstacle> SpawnObstacle() { return SpawnObjectFromPool(m_Obstacles); }
  Handle<Obstacle> SpawnManticore() { return SpawnObjectFromPool(m_Manticores); }
  Handle<Obstacle> SpawnRaven() { return SpawnObjectFromPool(m_Ravens); }

  /// The normalised walk of a spawn over `weights` with a draw `r` in
  /// [0, sum of the weights]: the first entry whose running remainder is
  /// within its weight; `fallback` when rounding leaves none.
  static int PickNormalised(const std::vector<float>& weights, float r, int fallback);

 private:
  /// Moves up to `count` kept objects of `pool`'s template into its free
  /// list; returns how many.
  std::size_t TakeKept(Pool& pool, std::size_t count);
  /// Height, activation, bounds and Init of an object of kind `d`.
  Handle<Obstacle> Place(const Handle<Obstacle>& handle, const ObstacleData& d, float speed);

  struct Kept {
    TemplateRef prefab;
    Handle<Obstacle> object;
  };
  std::vector<Kept> m_Kept;
  std::vector<float> m_Weights;  // scratch of the category walk, kept to avoid allocating
};

}  // namespace kolva
