// Every spawn the shipped data can produce at loop 1 and loop 2 speed, with
// and without the carrot's boost, is cleared by some sequence of presses: a
// jump, a double jump (from zero vertical velocity), the glitch (back on the
// walking line with zero velocity). The glitch's invincibility is not
// counted on: its cooldown may be running.
//
// The obstacles are the shipped templates moved by their own components
// (Obstacle, Manticore, Raven) as the obstacle layer moves them; their
// colliders are the templates' own. The steed jumps by the rules the game's
// steed jumps by (JumpRules, read from the shipped steed's template as the
// autoplay bot's planner reads them), stepped as Box2D steps a body (checked
// against the physics world below), its danger box against the obstacles'
// colliders once per fixed step. A search over every press pattern, step by
// step, says whether any pattern lives through the whole spawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "WorldTest.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/math/MathF.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "player/JumpRules.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"
#include "world/Raven.hpp"

namespace kolva::testing {
namespace {

// --- The steed ----------------------------------------------------------------

/// The double jump and the glitch are tried every other step only (the first
/// jump every step): the search is stricter than the game, and a pattern it
/// finds is one a player can press. It halves the states it carries.
constexpr int AIR_PRESS_EVERY = 2;
/// Box2D's polygons carry a skin of 0.01 each: two boxes touch 0.02 apart.
constexpr float SKIN = 0.02f;
constexpr float DT = Engine::FIXED_STEP;

/// The shipped steed, as the game makes it, for what it jumps by: its rules
/// (Player::GetJumpRules, in a physics world of the shipped gravity) and its
/// body's gravity scale.
struct ShippedSteed {
  JumpRules rules;
  float gravityScale = 0.0f;
};

/// Makes the steed from its template under an object that stays inactive
/// (nothing of it runs), reads it and destroys it.
ShippedSteed ReadShippedSteed(Scene& scene, PhysicsWorld& physics) {
  DataReport report;
  physics.SetGravity(PhysicsSettings::Load(KOLVA_TEST_DATA_DIR "/physics.json", report).GetGravity());
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterPlayerComponents(registry);
  TemplateLibrary library{registry};
  std::ifstream in(KOLVA_TEST_DATA_DIR "/templates/PlayerObject.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(library.AddFromText("PlayerObject", text, "PlayerObject.json", report) && library.CheckAll(report))
      << report.ToString();
  GameObject& holder = scene.CreateObject("SteedHolder");
  holder.SetActive(false);
  ShippedSteed out;
  const GameObject* object = library.Instantiate("PlayerObject", scene, &holder);
  const Player* steed = object != nullptr ? object->GetComponent<Player>() : nullptr;
  const Rigidbody2D* body = object != nullptr ? object->GetComponent<Rigidbody2D>() : nullptr;
  EXPECT_TRUE(steed != nullptr && body != nullptr)
      << "the shipped steed has no Player or no body; " << report.ToString();
  if (steed != nullptr && body != nullptr) {
    out.rules = steed->GetJumpRules();
    out.gravityScale = body->GetGravityScale();
  }
  scene.Destroy(holder);
  return out;
}

struct Box {
  float x0, x1, y0, y1;
};

struct Steed {
  float y = 0.0f;
  float v = 0.0f;
  int jumps = 0;  // maxJumps + 1 after a glitch, until the landing
  bool operator==(const Steed& o) const { return y == o.y && v == o.v && jumps == o.jumps; }
};

bool operator<(const Steed& a, const Steed& b) {
  return a.jumps != b.jumps ? a.jumps < b.jumps : a.y != b.y ? a.y < b.y : a.v < b.v;
}

/// On the walking line at rest, no jump used.
Steed Standing(const JumpRules& rules) {
  return Steed{rules.ground, 0.0f, 0};
}

/// One fixed step of the body as Box2D integrates it (velocity first), with
/// the landing on the walking line.
Steed Fall(Steed s, const JumpRules& rules) {
  if (rules.Fall(s.y, s.v)) {
    s = Standing(rules);
  }
  return s;
}

/// Whether the danger box touches a box. It is taken down to the hooves
/// (the steed's own starts hitBottom above them): stricter than the game.
bool Hits(const Steed& s, const std::vector<Box>& boxes, const JumpRules& rules) {
  const float x0 = rules.steedX - rules.hitHalfWidth;
  const float x1 = rules.steedX + rules.hitHalfWidth;
  const float y1 = s.y + rules.hitTop;
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
    return x0 < b.x1 + SKIN && b.x0 < x1 + SKIN && s.y < b.y1 + SKIN && b.y0 < y1 + SKIN;
  });
}

/// One step (number `step`) of the search: every state falls; those that
/// touch a box are dropped; each survivor may also press (a jump from zero
/// velocity, or the glitch after the last jump, served in the step's update).
void Advance(const std::vector<Steed>& states, const std::vector<Box>& boxes, const JumpRules& rules, std::size_t step,
             std::vector<Steed>& next) {
  next.clear();
  const bool airPress = step % AIR_PRESS_EVERY == 0;
  for (const Steed& before : states) {
    const Steed s = Fall(before, rules);
    if (Hits(s, boxes, rules)) {
      continue;
    }
    next.push_back(s);
    if (s.jumps == 0 || (s.jumps < rules.maxJumps && airPress)) {
      next.push_back(Steed{s.y, rules.jumpVelocity, s.jumps + 1});
    } else if (s.jumps == rules.maxJumps && airPress) {
      next.push_back(Steed{rules.ground, 0.0f, rules.maxJumps + 1});
    }
  }
  std::sort(next.begin(), next.end());
  next.erase(std::unique(next.begin(), next.end()), next.end());
}

/// Every state the steed can be in once it has had the time of its longest
/// flight with nothing in its way: where a search may start ahead of the
/// first obstacle. (A flight lasts at most a double jump from the top of the
/// first; longer, the set stays the same.)
std::vector<Steed> FreeStates(const JumpRules& rules) {
  std::vector<Steed> states{Standing(rules)};
  std::vector<Steed> next;
  const std::vector<Box> none;
  for (std::size_t size = 0; size != states.size();) {
    size = states.size();
    for (std::size_t i = 0; i < 60; ++i) {
      Advance(states, none, rules, i, next);
      std::swap(states, next);
    }
  }
  return states;
}

/// Whether some press pattern lives through `frames` (the obstacles' boxes
/// each step, as the physics step sees them), starting from `free` at the
/// first step where a box can touch the steed.
bool Clearable(const std::vector<std::vector<Box>>& frames, const std::vector<Steed>& free, const JumpRules& rules) {
  const float reach = rules.steedX + rules.hitHalfWidth + SKIN;
  std::size_t k = 0;
  while (k < frames.size() &&
         std::none_of(frames[k].begin(), frames[k].end(), [reach](const Box& b) { return b.x0 < reach; })) {
    ++k;
  }
  std::vector<Steed> states = free;
  std::vector<Steed> next;
  for (; k < frames.size(); ++k) {
    Advance(states, frames[k], rules, k, next);
    std::swap(states, next);
    if (states.empty()) {
      return false;
    }
  }
  return true;
}

// --- The spawns ---------------------------------------------------------------

/// One obstacle of a spawn: its kind, the step it appears at, its placing.
struct Spawn {
  std::size_t kind;
  int step;
  float y;
  float speed;
  float phase;  // the raven's offset
};

struct Setting {
  std::string name;
  float speed;       // world units per second, the boost included
  float minimumGap;  // seconds between two spawn cycles at the least
  float speedModMin;
  float speedModMax;
  std::shared_ptr<LevelData::ObstacleList> kinds;
};

int Steps(float seconds) {
  return static_cast<int>(std::lround(seconds / DT));
}

class FairnessTest : public WorldTest {
 protected:
  bool UsesShippedWorlds() const override { return true; }

  void SetUp() override {
    WorldTest::SetUp();
    m_Steed = ReadShippedSteed(GetScene(), *GetEngine().FindSystem<PhysicsWorld>());
    m_FreeStates = FreeStates(m_Steed.rules);
    World& world = ShowShippedWorld(1, 1);
    m_SpawnX = world.obstacles.xSpawnPosition;
    world.GetGameObject().SetActive(false);
  }

  /// A live object of `kind` for spawn slot `slot` (made once).
  Obstacle& ObjectOf(const ObstacleData& kind, std::size_t slot) {
    const std::string key = kind.Prefab.GetName() + "#" + std::to_string(slot);
    auto found = m_Objects.find(key);
    if (found == m_Objects.end()) {
      GameObject* object = kind.Prefab.Instantiate(GetScene(), nullptr);
      object->SetActive(true);
      found = m_Objects.emplace(key, Handle<Obstacle>(object->GetComponent<Obstacle>())).first;
    }
    return *found->second.Get();
  }

  static Box ColliderOf(const Obstacle& o) {
    const auto* box = o.GetGameObject().GetComponent<BoxCollider2D>();
    const Vec2 centre = o.GetTransform().TransformPoint(box->GetOffset());
    const Vec2 half = box->GetSize().Scaled(o.GetTransform().GetLossyScale()) * 0.5f;
    return {centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y};
  }

  /// The obstacles' boxes at every step until the last has passed the steed.
  std::vector<std::vector<Box>> Frames(const Setting& setting, const std::vector<Spawn>& spawns) {
    const float steedBack = m_Steed.rules.steedX - m_Steed.rules.hitHalfWidth;
    std::vector<Obstacle*> live(spawns.size(), nullptr);
    std::vector<std::vector<Box>> frames;
    const float step = -setting.speed * DT;
    for (int k = 0;; ++k) {
      // The physics step sees the obstacles where the last update left them.
      std::vector<Box> boxes;
      bool ahead = false;
      for (Obstacle* o : live) {
        if (o != nullptr) {
          boxes.push_back(ColliderOf(*o));
          ahead = ahead || boxes.back().x1 + SKIN > steedBack;
        }
      }
      const bool allSpawned = std::all_of(live.begin(), live.end(), [](Obstacle* o) { return o != nullptr; });
      if (k > 0 && allSpawned && !ahead) {
        return frames;
      }
      frames.push_back(std::move(boxes));
      // The world's update moves them (the raven by the game clock); the
      // spawn routine places new ones after it.
      GetClock().Advance(DT);
      for (Obstacle* o : live) {
        if (o != nullptr) {
          o->MoveEnemy(step);
        }
      }
      for (std::size_t i = 0; i < spawns.size(); ++i) {
        if (spawns[i].step != k) {
          continue;
        }
        const Spawn& s = spawns[i];
        const ObstacleData& kind = (*setting.kinds)[s.kind];
        Obstacle& o = ObjectOf(kind, i);
        const bool range = kind.yPos.size() == 2;
        o.Init(m_SpawnX, s.y, s.speed, kind.ySpeed, range ? kind.yPos[0] : s.y, range ? kind.yPos[1] : s.y, 0);
        if (auto* raven = dynamic_cast<Raven*>(&o)) {
          raven->offset = s.phase;  // the phases are searched, not drawn
          raven->MoveEnemy(0.0f);
        }
        live[i] = &o;
      }
    }
  }

  /// The placings of one kind worth trying: its lowest, middle and highest
  /// heights, its slowest and fastest speed, ravens at several phases.
  std::vector<Spawn> Variants(const Setting& setting, std::size_t kind, int step, bool few) const {
    const ObstacleData& d = (*setting.kinds)[kind];
    const bool raven = d.Prefab.GetName() == "Raven";
    std::vector<float> heights = d.yPos;
    if (raven) {
      // Its height follows the phase alone; the side of the middle it is
      // spawned on only reverses the phase, which the phases below cover.
      heights = {d.yPos.front()};
    } else if (d.yPos.size() == 2) {
      heights = few ? std::vector<float>{d.yPos[0], d.yPos[1]}
                    : std::vector<float>{d.yPos[0], (d.yPos[0] + d.yPos[1]) * 0.5f, d.yPos[1]};
    }
    std::vector<float> speeds{d.baseSpeed};
    if (d.randomizeVelocity) {
      speeds = {d.baseSpeed * setting.speedModMin, d.baseSpeed * setting.speedModMax};
    }
    std::vector<float> phases{0.0f};
    if (raven) {
      phases.clear();
      const int count = few ? 4 : 8;
      for (int i = 0; i < count; ++i) {
        phases.push_back(2.0f * MathF::PI * static_cast<float>(i) / static_cast<float>(count));
      }
    }
    std::vector<Spawn> out;
    for (float y : heights) {
      for (float speed : speeds) {
        for (float phase : phases) {
          out.push_back({kind, step, y, speed, phase});
        }
      }
    }
    return out;
  }

  static bool IsGround(const ObstacleData& d) {
    return d.Prefab.GetName() != "Raven" && d.Prefab.GetName() != "Manticore";
  }

  /// Runs one spawn; when it cannot be cleared, adds a line naming it.
  void Check(const Setting& setting, const std::vector<Spawn>& spawns, std::vector<std::string>& failures) {
#ifdef KOLVA_SANITIZED
    // The sanitizers' build runs a tenth of the spawns (all of them take minutes there).
    if (++m_Seen % 10 != 0) {
      return;
    }
#endif
    ++m_Checked;
    if (Clearable(Frames(setting, spawns), m_FreeStates, m_Steed.rules)) {
      return;
    }
    std::ostringstream line;
    line << setting.name << ":";
    for (const Spawn& s : spawns) {
      line << " " << (*setting.kinds)[s.kind].Prefab.GetName() << " at " << static_cast<float>(s.step) * DT << " s (y "
           << s.y << ", x" << s.speed << ", phase " << s.phase << ")";
    }
    failures.push_back(line.str());
  }

  /// Loops 1 and 2, with and without the carrot. The levels of a loop that
  /// share speed, delays and speed factors (all of them, as shipped) are one
  /// setting over every kind any of them spawns: a pair of kinds from two
  /// levels is tried too, which is stricter than the game.
  std::vector<Setting> Settings() {
    std::vector<Setting> out;
    GameData& data = Data();
    const auto levels = static_cast<int>(data.Worlds.size());
    for (int loop = 1; loop <= 2; ++loop) {
      for (const float boost : {1.0f, 1.35f}) {
        for (int level = 1; level <= levels; ++level) {
          data.SetDataForLevel(level, loop);
          Setting setting{"loop " + std::to_string(loop) + (boost > 1.0f ? " with the carrot" : ""),
                          data.Speed * boost,
                          std::max(data.ObstacleDelay.min, World::SPAWN_SPACING),
                          data.EnemySpeedMod.min,
                          data.EnemySpeedMod.max,
                          std::make_shared<LevelData::ObstacleList>()};
          auto same = std::find_if(out.begin(), out.end(), [&](const Setting& o) {
            return o.name == setting.name && o.speed == setting.speed && o.minimumGap == setting.minimumGap &&
                   o.speedModMin == setting.speedModMin && o.speedModMax == setting.speedModMax;
          });
          if (same == out.end()) {
            out.push_back(setting);
            same = out.end() - 1;
          }
          for (const ObstacleData& kind : *data.WorldData->Obstacles) {
            if (std::none_of(same->kinds->begin(), same->kinds->end(), [&](const ObstacleData& k) {
                  return k.Prefab == kind.Prefab && k.yPos == kind.yPos && k.ySpeed == kind.ySpeed &&
                         k.baseSpeed == kind.baseSpeed && k.randomizeVelocity == kind.randomizeVelocity;
                })) {
              same->kinds->push_back(kind);
            }
          }
        }
      }
    }
    return out;
  }

  ShippedSteed m_Steed;
  std::vector<Steed> m_FreeStates;
  float m_SpawnX = 0.0f;
  int m_Checked = 0;
  [[maybe_unused]] int m_Seen = 0;
  std::map<std::string, Handle<Obstacle>> m_Objects;
};

TEST_F(FairnessTest, TheJumpModelStepsAsThePhysicsWorldDoes) {
  // A body of mass 1 with the steed's gravity scale, in the physics world of
  // the shipped gravity (SetUp set it), given the jump impulse.
  const JumpRules& rules = m_Steed.rules;
  ASSERT_EQ(rules.fixedStep, DT);
  GameObject& body = GetScene().CreateObject("Body");
  body.GetTransform().SetPosition({rules.steedX, 10.0f});
  auto& rigidbody = body.AddComponent<Rigidbody2D>();
  rigidbody.SetGravityScale(m_Steed.gravityScale);
  rigidbody.SetMass(1.0f);
  body.AddComponent<BoxCollider2D>().SetSize({1.0f, 1.0f});
  RunSteps(1);
  const float start = body.GetTransform().GetPosition().y;
  rigidbody.SetVelocity({0.0f, 0.0f});
  rigidbody.AddImpulse({0.0f, rules.jumpVelocity});
  Steed model{start, rules.jumpVelocity, 1};
  float peak = 0.0f;
  for (int i = 0; i < 40; ++i) {
    RunSteps(1);
    ASSERT_FALSE(rules.Fall(model.y, model.v)) << "step " << i;
    ASSERT_NEAR(body.GetTransform().GetPosition().y, model.y, 1e-3f) << "step " << i;
    peak = std::max(peak, body.GetTransform().GetPosition().y - start);
  }
  EXPECT_NEAR(peak, rules.jumpHeight, 0.01f);
}

TEST_F(FairnessTest, EverySpawnOfTheShippedLevelsCanBeCleared) {
  std::vector<std::string> failures;
  for (const Setting& setting : Settings()) {
    const std::size_t kinds = setting.kinds->size();
    const int pair = Steps(World::DOUBLE_SPAWN_DELAY);
    const int gap = Steps(setting.minimumGap);
    for (std::size_t i = 0; i < kinds; ++i) {
      // Alone.
      for (const Spawn& a : Variants(setting, i, 0, false)) {
        Check(setting, {a}, failures);
      }
      // A double spawn, and two spawn cycles as close as they come.
      for (std::size_t j = 0; j < kinds; ++j) {
        for (const int later : {pair, gap}) {
          for (const Spawn& a : Variants(setting, i, 0, true)) {
            for (const Spawn& b : Variants(setting, j, later, true)) {
              Check(setting, {a, b}, failures);
            }
          }
        }
      }
      // Three double spawns of a ground kind back to back at the shortest delay.
      if (IsGround((*setting.kinds)[i])) {
        std::vector<Spawn> chain;
        for (int cycle = 0; cycle < 3; ++cycle) {
          for (const int offset : {0, pair}) {
            chain.push_back(Variants(setting, i, cycle * (pair + gap) + offset, true).front());
          }
        }
        Check(setting, chain, failures);
      }
    }
  }
  EXPECT_GT(m_Checked, 400);
  std::string examples;
  for (std::size_t i = 0; i < failures.size() && i < 20; ++i) {
    examples += failures[i] + "\n";
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << m_Checked << " spawns cannot be cleared, e.g.\n"
                                << examples;
}

}  // namespace
}  // namespace kolva::testing
