#pragma once

#include <functional>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/Sequence.hpp"

namespace kolva {

class Animator;
class ComponentRegistry;

/// The title screen's scene (the root of the TitleScreenObjects template):
/// the glitching steed that stands while the title waits, and the intro that
/// the start button plays — the steed runs in from the left, passes the
/// rider, the rider runs after it, and both leave on the right.
///
/// Fields (template): m_Kolva, m_Varrek and m_GlitchingKolva (objects),
/// m_VarrekAnimator (the rider's Animator, whose bool "IsRunning" the intro
/// sets) and m_IntroLength (L, seconds).
class TitleCard final : public Component {
 public:
  KOLVA_COMPONENT(TitleCard, Component)

  /// World units beyond either edge of the view where the runners start and end.
  static constexpr float OFFSCREEN_MARGIN = 2.0f;
  /// The rider sets off this part of L after the steed has passed it.
  static constexpr float RIDER_DELAY = 0.1f;
  /// Seconds the music fades out at the end of the intro.
  static constexpr float MUSIC_FADE_SECONDS = 0.6f;
  static constexpr const char* IS_RUNNING = "IsRunning";

  /// Plays the intro, with V the root's visible width and L m_IntroLength:
  /// the steed goes from 2 units left of the view to the rider in f × L
  /// seconds (f the rider's place across the view, from the left), then on
  /// to 2 units beyond the right edge in (1 − f) × L; the rider follows
  /// 0.1 × L after the steed passed it, as fast. When the rider has left
  /// (1.1 × L after the start) and a callback is given, the music fades out
  /// over 0.6 s and the callback runs. An intro still playing is killed first.
  void PlayIntro(std::function<void()> callback);

  /// The idle, glitching steed shown while the title waits for input.
  GameObject* GlitchingKolva() const { return m_GlitchingKolva.Get(); }
  GameObject* GetKolva() const { return m_Kolva.Get(); }
  GameObject* GetVarrek() const { return m_Varrek.Get(); }
  float GetIntroLength() const { return m_IntroLength; }
  const Sequence& GetIntroSequence() const { return m_IntroSequence; }

  /// Registers "TitleCard".
  static void Register(ComponentRegistry& registry);

 private:
  Handle<GameObject> m_Kolva;
  Handle<GameObject> m_Varrek;
  Handle<Animator> m_VarrekAnimator;
  Handle<GameObject> m_GlitchingKolva;
  float m_IntroLength = 3.0f;
  Sequence m_IntroSequence;
};

}  // namespace kolva
