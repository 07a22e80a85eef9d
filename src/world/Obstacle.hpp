#pragma once

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "services/audio/ESound.hpp"

namespace kolva {

class ComponentData;
class ComponentRegistry;
class Sprite;

/// Every obstacle and enemy: fences and the pit (this class), the manticore
/// and the raven (derived). The obstacle layer (EnemyControler) places it at
/// the spawn line with Init, moves it each step with MoveEnemy and takes it
/// out of play with DisableObstacle once it has passed the recycling line.
/// Whether touching it kills is decided by its object's tag, not here.
///
/// Ground obstacles are placed relative to their parent (the obstacle
/// layer's node, kept at the world origin); creatures in world coordinates.
class Obstacle : public Component {
 public:
  KOLVA_COMPONENT(Obstacle, Component)

  /// Registers "Obstacle" for templates: "Sound" (a sound id by name),
  /// "points", "SpeedMultiplier", "sprites" (one sprite name per world
  /// level) and "m_spriteRenderer" (required with sprites).
  static void Register(ComponentRegistry& registry);
  /// Reads those fields; for the Register of the kinds derived from it.
  void ReadObstacleFields(ComponentData& data);

  /// Played when a creature spawns; also the kind's category (Raven_Spawn:
  /// raven, Manticore_Spawn: manticore, anything else: ground obstacle).
  ESound Sound = ESound::EMPTYORINVALID;
  /// Factor on the world's scroll step, set at each spawn.
  float SpeedMultiplier = 1.0f;
  /// Credited when it leaves play past the recycling line while the steed lives.
  int points = 1;
  /// A hole (the pit): a steed it kills falls into it rather than sliding on.
  bool fallsIn = false;
  /// Sprite names, one per world: Init shows the one of the world's index.
  /// May be empty (the renderer keeps its sprite).
  std::vector<std::string> sprites;
  /// The renderer that shows the chosen sprite.
  Handle<SpriteRenderer> m_spriteRenderer;

  /// Places the object at (xPos, yPos) relative to its parent, takes its
  /// speed factor and vertical bounds, starts its vertical motion away from
  /// its side of the bounds' middle (m_YSpeed is −ySpeed above the middle,
  /// +ySpeed at or below it) and shows sprites[level]. A level beyond the
  /// array shows its last sprite (after one error line).
  virtual void Init(float xPos, float yPos, float speed, float ySpeed, float YMin, float YMax, int level);
  /// Moves by SpeedMultiplier × `speed` along x, then CheckHeight(speed).
  virtual void MoveEnemy(float speed);
  /// Vertical motion; none for ground obstacles.
  virtual void CheckHeight(float /*speed*/) {}
  /// Credits `points` to the steed when it lives, then deactivates the object.
  void DisableObstacle();

  float GetYSpeed() const { return m_YSpeed; }
  float GetYMin() const { return m_YMin; }
  float GetYMax() const { return m_YMax; }

  /// Looks the sprites up (needs the RenderSystem; without one none is shown).
  void Awake() override;

 protected:
  /// Speed factor, signed vertical speed and bounds, as Init sets them.
  void TakeMotion(float speed, float ySpeed, float YMin, float YMax, float yPos);

  float m_YSpeed = 0.0f;
  float m_YMin = 0.0f;
  float m_YMax = 0.0f;

 private:
  std::vector<const Sprite*> m_Sprites;
  bool m_ReportedLevel = false;
};

}  // namespace kolva
