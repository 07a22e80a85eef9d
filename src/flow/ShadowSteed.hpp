#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "player/JumpRules.hpp"

namespace kolva {

class Animator;
class ComponentRegistry;

/// The shadow of the best daily run (not the glitch's ghost): a translucent
/// steed beside the player's that jumps where that run jumped, until the run
/// step where it died. It is not in the physics: it replays the run's
/// presses by the rules of the steed's jump (JumpRules), served a step after
/// each press as the steed serves them, a press while its ground sensor
/// would touch the ground held for the landing, the press after the last
/// jump the glitch.
///
/// The gameplay state drives it (the root of the ShadowSteedObject
/// template): Play at the start of a daily run with the stored best run's
/// presses, then Step in every run step; Stop hides it. It is shown only
/// while the player's steed is in play (a level transition sends both off
/// and back on the ground together), while its own run's steed was in play,
/// and before its own run's end. Step
/// allocates nothing. Fields (template): m_Animator (the shadow's picture's
/// Animator, with the steed's "Jump" and "Run" triggers and "Velocity").
class ShadowSteed final : public Component {
 public:
  KOLVA_COMPONENT(ShadowSteed, Component)

  /// Plays the run of `presses` (run steps, increasing), whose steed came
  /// into play and left it at the run steps `inPlay` (in turn), and which
  /// ended at run step `endStep`, jumping by `rules`. Copies them
  /// (allocates: at the run's start, not in its steps).
  void Play(const std::vector<std::uint32_t>& presses, const std::vector<std::uint32_t>& inPlay, std::uint32_t endStep,
            const JumpRules& rules);
  /// Run step `runStep` (counted as the run counts them); `shown`: the
  /// player's steed is in play now (the shadow shows only then, and while
  /// its own steed was).
  void Step(std::uint32_t runStep, bool shown);
  /// Hidden until the next Play.
  void Stop();

  /// Whether it shows now.
  bool IsShown() const { return m_Shown; }
  /// Its hooves' height and the jumps made since it landed.
  float GetHeight() const { return m_Y; }
  int GetJumpCount() const { return m_Jumps; }

  /// Registers "ShadowSteed".
  static void Register(ComponentRegistry& registry);

 private:
  /// The physics of a step: it falls, and lands (serving a held press).
  void Fall();
  /// The update of a step: the press of the step before, served.
  void Serve();
  void Show(bool shown);
  void Launch();

  Handle<Animator> m_Animator;
  JumpRules m_Rules;
  std::vector<std::uint32_t> m_Presses;
  std::size_t m_NextPress = 0;
  std::vector<std::uint32_t> m_InPlay;
  std::size_t m_NextChange = 0;  ///< the first of m_InPlay not passed
  bool m_InPlayNow = false;      ///< its own run's steed is in play
  std::uint32_t m_EndStep = 0;
  bool m_Playing = false;
  bool m_Shown = false;
  float m_Y = -3.0f;
  float m_V = 0.0f;
  int m_Jumps = 0;
  bool m_Requested = false;      ///< a press of the step before, to serve
  bool m_Held = false;           ///< a press held for the landing
  bool m_NearGround = false;     ///< the ground sensor's touch began since take-off
  bool m_SensorTouching = true;  ///< the sensor's box on the ground where the last step left it
};

}  // namespace kolva
