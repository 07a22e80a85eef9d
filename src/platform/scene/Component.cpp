/*
 * Forwards a component's calls to its GameObject and, through that, to the Scene and its routine
 * scheduler, so m_GameObject must be set before any of them is used.
 */
#include "platform/scene/Component.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"

namespace kolva {

Transform& Component::GetTransform() const {
  return m_GameObject->GetTransform();
}
Scene& Component::GetScene() const {
  return m_GameObject->GetScene();
}
Engine& Component::GetEngine() const {
  return m_GameObject->GetScene().GetEngine();
}

void Component::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) {
    return;
  }
  m_Enabled = enabled;
  // Called after the flag has changed, so IsActiveAndEnabled already gives the new answer.
  GetScene().RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
  return m_Enabled && m_GameObject->IsActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled() || m_GameObject->IsDestroyed()) {
    return {};
  }
  // `this` is the owner key by which StopAllRoutines later finds the routine.
  return GetScene().GetRoutines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  GetScene().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
  GetScene().GetRoutines().StopAll(this);
}

}  // namespace kolva
