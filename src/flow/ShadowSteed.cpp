#include "flow/ShadowSteed.hpp"

#include "core/Triggers.hpp"
#include "platform/render/Animator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

namespace {

/// The shadow's animator, once it is awake with its controller (the first
/// step it shows, it is not yet).
Animator* Ready(const Handle<Animator>& handle) {
  Animator* animator = handle.Get();
  return animator != nullptr && animator->GetController() != nullptr ? animator : nullptr;
}

/// Two touching physics boxes are this far apart (each polygon's skin): the
/// sensor touches the ground a little before its box reaches the line.
constexpr float SENSOR_SKIN = 0.02f;

}  // namespace

void ShadowSteed::Register(ComponentRegistry& registry) {
  registry.Register<ShadowSteed>("ShadowSteed", [](ShadowSteed& shadow, ComponentData& data) {
    data.GetComponentRef("m_Animator", shadow.m_Animator);
  });
}

void ShadowSteed::Play(const std::vector<std::uint32_t>& presses, const std::vector<std::uint32_t>& inPlay,
                       std::uint32_t endStep, const JumpRules& rules) {
  m_Presses = presses;
  m_NextPress = 0;
  m_InPlay = inPlay;
  m_NextChange = 0;
  m_InPlayNow = false;
  m_EndStep = endStep;
  m_Rules = rules;
  m_Playing = true;
  m_Y = rules.ground;
  m_V = 0.0f;
  m_Jumps = 0;
  m_Requested = false;
  m_Held = false;
  m_NearGround = false;
  m_SensorTouching = true;
  Show(false);
}

void ShadowSteed::Stop() {
  m_Playing = false;
  Show(false);
}

void ShadowSteed::Show(bool shown) {
  m_Shown = shown;
  if (GetGameObject().IsActiveSelf() != shown) {
    GetGameObject().SetActive(shown);
  }
}

void ShadowSteed::Launch() {
  if (m_Jumps == 0) {
    m_NearGround = false;  // taking off: only the sensor's next touch counts
  }
  m_V = m_Rules.jumpVelocity;
  ++m_Jumps;
  if (Animator* animator = Ready(m_Animator)) {
    animator->SetTrigger(Triggers::Jump);
  }
}

void ShadowSteed::Fall() {
  if (m_Jumps == 0 && m_V == 0.0f) {
    return;  // standing on the line
  }
  // The contacts of a step begin where the last one left the steed: the
  // sensor's touch counts from the step after its box reached the ground,
  // and only coming down to it (a touch that begins).
  const bool touching = m_Y - m_Rules.sensorDepth < m_Rules.ground + SENSOR_SKIN;
  if (touching && !m_SensorTouching && m_Jumps > 0) {
    m_NearGround = true;
  }
  m_SensorTouching = touching;
  if (!m_Rules.Fall(m_Y, m_V)) {
    return;
  }
  m_Jumps = 0;
  m_NearGround = false;
  if (Animator* animator = Ready(m_Animator)) {
    animator->ResetTrigger(Triggers::Jump);
    animator->SetTrigger(Triggers::Run);
  }
  if (m_Held) {
    m_Held = false;
    Launch();  // the press made just before landing: a first jump again
  }
}

void ShadowSteed::Serve() {
  if (!m_Requested) {
    return;
  }
  m_Requested = false;
  if (m_NearGround && m_Jumps > 0) {
    m_Held = true;
  } else if (m_Jumps < m_Rules.maxJumps) {
    Launch();
  } else if (m_Jumps == m_Rules.maxJumps) {
    m_Y = m_Rules.ground;  // the glitch
    m_V = 0.0f;            // on the line at rest: it lands in the next step

    ++m_Jumps;
  }
}

void ShadowSteed::Step(std::uint32_t runStep, bool shown) {
  if (!m_Playing) {
    return;
  }
  if (runStep >= m_EndStep) {
    Stop();  // where its run ended
    return;
  }
  while (m_NextChange < m_InPlay.size() && m_InPlay[m_NextChange] <= runStep) {
    m_InPlayNow = m_NextChange % 2 == 0;
    ++m_NextChange;
  }
  const bool inPlay = m_InPlayNow;
  if (!inPlay) {
    // Between levels the steed stands on the line and presses do nothing.
    m_Y = m_Rules.ground;
    m_V = 0.0f;
    m_Jumps = 0;
    m_Requested = false;
    m_Held = false;
    m_NearGround = false;
    m_SensorTouching = true;
  } else {
    Fall();
    Serve();
  }
  while (m_NextPress < m_Presses.size() && m_Presses[m_NextPress] < runStep) {
    ++m_NextPress;
  }
  if (m_NextPress < m_Presses.size() && m_Presses[m_NextPress] == runStep) {
    m_Requested = inPlay;
    ++m_NextPress;
  }
  Show(inPlay && shown);
  GetTransform().SetPosition({m_Rules.steedX, m_Y});
  if (Animator* animator = Ready(m_Animator)) {
    animator->SetFloat(Triggers::Velocity, m_V);
  }
}

}  // namespace kolva
