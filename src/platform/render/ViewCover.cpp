#include "platform/render/ViewCover.hpp"

#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

namespace {

/// How far past an edge the view must reach before anything changes, in
/// world units (well under a pixel of a 16:9 screen's rounding).
constexpr float SLACK = 0.01f;

void Show(const Handle<GameObject>& object, bool shown) {
  if (GameObject* target = object.Get(); target != nullptr && target->IsActiveSelf() != shown) {
    target->SetActive(shown);
  }
}

}  // namespace

void ViewCover::Register(ComponentRegistry& registry) {
  registry.Register<ViewCover>("ViewCover", [](ViewCover& cover, ComponentData& data) {
    int keep = 0;
    if (data.GetNode().GetChoice("keep", {"None", "Bottom", "Top"}, keep, Presence::Optional)) {
      cover.SetKeep(static_cast<Keep>(keep));
    }
    data.GetObjectRef("above", cover.m_Above, Presence::Optional);
    data.GetObjectRef("below", cover.m_Below, Presence::Optional);
  });
}

void ViewCover::Awake() {
  m_Renderer = Handle<SpriteRenderer>(GetGameObject().GetComponent<SpriteRenderer>());
  m_LocalPosition = GetTransform().GetLocalPosition();
  m_LocalScale = GetTransform().GetLocalScale();
}

void ViewCover::OnEnable() {
  m_LastViewHeight = -1.0f;  // the screen may have changed while it was away
  LateUpdate();
}

void ViewCover::LateUpdate() {
  const float aspect = GetEngine().GetDevice().GetAspectRatio();
  if (aspect <= 0.0f) {
    return;
  }
  const float height = Camera::VIEW_WIDTH / aspect;
  float center = 0.0f;
  if (const RenderSystem* render = GetEngine().FindSystem<RenderSystem>()) {
    if (const Camera* camera = render->GetMainCamera()) {
      center = camera->GetTransform().GetPosition().y;
    }
  }
  if (height == m_LastViewHeight && center == m_LastViewCenter) {
    return;
  }
  const SpriteRenderer* renderer = m_Renderer.Get();
  if (renderer == nullptr || renderer->GetSprite() == nullptr) {
    return;  // its sprite is looked up when it wakes: fitted in a later step
  }
  m_LastViewHeight = height;
  m_LastViewCenter = center;
  Fit(center - height * 0.5f, center + height * 0.5f);
}

void ViewCover::Fit(float viewBottom, float viewTop) {
  Transform& transform = GetTransform();
  transform.SetLocalPosition(m_LocalPosition);
  transform.SetLocalScale(m_LocalScale);
  m_Stretch = 1.0f;
  const Bounds bounds = m_Renderer.Get()->GetBounds();
  const float bottom = bounds.GetMin().y;
  const float top = bounds.GetMax().y;
  const float picture = top - bottom;
  const bool pastTop = viewTop > top + SLACK;
  const bool pastBottom = viewBottom < bottom - SLACK;
  Show(m_Above, pastTop);
  Show(m_Below, pastBottom);
  if (picture <= 0.0f) {
    return;
  }
  float grow = 0.0f;  // world units the picture grows by, towards its free edge
  if (m_Keep == Keep::Bottom && pastTop) {
    grow = viewTop - top;
  } else if (m_Keep == Keep::Top && pastBottom) {
    grow = bottom - viewBottom;
  }
  if (grow <= 0.0f) {
    return;
  }
  m_Stretch = (picture + grow) / picture;
  // The centre moves half the growth towards the free edge; in the parent's
  // units when the parent is scaled.
  const GameObject* parent = GetGameObject().GetParent();
  const float parentScale = parent != nullptr ? std::fabs(parent->GetTransform().GetLossyScale().y) : 1.0f;
  const float shift = 0.5f * grow / (parentScale > 0.0f ? parentScale : 1.0f);
  transform.SetLocalScale({m_LocalScale.x, m_LocalScale.y * m_Stretch});
  transform.SetLocalPosition({m_LocalPosition.x, m_LocalPosition.y + (m_Keep == Keep::Bottom ? shift : -shift)});
}

}  // namespace kolva
