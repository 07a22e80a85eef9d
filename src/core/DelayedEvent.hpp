#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/Event.hpp"

namespace kolva {

/// A delayed or repeating callback list counted down on scaled time by the
/// GlobalTimer. Shared: the timer holds it while registered, and the code
/// that registered it usually keeps its own std::shared_ptr to retime,
/// reset or remove it.
class DelayedEvent final {
 public:
  /// The id of an event the timer has not given an id yet.
  static constexpr int UNREGISTERED_ID = -2;

  /// `delayedEvent` (may be empty) becomes the only listener; the delay is
  /// both the time left and the period.
  DelayedEvent(std::function<void()> delayedEvent, float delay, bool isContinuous);
  DelayedEvent(const DelayedEvent&) = delete;
  DelayedEvent& operator=(const DelayedEvent&) = delete;

  /// One countdown step of `deltaTime` seconds. The event fires when the time
  /// left falls strictly below 0; a repeating event then restarts its full
  /// period (the overshoot is dropped). True when a one-shot event fired and
  /// is to be dropped.
  bool CheckTimer(float deltaTime);
  /// Time left = the period.
  void ResetTimer() { m_Delay = m_CashedDelay; }
  /// Sets both the time left and the period to `newTimer`.
  void SetTimer(float newTimer) { m_Delay = m_CashedDelay = newTimer; }

  /// Adds a callback, called after the earlier ones when the event fires.
  void AddListener(std::function<void()> callback) { m_Callbacks.SubscribeFunction(std::move(callback)); }

  /// Seconds left until the event fires.
  float GetDelay() const { return m_Delay; }
  /// The delay the event restarts from.
  float GetCashedDelay() const { return m_CashedDelay; }

  /// True: repeats every GetCashedDelay() seconds; false: fires once.
  bool IsContinuous;
  /// Registration id given by the timer; UNREGISTERED_ID until then.
  int id = UNREGISTERED_ID;

 private:
  friend class GlobalTimer;

  Event m_Callbacks;
  float m_Delay;
  float m_CashedDelay;
  /// The timer's pass that last counted the event down: one that leaves and
  /// rejoins the list during a pass is not counted twice in it.
  std::uint64_t m_CountedInPass = 0;
};

}  // namespace kolva
