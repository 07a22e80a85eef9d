// The five shipped worlds, as their templates and the level records make them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "WorldTest.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Sprite.hpp"
#include "services/Telemetry.hpp"

namespace kolva::testing {
namespace {

// Overrides the switch that WorldTest::SetUp asks, so the shipped templates and level records are
// loaded in place of the fixture's own.
class ShippedWorldsTest : public WorldTest {
 protected:
  bool UsesShippedWorlds() const override { return true; }
  // Gives "none" for an empty handle as well as for a renderer without a sprite, so either one
  // fails the name checks with a readable message.
  static std::string SpriteOf(const Handle<SpriteRenderer>& r) {
    return r && r->GetSprite() ? r->GetSprite()->GetName() : "none";
  }
};

TEST_F(ShippedWorldsTest, EachWorldIsAPlaceOfItsOwnWithGroundUnderTheSteed) {
  std::set<EMusic> soundtracks;
  for (int w = 1; w <= 5; ++w) {
    SCOPED_TRACE("world " + std::to_string(w));
    const std::string folder = "world" + std::to_string(w) + "/";
    World& world = ShowShippedWorld(w, w);
    EXPECT_EQ(world.level, w);
    soundtracks.insert(world.soundtrack);
    EXPECT_EQ(SpriteOf(world.skyBackground), folder + "sky");
    EXPECT_EQ(SpriteOf(world.groundBackground), folder + "ground");
    // Parallax strips at different depths, each of its world's pictures.
    std::set<float> depths;
    for (const BackgroundControler& layer : world.backgroundLayers) {
      EXPECT_TRUE(layer.m_alignToPrevious);
      depths.insert(layer.speedMultiplier);
      for (const Handle<SpriteRenderer>& tile : layer.UsedObjects()) {
        // rfind with position 0 can match only at the start of the name, so a result of 0 means
        // "begins with the folder".
        EXPECT_EQ(SpriteOf(tile).rfind(folder, 0), 0u) << SpriteOf(tile);
      }
    }
    // The set drops equal values, so this asks for three different speeds and not merely three
    // layers.
    EXPECT_GE(depths.size(), 3u);
    // Three decorations of its own.
    ASSERT_GE(world.props.objectPools.size(), 3u);
    for (const auto& pool : world.props.objectPools) {
      EXPECT_EQ(SpriteOf(pool.value.objects.front()).rfind(folder + "prop_", 0), 0u);
    }
    // The ground's collider, its top on the walking line under the whole view.
    GameObject* ground = world.GetGameObject().FindChild("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->CompareTag("Ground"));
    const auto* box = ground->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    // The box offset is relative to the Ground object; TransformPoint turns it into a world
    // position, from which half the size leads to each edge.
    const Vec2 centre = ground->GetTransform().TransformPoint(box->GetOffset());
    EXPECT_FLOAT_EQ(centre.y + box->GetSize().y * 0.5f, -3.0f);
    // The ground must reach from -11 to 11, slightly beyond a view 21.7 wide, whose edges are at
    // -10.85 and 10.85.
    EXPECT_LE(centre.x - box->GetSize().x * 0.5f, -11.0f);
    EXPECT_GE(centre.x + box->GetSize().x * 0.5f, 11.0f);
    // The analytics key is the one the telemetry table gives the world.
    EXPECT_EQ(world.TelemetryKey(), Game::Telemetry().TelemetryKeyOf(WORLD_PREFABS[static_cast<std::size_t>(w - 1)]));
    // Fences and the pit show this world's picture.
    for (int i = 0; i < 20; ++i) {
      // The kind is picked by probability, so a single spawn would show only one of them; twenty
      // give the others a chance.
      const Handle<Obstacle> obstacle = world.obstacles.SpawnObstacle();
      ASSERT_TRUE(obstacle);
      EXPECT_EQ(SpriteOf(obstacle->m_spriteRenderer).rfind(folder, 0), 0u) << SpriteOf(obstacle->m_spriteRenderer);
    }
    // Switched off before the next one is shown, so that one world at a time is active.
    world.GetGameObject().SetActive(false);
  }
  EXPECT_EQ(soundtracks.size(), 5u);
}

// No decoration stands over a pit: in a minute of each world's level with
// its spawns running, every step, no prop in play reaches within the pit's
// clearance, and the props go on spawning around the pits.
TEST_F(ShippedWorldsTest, NoDecorationStandsOverAPit) {
  for (int w = 1; w <= 5; ++w) {
    World& world = ShowShippedWorld(w, w, 2);
    world.IsMoving = true;
    world.StartSpawning();
    int pitSteps = 0;
    int propSteps = 0;
    // 3600 steps at 60 a second make the minute.
    for (int step = 0; step < 60 * 60; ++step) {
      RunSteps(1);
      world.obstacles.VisitInPlay([&](const Obstacle& obstacle) {
        // This return leaves only the lambda: the visit goes on with the next obstacle.
        if (obstacle.GetGameObject().GetName() != World::PIT_NAME) {
          return;
        }
        // Counts once for each pit in each step. Were it still 0 at the end, the distance check
        // below would never have run.
        ++pitSteps;
        const float pitX = obstacle.GetTransform().GetPosition().x;
        world.props.VisitInPlay([&](const SpriteRenderer& prop) {
          const Bounds b = prop.GetBounds();
          // Measured from the pit's middle to the prop's near edge: a prop 2 wide must have its
          // centre at least 1 + PIT_CLEARANCE away.
          ASSERT_GE(std::fabs(b.center.x - pitX), b.size.x * 0.5f + World::PIT_CLEARANCE)
              << "world " << w << " step " << step;
        });
      });
      world.props.VisitInPlay([&](const SpriteRenderer&) { ++propSteps; });
    }
    EXPECT_GT(pitSteps, 0) << "world " << w << ": a pit came";
    // 1800 over 3600 steps, or one prop in play for half the time on average. This rules out
    // keeping pits clear by spawning hardly any props.
    EXPECT_GT(propSteps, 60 * 30) << "world " << w << ": decorations still stand";
    world.StopSpawning();
  }
}

TEST_F(ShippedWorldsTest, StripsCoverTheViewWithoutAGapForAMinuteAtTheFastestSpeed) {
  const float halfView = 21.7f * 0.5f;
  for (int w = 1; w <= 5; ++w) {
    World& world = ShowShippedWorld(w, w, 3);
    world.IsMoving = true;
    world.PowerupSpeedBoost = 1.35f;
    std::vector<int> wraps(world.backgroundLayers.size(), 0);
    std::vector<float> firstX(world.backgroundLayers.size(), 0.0f);
    for (int step = 0; step < 60 * 60; ++step) {
      RunSteps(1);
      for (std::size_t l = 0; l < world.backgroundLayers.size(); ++l) {
        const BackgroundControler& layer = world.backgroundLayers[l];
        const float x = layer.UsedObjects().front()->GetTransform().GetPosition().x;
        // Scrolling lowers x, so from the second step on a higher x than in the step before means
        // that the strip has wrapped.
        wraps[l] += x > firstX[l] ? 1 : 0;
        firstX[l] = x;
        std::vector<std::pair<float, float>> spans;
        for (const Handle<SpriteRenderer>& tile : layer.UsedObjects()) {
          const Bounds b = tile->GetBounds();
          spans.emplace_back(b.GetMin().x, b.GetMax().x);
        }
        // The order in the list need not be the order on screen once a tile has wrapped. Sorted by
        // left edge, each tile has to be compared only with the one before it.
        std::sort(spans.begin(), spans.end());
        ASSERT_LE(spans.front().first, -halfView) << "world " << w << " " << layer.GroupName << " step " << step;
        ASSERT_GE(spans.back().second, halfView) << "world " << w << " " << layer.GroupName << " step " << step;
        for (std::size_t i = 1; i < spans.size(); ++i) {
          // A tile may start before the last one ends but not after it: spans of -12 to -4 and
          // -4.05 to 3.95 pass, while a start at -3.9 would leave a gap.
          ASSERT_LE(spans[i].first, spans[i - 1].second) << "world " << w << " " << layer.GroupName << " step " << step;
        }
      }
    }
    for (std::size_t l = 0; l < wraps.size(); ++l) {
      // Without a wrap the checks above would have seen only the first layout sliding along.
      EXPECT_GE(wraps[l], 1) << "world " << w << " layer " << l;
    }
    world.GetGameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace kolva::testing
