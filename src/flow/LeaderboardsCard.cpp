/*
 * Moves and spins the steed on the results screen. The template supplies the objects and numbers,
 * a linear tween carries the steed between two markers, and the per-step update turns it
 * independently of that tween, so it keeps spinning after a throw has ended.
 */
#include "flow/LeaderboardsCard.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/render/Animator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/time/Clock.hpp"
#include "platform/tween/TweenManager.hpp"

namespace kolva {

void LeaderboardsCard::Register(ComponentRegistry& registry) {
  registry.Register<LeaderboardsCard>("LeaderboardsCard", [](LeaderboardsCard& card, ComponentData& data) {
    data.GetComponentRef("m_KolvaAnimator", card.m_KolvaAnimator);
    data.GetObjectRef("m_KolvaTransform", card.m_KolvaTransform);
    data.GetObjectRef("m_ThrowStart", card.m_ThrowStart);
    data.GetObjectRef("m_ThrowEnd", card.m_ThrowEnd);
    data.GetNode().GetFloatInRange("m_ThrowDuration", 0.1f, 60.0f, card.m_ThrowDuration);
    data.GetNode().GetFloat("m_KolvaRotationSpeed", card.m_KolvaRotationSpeed);
  });
}

void LeaderboardsCard::Start() {
  if (Animator* animator = m_KolvaAnimator.Get()) {
    animator->SetTrigger("Run");
  }
  ThrowKolva();
}

// All four parts are checked before anything changes: if one is missing, the steed stays where it
// is and a throw still running goes on. The markers' positions are read at each call, so a marker
// moved in between counts for the next throw.
void LeaderboardsCard::ThrowKolva() {
  GameObject* kolva = m_KolvaTransform.Get();
  const GameObject* from = m_ThrowStart.Get();
  const GameObject* to = m_ThrowEnd.Get();
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  if (kolva == nullptr || from == nullptr || to == nullptr || tweens == nullptr) {
    return;
  }
  // The newer move wins the position; the older one is killed so it stops writing.
  m_Throw.Kill();
  kolva->GetTransform().SetPosition(from->GetTransform().GetPosition());
  m_Throw = tweens->Move(kolva->GetTransform(), to->GetTransform().GetPosition(), m_ThrowDuration);
  m_Throw.SetEase(Ease::Linear);
}

void LeaderboardsCard::Update() {
  if (GameObject* kolva = m_KolvaTransform.Get()) {
    Transform& transform = kolva->GetTransform();
    // Scaling by the step's time keeps the speed independent of the frame rate: at 180 degrees a
    // second, a step of 0.02 s adds 3.6 degrees.
    transform.SetLocalRotation(transform.GetLocalRotation() +
                               m_KolvaRotationSpeed * GetEngine().GetClock().GetDeltaTime());
  }
}

}  // namespace kolva
