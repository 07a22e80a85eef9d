/*
 * Stages the title's intro as one tween sequence over two objects that the template names.
 * PlayIntro measures where the rider stands in the view, splits the steed's run at that point and
 * starts the rider's run with the second part. The callback comes when both have left, or at once
 * when there is nothing to move.
 */
#include "flow/TitleCard.hpp"

#include "core/Game.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Animator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/tween/TweenManager.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva {

void TitleCard::Register(ComponentRegistry& registry) {
  registry.Register<TitleCard>("TitleCard", [](TitleCard& card, ComponentData& data) {
    data.GetObjectRef("m_Kolva", card.m_Kolva);
    data.GetObjectRef("m_Varrek", card.m_Varrek);
    data.GetComponentRef("m_VarrekAnimator", card.m_VarrekAnimator, Presence::Optional);
    data.GetObjectRef("m_GlitchingKolva", card.m_GlitchingKolva);
    data.GetNode().GetFloatInRange("m_IntroLength", 0.1f, 30.0f, card.m_IntroLength);
  });
}

void TitleCard::PlayIntro(std::function<void()> callback) {
  Game::Audio().PlaySound(ESound::Varrek_PassBy);
  // An earlier run has to stop before the steed is put back, or two tweens would move it at once.
  m_IntroSequence.Kill();
  GameObject* kolva = m_Kolva.Get();
  GameObject* varrek = m_Varrek.Get();
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  const float view = Game::Instance()->TargetHorizontalViewingVolume();
  const float length = m_IntroLength;
  if (kolva == nullptr || varrek == nullptr || tweens == nullptr) {
    // Nothing to move: the intro is over at once.
    if (callback) {
      Game::Audio().StopMusic(MUSIC_FADE_SECONDS);
      callback();
    }
    return;
  }
  const float riderX = varrek->GetTransform().GetPosition().x;
  const Vec2 start = kolva->GetTransform().GetLocalPosition();
  kolva->GetTransform().SetLocalPosition({-view / 2.0f - OFFSCREEN_MARGIN, start.y});
  // The view is taken as centred on x = 0, and the rider must stand within it, or one of the two
  // durations turns negative. With a view of 20, the rider at x = 5 and L = 3, f is 15 / 20 =
  // 0.75: the steed needs 2.25 s to the rider and 0.75 s more to the exit.
  const float f = (riderX + view / 2.0f) / view;
  const float exitX = view / 2.0f + OFFSCREEN_MARGIN;

  TweenHandle riderRun = tweens->MoveX(varrek->GetTransform(), exitX, (1.0f - f) * length);
  riderRun.SetEase(Ease::Linear).SetDelay(RIDER_DELAY * length).OnStart([animator = m_VarrekAnimator]() {
    // A rider drawn without an animation has no bool to set.
    if (Animator* a = animator.Get(); a != nullptr && a->GetController() != nullptr) {
      a->SetBool(IS_RUNNING, true);
    }
  });
  // Join ties the rider's run to the steed's second leg, and its delay counts from there. In the
  // example above the rider starts at 2.25 + 0.3 s and is gone at 3.3 s, which is when the
  // appended callback runs.
  m_IntroSequence = tweens->CreateSequence(GetGameObject().GetHandle());
  m_IntroSequence.Append(tweens->MoveX(kolva->GetTransform(), riderX, f * length).SetEase(Ease::Linear))
      .Append(tweens->MoveX(kolva->GetTransform(), exitX, (1.0f - f) * length).SetEase(Ease::Linear))
      .Join(riderRun);
  if (callback) {
    m_IntroSequence.AppendCallback([callback = std::move(callback)]() {
      Game::Audio().StopMusic(MUSIC_FADE_SECONDS);
      callback();
    });
  }
  m_IntroSequence.Play();
}

}  // namespace kolva
