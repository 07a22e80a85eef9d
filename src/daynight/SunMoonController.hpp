#pragma once

#include "platform/math/Color.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/Sequence.hpp"

namespace kolva {

class ComponentRegistry;
class RawImage;

/// The day-night cycle of a level: the sun, then the moon, cross the sky,
/// and the whole game picture darkens towards night while the moon rises
/// and brightens back to day while it sets. The component of the day-night
/// object (template DayNightObjects, EPrefab 20).
///
/// One endless sequence of four phases of a quarter of the level each, so
/// that a whole cycle takes exactly one level of `time` seconds (Q = time/4):
///
/// | phase | from | sun                | moon               | picture                          |
/// |-------|------|--------------------|--------------------|----------------------------------|
/// | 1     | 0    | start → mid        | at the start       | the day tint                     |
/// | 2     | Q    | mid → end          | at the start       | unchanged                        |
/// | 3     | 2Q   | at the end         | start → mid        | → night tint, exponential out    |
/// | 4     | 3Q   | at the end         | mid → end          | → day tint, exponential in       |
///
/// At 4Q both bodies are put back at the start and the cycle begins again.
/// Beside the tint runs the night amount (GetNight): 0 by day, to 1 with the
/// tint's ease in phase 3, back to 0 in phase 4; each world's NightLook
/// shows its own night by it (night sky, darker clouds).
/// The moves are linear, in world positions. The tint is the colour of the
/// UI's game image (UI::GameImage), which the world picture is drawn with:
/// it costs no drawing of its own. Runs on game time, so it stands still
/// while the game is paused.
class SunMoonController final : public Component {
 public:
  KOLVA_COMPONENT(SunMoonController, Component)

  /// Kills the running cycle without completing it, puts the sun and the
  /// moon at the start and the picture at the day tint.
  void Reset();
  /// Activates the day-night object, resets it, then plays a new cycle over
  /// `time` seconds (the level's length); a running cycle starts over.
  void StartSequence(float time);
  /// Kills the running cycle; the bodies and the tint stay where they are.
  void StopSequence();
  /// Reset, then deactivates the day-night object (a level without a sun
  /// cycle).
  void Hide();

  /// How far into the night the picture is: 0 by day, 1 at full night.
  float GetNight() const { return m_Night; }
  /// Shows or hides the sun (a world whose sky hides it); the moon and the
  /// cycle go on either way. Shown after start-up.
  void SetSunShown(bool shown);
  bool IsSunShown() const { return m_SunShown; }

  /// The length in seconds of the cycle last started (the level's length).
  float GetCycleTime() const { return m_CycleTime; }

  /// Whether a cycle is running.
  bool IsRunning() const { return m_DayNightSequence.IsActive(); }

  /// The image the tint goes to: the one given here, else the game UI's
  /// game image (none before the game root has started).
  void SetGameImage(RawImage* image);
  RawImage* GetGameImage() const;

  Color GetDayOverlay() const { return m_DayOverlay; }
  Color GetNightOverlay() const { return m_NightOverlay; }
  Vec2 GetStartPosition() const { return m_StartPosition; }
  Vec2 GetMidPoint() const { return m_MidPoint; }
  Vec2 GetEndPoint() const { return m_EndPoint; }

  /// Its first step: Reset, unless a cycle was started before it.
  void Start() override;

  /// Registers "SunMoonController" (fields "m_SunObject", "m_MoonObject"
  /// (objects), "m_StartPosition", "m_MidPoint", "m_EndPoint" ([x, y]),
  /// "m_DayOverlay", "m_NightOverlay" (colours); all but the bodies optional).
  static void Register(ComponentRegistry& registry);

 private:
  Handle<GameObject> m_SunObject;
  Handle<GameObject> m_MoonObject;
  Sequence m_DayNightSequence;
  Vec2 m_StartPosition{-8.25f, 4.0f};
  Vec2 m_MidPoint{0.0f, 4.82f};
  Vec2 m_EndPoint{8.25f, 4.0f};
  Color m_DayOverlay = Color::White();
  Color m_NightOverlay = Color::White();
  float m_Night = 0.0f;
  float m_CycleTime = 0.0f;
  bool m_SunShown = true;
  Handle<RawImage> m_GameImage;  // set for a game image of its own; else the UI's
};

}  // namespace kolva
