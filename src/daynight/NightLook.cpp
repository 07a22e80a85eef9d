/*
 * Paints one world's share of the night from a single number. Each Update finds the cycle, passes
 * on whether this world shows the sun, reads the night amount and repaints the skies and clouds
 * when that amount differs from the one last shown. The amount kept in m_ShownNight links the
 * calls: a match skips the painting, and OnDisable resets it so that the next Update paints
 * afresh.
 */
#include "daynight/NightLook.hpp"

#include "core/EPrefab.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "daynight/SunMoonController.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

void NightLook::Register(ComponentRegistry& registry) {
  registry.Register<NightLook>("NightLook", [](NightLook& c, ComponentData& data) {
    const DataNode& node = data.GetNode();
    data.GetComponentRef("m_DaySky", c.m_DaySky, Presence::Optional);
    data.GetComponentRef("m_NightSky", c.m_NightSky, Presence::Optional);
    const DataNode clouds = node.Child("m_Clouds");
    if (clouds.IsArray()) {
      c.m_Clouds.resize(clouds.Size());  // bound in place: sized before binding
      for (std::size_t i = 0; i < clouds.Size(); ++i) {
        data.ReadComponentRef(clouds.At(i), c.m_Clouds[i]);
      }
    }
    node.GetColor("m_CloudsAtNight", c.m_CloudsAtNight, Presence::Optional);
    node.GetBool("m_SunShown", c.m_SunShown, Presence::Optional);
  });
}

void NightLook::SetCycle(SunMoonController* cycle) {
  m_Cycle = Handle<SunMoonController>(cycle);
}

// The held handle is tried first, so the prefab lookup runs only while it is empty. A failed
// lookup leaves it empty, and the next call looks again.
SunMoonController* NightLook::FindCycle() {
  if (SunMoonController* cycle = m_Cycle.Get()) {
    return cycle;
  }
  if (Game::Instance() == nullptr) {
    return nullptr;
  }
  // Only looked up: the run makes the day-night object when it starts. A
  // template that cannot be built is reported there once, not at every step.
  GameObject* dayNight = Game::Prefabs().GetInstance(EPrefab::DayNightObjects);
  SunMoonController* cycle = dayNight != nullptr ? dayNight->GetComponent<SunMoonController>() : nullptr;
  m_Cycle = Handle<SunMoonController>(cycle);
  return cycle;
}

void NightLook::Update() {
  SunMoonController* cycle = FindCycle();
  const bool running = cycle != nullptr && cycle->GetGameObject().IsActiveInHierarchy();
  if (cycle != nullptr) {
    // Passed on before the early return below, so the sun follows this world even while the night
    // amount stands still.
    cycle->SetSunShown(m_SunShown);
  }
  // An inactive day-night object counts as day, whatever amount it holds.
  const float night = running ? cycle->GetNight() : 0.0f;
  if (night == m_ShownNight) {
    return;
  }
  m_ShownNight = night;
  if (SpriteRenderer* sky = m_NightSky.Get()) {
    Color color = sky->GetColor();
    color.a = night;
    sky->SetColor(color);
    sky->GetGameObject().SetActive(night > 0.0f);
    // The day sky is switched off only when there is a night sky to cover it. At a night of 0.5
    // both are active and blend.
    if (SpriteRenderer* daySky = m_DaySky.Get()) {
      daySky->GetGameObject().SetActive(night < 0.999f);  // covered whole: not drawn
    }
  }
  const Color day = Color::White();
  const Color dark = m_CloudsAtNight;
  // Mixed from white rather than from the cloud's present colour, so repeated steps do not add up:
  // with a dark red of 0.4 and a night of 0.5, red is 1 + (0.4 - 1) * 0.5 = 0.7.
  const Color clouds{day.r + (dark.r - day.r) * night, day.g + (dark.g - day.g) * night,
                     day.b + (dark.b - day.b) * night, day.a + (dark.a - day.a) * night};
  for (const Handle<SpriteRenderer>& handle : m_Clouds) {
    if (SpriteRenderer* cloud = handle.Get()) {
      cloud->SetColor(clouds);
    }
  }
}

void NightLook::OnDisable() {
  if (SunMoonController* cycle = m_Cycle.Get()) {
    cycle->SetSunShown(true);
  }
  if (SpriteRenderer* daySky = m_DaySky.Get()) {
    daySky->GetGameObject().SetActive(true);
  }
  // Outside the 0 to 1 of a night amount, so the next Update cannot take its early return.
  m_ShownNight = -1.0f;
}

}  // namespace kolva
