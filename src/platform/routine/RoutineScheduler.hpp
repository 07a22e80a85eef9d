#pragma once

#include <cstddef>
#include <vector>

#include "platform/routine/Routine.hpp"
#include "platform/routine/RoutineHandle.hpp"

namespace kolva {

class Clock;

/// Runs every started routine of a scene. Owned by the Scene; components
/// reach it through Component::StartRoutine and friends. Each routine has an
/// owner key (the component that started it) so that all routines of one
/// owner can be stopped together.
class RoutineScheduler final {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  /// Destroys every routine frame still held.
  ~RoutineScheduler();

  /// The clock whose step count dates the start of each wait, so that a wait
  /// begun during a step (in an Update, say) counts from the next step. Set
  /// once by the Scene; without one, every wait counts from the next
  /// ResumeAll.
  void SetClock(const Clock* clock) { m_Clock = clock; }

  /// Takes the routine, runs it at once to its first wait and keeps it until
  /// it ends or is stopped. `owner` identifies who started it. A stop that
  /// reaches the routine during that first run (its owner deactivated, say)
  /// ends it at its first wait; the returned handle then reads Stopped.
  RoutineHandle Start(const void* owner, Routine routine);

  /// Stops one routine; nothing happens if it has already ended.
  void Stop(const RoutineHandle& handle);

  /// Stops every running routine started by `owner`.
  void StopAll(const void* owner);

  /// Number of routines `owner` has running.
  std::size_t CountRunning(const void* owner) const;

  /// Resumes every routine whose wait is over, with the deltas of `clock`'s
  /// current step. Routines started during this call first wait a step.
  /// Called once per step by the Scene.
  void ResumeAll(const Clock& clock);

  /// Number of routines held (running ones and ended ones not yet dropped).
  std::size_t Size() const { return m_Entries.size() + m_Started.size(); }

 private:
  struct Entry {
    Routine::Handle root;
    const void* owner = nullptr;
    std::shared_ptr<RoutineControl> control;
  };

  static Routine::Handle Leaf(Routine::Handle root);
  static bool IsDue(Routine::promise_type& leaf, const Clock& clock);
  void DropEnded(std::vector<Entry>& entries);
  void StampWait(Routine::Handle root) const;
  void JoinStarted();
  static void Finish(Entry& entry);

  std::vector<Entry> m_Entries;
  std::vector<Entry> m_Started;  // started while a routine runs; joined when none does
  const Clock* m_Clock = nullptr;
  int m_Busy = 0;  // routines running now (ResumeAll counts as one); frames are destroyed only at 0
};

}  // namespace kolva
