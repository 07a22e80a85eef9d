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
  auto control = std::make_shared<RoutineControl>();
  RoutineHandle handle(control);
  Routine::Handle root = routine.Release();  // not const: resume() is not const everywhere
  if (!root) {
    control->state = RoutineState::Finished;
    return handle;
  }
  // Listed before it runs, so that StopAll during its first run reaches it;
  // its frame is destroyed only once no routine is running.
  m_Started.push_back(Entry{root, owner, control});
  ++m_Busy;
  root.resume();  // to the first wait now, as a caller expects
  --m_Busy;
  if (root.done()) {
    if (control->state == RoutineState::Running) {
      control->state = RoutineState::Finished;
    }
  } else {
    StampWait(root);
  }
  if (m_Busy == 0) {
    JoinStarted();
  }
  return handle;
}

void RoutineScheduler::StampWait(Routine::Handle root) const {
  Routine::promise_type& leaf = Leaf(root).promise();
  if (!leaf.waitStamped) {
    leaf.waitStamped = true;
    leaf.waitStep = m_Clock != nullptr ? m_Clock->GetFrameCount() : 0;
  }
}

void RoutineScheduler::JoinStarted() {
  DropEnded(m_Started);
  for (Entry& e : m_Started) {
    m_Entries.push_back(std::move(e));
  }
  m_Started.clear();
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
  if (m_Busy == 0) {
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
  if (leaf.wait != RoutineWait::None && leaf.waitStamped && leaf.waitStep >= clock.GetFrameCount()) {
    return false;  // begun during this step: its time starts with the next
  }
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
  ++m_Busy;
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
    } else {
      StampWait(m_Entries[i].root);
    }
  }
  --m_Busy;
  if (m_Busy == 0) {
    DropEnded(m_Entries);
    JoinStarted();
  }
}

}  // namespace kolva
