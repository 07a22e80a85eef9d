#include "core/GlobalTimer.hpp"

#include <algorithm>
#include <cassert>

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
  const bool taken = std::any_of(m_Events.begin(), m_Events.end(),
                                 [&](const auto& e) { return e != nullptr && e->id == delayedEvent->id; });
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
  const auto it = std::find_if(m_Events.begin(), m_Events.end(),
                               [&](const auto& e) { return e != nullptr && e->id == delayedEvent->id; });
  if (it != m_Events.end()) {
    RemoveAt(static_cast<std::size_t>(it - m_Events.begin()));
  }
}

void GlobalTimer::RemoveAllEvents() {
  if (!m_Ticking) {
    m_Events.clear();
    return;
  }
  for (auto& event : m_Events) {
    event = nullptr;
  }
  m_HasRemoved = true;
}

void GlobalTimer::RemoveAt(std::size_t index) {
  if (!m_Ticking) {
    m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(index));
    return;
  }
  // The pass goes on over the same positions; the empty slot goes at its end.
  m_Events[index] = nullptr;
  m_HasRemoved = true;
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
  assert(!m_Ticking && "a timer callback ticked the timer");
  m_Ticking = true;
  ++m_Pass;
  // The length is read again before every element: callbacks may append.
  for (std::size_t i = 0; i < m_Events.size(); ++i) {
    if (m_Events[i] == nullptr || m_Events[i]->m_CountedInPass == m_Pass) {
      continue;  // taken out in this pass, or counted in it already
    }
    // A copy keeps the event alive while its callbacks run.
    const std::shared_ptr<DelayedEvent> event = m_Events[i];
    event->m_CountedInPass = m_Pass;
    // A fired one-shot leaves, unless its callback put another in its place.
    if (event->CheckTimer(deltaTime) && m_Events[i] == event) {
      RemoveAt(i);
    }
  }
  m_Ticking = false;
  if (m_HasRemoved) {
    std::erase(m_Events, nullptr);
    m_HasRemoved = false;
  }
}

void GlobalTimer::Update() {
  Tick(GetEngine().GetClock().GetDeltaTime());
}

}  // namespace kolva
