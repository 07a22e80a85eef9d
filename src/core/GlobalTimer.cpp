#include "core/GlobalTimer.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"

namespace kolva {

void GlobalTimer::Awake() {
  // The game holds a handful of events; room for them up front keeps the
  // per-step path free of allocations.
  m_Events.reserve(16);
}

std::shared_ptr<DelayedEvent> GlobalTimer::NewDelayedEvent(std::function<void()> delayedEvent, float delay,
                                                           bool continuous) {
  auto event = std::make_shared<DelayedEvent>(std::move(delayedEvent), delay, continuous);
  event->id = m_NextId++;
  m_Events.push_back(event);
  return event;
}

std::shared_ptr<DelayedEvent> GlobalTimer::NewDelayedEvent(float delay, bool continuous) {
  return NewDelayedEvent(nullptr, delay, continuous);
}

void GlobalTimer::AddDelayedEvent(const std::shared_ptr<DelayedEvent>& delayedEvent) {
  if (delayedEvent == nullptr) {
    return;
  }
  const bool taken =
      std::any_of(m_Events.begin(), m_Events.end(), [&](const auto& e) { return e->id == delayedEvent->id; });
  if (taken) {
    return;
  }
  delayedEvent->id = m_NextId++;
  m_Events.push_back(delayedEvent);
}

void GlobalTimer::RemoveEvent(const std::shared_ptr<DelayedEvent>& delayedEvent) {
  if (delayedEvent == nullptr) {
    return;
  }
  const auto it =
      std::find_if(m_Events.begin(), m_Events.end(), [&](const auto& e) { return e->id == delayedEvent->id; });
  if (it != m_Events.end()) {
    m_Events.erase(it);
  }
}

void GlobalTimer::ResetEvent(const std::shared_ptr<DelayedEvent>& delayedEvent) {
  if (delayedEvent == nullptr) {
    return;
  }
  delayedEvent->ResetTimer();
  if (std::find(m_Events.begin(), m_Events.end(), delayedEvent) == m_Events.end()) {
    m_Events.push_back(delayedEvent);
  }
}

void GlobalTimer::SwapEvents(const std::shared_ptr<DelayedEvent>& oldEvent,
                             const std::shared_ptr<DelayedEvent>& newEvent) {
  if (newEvent == nullptr) {
    return;
  }
  if (oldEvent != nullptr) {
    oldEvent->ResetTimer();
  }
  newEvent->ResetTimer();
  const auto it = std::find(m_Events.begin(), m_Events.end(), oldEvent);
  if (oldEvent != nullptr && it != m_Events.end()) {
    *it = newEvent;
  } else {
    m_Events.push_back(newEvent);
  }
}

void GlobalTimer::Tick(float deltaTime) {
  // The length is read again before every element: callbacks may append.
  for (std::size_t i = 0; i < m_Events.size();) {
    // A copy keeps the event alive while its callbacks run.
    const std::shared_ptr<DelayedEvent> event = m_Events[i];
    const bool fired = event->CheckTimer(deltaTime);
    // Normally the event is still at i. A callback that took events out of
    // the list moved it (or removed it); carry on from where it is now so
    // that no event behind it loses its countdown for this frame.
    std::size_t at = i;
    if (at >= m_Events.size() || m_Events[at] != event) {
      const auto it = std::find(m_Events.begin(), m_Events.end(), event);
      if (it == m_Events.end()) {
        continue;  // gone already: the next event has moved up to i
      }
      at = static_cast<std::size_t>(it - m_Events.begin());
    }
    if (fired) {
      // A fired one-shot leaves the list; the next event moves up to its place.
      m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(at));
      i = at;
    } else {
      i = at + 1;
    }
  }
}

void GlobalTimer::Update() {
  Tick(GetEngine().GetClock().GetDeltaTime());
}

}  // namespace kolva
