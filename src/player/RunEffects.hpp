#pragma once

#include <array>
#include <cstdint>

#include "platform/math/Vec2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class GameObject;
class Player;
class Sprite;
class SpriteRenderer;
class Camera;

/// The run's juice, on the steed's object beside its Player: dust where the
/// hooves land and while they run, a sparkle where an apple is taken, speed
/// lines while the carrot's boost lasts, and at a death a burst of coral
/// spikes (no flash: nothing turns the screen light) with a short shake of
/// the camera. Purely for the eye: it reads the steed and the world, never
/// changes them, and draws no number from the game's random source (it has
/// a generator of its own), so runs and their replays are what they were.
///
/// Every effect is a sprite of one pool made at the first step
/// (POOL_SIZE objects at the scene's root, hidden): a step allocates
/// nothing. With the player's "Reduced motion" on (UI::ReducedMotionNow)
/// nothing is shown and the camera stays still.
class RunEffects final : public Component {
 public:
  KOLVA_COMPONENT(RunEffects, Component)

  static constexpr int POOL_SIZE = 40;
  /// Seconds the camera shakes at a death, and how far (world units).
  static constexpr float SHAKE_TIME = 0.35f;
  static constexpr float SHAKE_AMPLITUDE = 0.14f;

  void Update() override;
  /// Hides every effect and puts the camera back.
  void OnDisable() override;
  void OnDestroy() override;

  /// What an effect shows.
  enum class Kind : std::uint8_t { Dust, Sparkle, Hit, SpeedLine, Count };

  /// The sprite an effect of `kind` shows (its name in the atlas).
  static const char* SpriteName(Kind kind);

  /// Effects on screen now, of one kind (tests).
  int LiveCount(Kind kind) const;
  /// Whether the camera is shaking now.
  bool IsShaking() const { return m_ShakeTime >= 0.0f; }

  /// Registers "RunEffects" (no fields).
  static void Register(ComponentRegistry& registry);

 private:
  struct Particle {
    Handle<GameObject> object;
    Handle<SpriteRenderer> renderer;
    Kind kind = Kind::Dust;
    bool live = false;
    float age = 0.0f;
    float life = 1.0f;
    float alpha = 1.0f;
    Vec2 velocity;
  };

  bool MakePool();
  void Emit(Kind kind, Vec2 at, Vec2 velocity, float life, float alpha);
  void StepParticles(float dt);
  void StepShake(float dt);
  void StopShake();
  void HideAll();
  /// A uniform float in [0, 1) from the effects' own generator. Each draw
  /// is a statement of its own (or in a braced list, which runs left to
  /// right), never two in one call's arguments: compilers order those as
  /// they like (GCC and clang differently), and the builds would differ.
  float Random01();

  std::array<Particle, POOL_SIZE> m_Pool{};
  std::array<const Sprite*, static_cast<std::size_t>(Kind::Count)> m_Sprites{};
  bool m_PoolMade = false;
  Handle<Player> m_Player;
  int m_Deaths = 0;  // the steed's counters at the last step
  int m_Apples = 0;
  int m_LastJumps = 0;
  float m_DustTimer = 0.0f;
  float m_LineTimer = 0.0f;
  float m_ShakeTime = -1.0f;  // < 0: not shaking
  Handle<Camera> m_Camera;
  Vec2 m_CameraRest;
  std::uint32_t m_Seed = 0x9e3779b9u;
};

}  // namespace kolva
