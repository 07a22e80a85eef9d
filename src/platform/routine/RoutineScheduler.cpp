#include "platform/routine/RoutineScheduler.hpp"

#include <algorithm>

#include "platform/time/Clock.hpp"

namespace kolva {

namespace {
// A wait of N seconds ends on the step where the accumulated deltas reach N;
// the tolerance keeps 60 steps of 1/60 s equal to one second.
constexpr double WAIT_EPSILON = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto* list : {&m_Entries, &m_Started}) {
    for (Entry& e : *list) {
      if (e.root) {
        e.root.destroy();
      }
    }
  }
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
  Routine::Handle leaf = root;
  while (leaf.promise().child) {
    leaf = leaf.promise().child;
  }
  return leaf;
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  Entry entry{routine.Release(), owner, std::make_shared<RoutineControl>()};
  RoutineHandle handle(entry.control);
  if (!entry.root) {
    entry.control->state = RoutineState::Finished;
    return handle;
  }
  // Run to the first wait now, as a caller expects.
  entry.root.resume();
  if (entry.root.done()) {
    Finish(entry);
    return handle;
  }
  if (m_Resuming) {
    m_Started.push_back(std::move(entry));
  } else {
    m_Entries.push_back(std::move(entry));
  }
  return handle;
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.control->state == RoutineState::Running) {
    entry.control->state = RoutineState::Finished;
  }
  if (entry.root) {
    entry.root.destroy();
    entry.root = {};
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (handle.m_Control && handle.m_Control->state == RoutineState::Running) {
    // The frame is destroyed later at one point: it may be the one running now.
    handle.m_Control->state = RoutineState::Stopped;
  }
}

void RoutineScheduler::StopAll(const void* owner) {
  for (auto* list : {&m_Entries, &m_Started}) {
    for (Entry& e : *list) {
      if (e.owner == owner && e.control->state == RoutineState::Running) {
        e.control->state = RoutineState::Stopped;
      }
    }
  }
  if (!m_Resuming) {
    DropEnded(m_Entries);
  }
}

std::size_t RoutineScheduler::CountRunning(const void* owner) const {
  std::size_t n = 0;
  for (const auto* list : {&m_Entries, &m_Started}) {
    for (const Entry& e : *list) {
      if (e.owner == owner && e.control->state == RoutineState::Running) {
        ++n;
      }
    }
  }
  return n;
}

bool RoutineScheduler::IsDue(Routine::promise_type& leaf, const Clock& clock) {
  switch (leaf.wait) {
    case RoutineWait::None:
    case RoutineWait::NextStep:
      return true;
    case RoutineWait::ScaledSeconds:
      leaf.waited += clock.GetDeltaTime();
      return leaf.waited + WAIT_EPSILON >= leaf.waitSeconds;
    case RoutineWait::UnscaledSeconds:
      leaf.waited += clock.GetUnscaledDeltaTime();
      return leaf.waited + WAIT_EPSILON >= leaf.waitSeconds;
  }
  return true;
}

void RoutineScheduler::DropEnded(std::vector<Entry>& entries) {
  for (Entry& e : entries) {
    if (e.control->state != RoutineState::Running) {
      Finish(e);
    }
  }
  std::erase_if(entries, [](const Entry& e) { return !e.root; });
}

void RoutineScheduler::ResumeAll(const Clock& clock) {
  m_Resuming = true;
  // Index loop: routines started from inside a routine go to m_Started.
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    Entry& e = m_Entries[i];
    if (e.control->state != RoutineState::Running || !e.root) {
      continue;
    }
    Routine::Handle leaf = Leaf(e.root);
    if (!IsDue(leaf.promise(), clock)) {
      continue;
    }
    leaf.promise().wait = RoutineWait::None;
    leaf.resume();
    if (m_Entries[i].root.done()) {
      Finish(m_Entries[i]);
    }
  }
  m_Resuming = false;
  DropEnded(m_Entries);
  for (Entry& e : m_Started) {
    m_Entries.push_back(std::move(e));
  }
  m_Started.clear();
  DropEnded(m_Entries);
}

}  // namespace kolva
