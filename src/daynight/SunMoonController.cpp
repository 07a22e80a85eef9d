/*
 * Builds one looping tween sequence that moves the two bodies, tints the game image and drives
 * m_Night, which other components read through GetNight. StartSequence goes through Reset first,
 * so a new cycle begins from the start position, the day tint and a night of 0. The stored
 * sequence is the only record of a running cycle: Reset and StopSequence kill it, and Start checks
 * it before resetting.
 */
#include "daynight/SunMoonController.hpp"

#include "core/Game.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/UiTween.hpp"
#include "ui/UI.hpp"

namespace kolva {

void SunMoonController::Register(ComponentRegistry& registry) {
  registry.Register<SunMoonController>("SunMoonController", [](SunMoonController& c, ComponentData& data) {
    const DataNode& node = data.GetNode();
    data.GetObjectRef("m_SunObject", c.m_SunObject);
    data.GetObjectRef("m_MoonObject", c.m_MoonObject);
    node.GetVec2("m_StartPosition", c.m_StartPosition, Presence::Optional);
    node.GetVec2("m_MidPoint", c.m_MidPoint, Presence::Optional);
    node.GetVec2("m_EndPoint", c.m_EndPoint, Presence::Optional);
    node.GetColor("m_DayOverlay", c.m_DayOverlay, Presence::Optional);
    node.GetColor("m_NightOverlay", c.m_NightOverlay, Presence::Optional);
  });
}

void SunMoonController::SetGameImage(RawImage* image) {
  m_GameImage = Handle<RawImage>(image);
}

RawImage* SunMoonController::GetGameImage() const {
  if (RawImage* own = m_GameImage.Get()) {
    return own;
  }
  return Game::Instance() != nullptr ? Game::UI().GameImage() : nullptr;
}

void SunMoonController::Start() {
  // The object is made hidden; its first step usually comes with the
  // StartSequence that shows it, whose cycle must not be undone.
  if (!IsRunning()) {
    Reset();
  }
}

// The sequence is killed first, so that no tween is left to write over the values set here. Either
// body or the image may be missing; the rest is still reset.
void SunMoonController::Reset() {
  m_DayNightSequence.Kill();
  for (GameObject* body : {m_SunObject.Get(), m_MoonObject.Get()}) {
    if (body != nullptr) {
      body->GetTransform().SetPosition(m_StartPosition);
    }
  }
  if (RawImage* image = GetGameImage()) {
    image->SetColor(m_DayOverlay);
  }
  m_Night = 0.0f;
}

// Cheap to call at every step, as NightLook does: the sun object is touched only when the value
// changes.
void SunMoonController::SetSunShown(bool shown) {
  if (shown == m_SunShown) {
    return;
  }
  m_SunShown = shown;
  if (GameObject* sun = m_SunObject.Get()) {
    sun->SetActive(shown);
  }
}

// The night amount also keeps its last value, so a world's look goes on showing it while this
// object is active.
void SunMoonController::StopSequence() {
  m_DayNightSequence.Kill();
}

void SunMoonController::Hide() {
  // Must come before any thought of the object being gone from view: the tint sits on the game
  // image, which deactivating this object does not reset.
  Reset();
  GetGameObject().SetActive(false);
}

void SunMoonController::StartSequence(float time) {
  GetGameObject().SetActive(true);
  Reset();
  m_CycleTime = time;
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  GameObject* sun = m_SunObject.Get();
  GameObject* moon = m_MoonObject.Get();
  // Without these there is no cycle: the object stays active at its reset state, with m_CycleTime
  // already set and IsRunning false.
  if (tweens == nullptr || sun == nullptr || moon == nullptr) {
    return;
  }
  // For a level of 60 seconds q is 15: the moon sets off at 30, is at its mid point at 45 and at
  // its end at 60.
  const float q = time * 0.25f;
  Sequence sequence = tweens->CreateSequence(GetGameObject().GetHandle());
  sequence.Append(tweens->Move(sun->GetTransform(), m_MidPoint, q).SetEase(Ease::Linear));
  sequence.Append(tweens->Move(sun->GetTransform(), m_EndPoint, q).SetEase(Ease::Linear));
  sequence.Append(tweens->Move(moon->GetTransform(), m_MidPoint, q).SetEase(Ease::Linear));
  // Looked up once per cycle, so an image given later through SetGameImage is not tinted by the
  // cycle already built. With no image the night amount still runs.
  RawImage* image = GetGameImage();
  if (image != nullptr) {
    sequence.Join(UiTween::Color(*tweens, *image, m_NightOverlay, q).SetEase(Ease::OutExpo));
  }
  const ObjectHandle owner = GetGameObject().GetHandle();
  // The tween functions hold a handle, not the bare pointer, and check it at each call, as they
  // may be called after the controller is gone.
  const Handle<SunMoonController> self(this);
  auto getNight = [self]() { return self.Get() != nullptr ? self.Get()->m_Night : 0.0f; };
  auto setNight = [self](float night) {
    if (SunMoonController* controller = self.Get()) {
      controller->m_Night = night;
    }
  };
  // Join runs this beside the move appended last, the moon's rise, so it has to stand before the
  // next Append.
  sequence.Join(tweens->To(owner, getNight, setNight, 1.0f, q).SetEase(Ease::OutExpo));
  sequence.Append(tweens->Move(moon->GetTransform(), m_EndPoint, q).SetEase(Ease::Linear));
  if (image != nullptr) {
    sequence.Join(UiTween::Color(*tweens, *image, m_DayOverlay, q).SetEase(Ease::InExpo));
  }
  sequence.Join(tweens->To(owner, getNight, setNight, 0.0f, q).SetEase(Ease::InExpo));
  // Part of the sequence, so it runs at the end of each loop. Tint and night need no reset here,
  // as phase 4 has just brought them back to day.
  sequence.AppendCallback([self = Handle<SunMoonController>(this)]() {
    if (SunMoonController* controller = self.Get()) {
      for (GameObject* body : {controller->m_SunObject.Get(), controller->m_MoonObject.Get()}) {
        if (body != nullptr) {
          body->GetTransform().SetPosition(controller->m_StartPosition);
        }
      }
    }
  });
  sequence.SetLoops(-1);
  m_DayNightSequence = sequence;
}

}  // namespace kolva
