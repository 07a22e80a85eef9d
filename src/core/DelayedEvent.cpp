/*
 * Counts a callback list down and tells the caller when to drop it.
 */
#include "core/DelayedEvent.hpp"

namespace kolva {

DelayedEvent::DelayedEvent(std::function<void()> delayedEvent, float delay, bool isContinuous)
    : IsContinuous(isContinuous), m_Delay(delay), m_CashedDelay(delay) {
  if (delayedEvent) {
    m_Callbacks.SubscribeFunction(std::move(delayedEvent));
  }
}

bool DelayedEvent::CheckTimer(float deltaTime) {
  m_Delay -= deltaTime;
  // With a delay of 1 and steps of 0.5, the second step leaves exactly 0 and does not fire; the
  // third does.
  if (!(m_Delay < 0.0f)) {
    return false;
  }
  m_Callbacks.Raise();
  if (IsContinuous) {
    m_Delay = m_CashedDelay;
    return false;
  }
  return true;
}

}  // namespace kolva
