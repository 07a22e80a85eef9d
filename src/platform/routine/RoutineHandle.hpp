#pragma once

#include <memory>

namespace kolva {

/// Lifecycle of a started routine.
enum class RoutineState {
  Running,   ///< started and not yet ended
  Finished,  ///< ran to its end
  Stopped,   ///< stopped from outside (StopRoutine, StopAllRoutines, owner disabled or destroyed)
};

struct RoutineControl;

/// Refers to a started routine; cheap to copy, safe to keep after the routine
/// and its owner are gone (it then reports Finished or Stopped). An empty
/// handle reports Stopped.
class RoutineHandle final {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineControl> control) : m_Control(std::move(control)) {}

  RoutineState GetState() const;
  bool IsRunning() const { return GetState() == RoutineState::Running; }
  bool IsValid() const { return m_Control != nullptr; }
  bool operator==(const RoutineHandle& other) const { return m_Control == other.m_Control; }

 private:
  friend class RoutineScheduler;
  std::shared_ptr<RoutineControl> m_Control;
};

/// Shared between the scheduler and handles. Internal.
struct RoutineControl final {
  RoutineState state = RoutineState::Running;
};

inline RoutineState RoutineHandle::GetState() const {
  return m_Control ? m_Control->state : RoutineState::Stopped;
}

}  // namespace kolva
