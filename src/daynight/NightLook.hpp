#pragma once

#include <vector>

#include "platform/math/Color.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class SunMoonController;

/// How one world looks at night, on the world's root beside its World: its
/// night sky (a picture over the day sky, see-through by day) fades in with
/// the day-night cycle's night amount (SunMoonController::GetNight), its
/// clouds darken towards `m_CloudsAtNight`, and a world whose sky hides the
/// sun (the storm) hides it while it is shown. At full night the day sky,
/// covered whole, is not drawn. Reads the cycle of the
/// day-night object (template DayNightObjects) each step, once the run has
/// made it (the look never makes one); without one (a level with no sun
/// cycle, or a template that failed to load) the world stays as by day. Sets colours only:
/// nothing is allocated after its first step.
class NightLook final : public Component {
 public:
  KOLVA_COMPONENT(NightLook, Component)

  /// Gives the sun back when the world goes.
  void OnDisable() override;
  void Update() override;

  /// The cycle it follows: the one given here, else the day-night object's.
  void SetCycle(SunMoonController* cycle);

  /// The night amount last shown (0 by day, 1 at full night).
  float GetShownNight() const { return m_ShownNight; }

  /// Registers "NightLook": "m_DaySky", "m_NightSky" (SpriteRenderers), "m_Clouds"
  /// (SpriteRenderers), "m_CloudsAtNight" (a colour), "m_SunShown" (bool,
  /// default true); all optional.
  static void Register(ComponentRegistry& registry);

 private:
  SunMoonController* FindCycle();

  Handle<SpriteRenderer> m_DaySky;  // not drawn under a whole night sky
  Handle<SpriteRenderer> m_NightSky;
  std::vector<Handle<SpriteRenderer>> m_Clouds;
  Color m_CloudsAtNight = Color::White();
  bool m_SunShown = true;
  Handle<SunMoonController> m_Cycle;
  float m_ShownNight = -1.0f;  // none shown yet
};

}  // namespace kolva
