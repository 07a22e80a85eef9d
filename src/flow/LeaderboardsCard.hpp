#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace kolva {

class Animator;
class ComponentRegistry;
class Transform;

/// The results screen's scene (the root of the LeaderboardsObjects
/// template): the steed, running and spinning, is thrown across the screen
/// from m_ThrowStart to m_ThrowEnd in m_ThrowDuration seconds, spinning
/// m_KolvaRotationSpeed degrees a second. It is thrown once when the scene
/// starts (behind the black) and again by the results state once the screen
/// has faded in.
///
/// Fields (template): m_KolvaAnimator (the steed's Animator, with a trigger
/// "Run"), m_KolvaTransform, m_ThrowStart, m_ThrowEnd (objects whose
/// positions count), m_ThrowDuration, m_KolvaRotationSpeed.
class LeaderboardsCard final : public Component {
 public:
  KOLVA_COMPONENT(LeaderboardsCard, Component)

  /// Puts the steed at the start and moves it to the end, linearly; a throw
  /// still running is taken over.
  void ThrowKolva();

  GameObject* GetKolva() const { return m_KolvaTransform.Get(); }
  float GetThrowDuration() const { return m_ThrowDuration; }

  /// Fires "Run" on the steed's animator, then throws it.
  void Start() override;
  /// Spins the steed by the rotation speed × the step's scaled time.
  void Update() override;

  /// Registers "LeaderboardsCard".
  static void Register(ComponentRegistry& registry);

 private:
  Handle<Animator> m_KolvaAnimator;
  Handle<GameObject> m_KolvaTransform;
  Handle<GameObject> m_ThrowStart;
  Handle<GameObject> m_ThrowEnd;
  float m_ThrowDuration = 3.0f;
  float m_KolvaRotationSpeed = 180.0f;
  TweenHandle m_Throw;
};

}  // namespace kolva
