/*
 * Runs state changes strictly one at a time over states looked up by id. RunTransition does a
 * single change, while TransitionTo guards it with a flag. A request made during a change joins a
 * queue, which the outermost TransitionTo empties before it returns.
 */
#include "core/FiniteStateMachine.hpp"

#include <cassert>

namespace kolva {

AState& FiniteStateMachine::AddState(std::unique_ptr<AState> state) {
  assert(state != nullptr && "AddState needs a state");
  AState& ref = *state;
  state->SetParent(this);
  // For a taken id this inserts nothing and yields the old slot, whose state must move to
  // m_Replaced before the assignment below would destroy it.
  auto [it, inserted] = m_States.try_emplace(state->StateId());
  if (!inserted) {
    m_Replaced.push_back(std::move(it->second));
  }
  it->second = std::move(state);
  return ref;
}

AState* FiniteStateMachine::GetState(int stateId) const {
  const auto it = m_States.find(stateId);
  return it != m_States.end() ? it->second.get() : nullptr;
}

void FiniteStateMachine::TransitionTo(int nextStateId) {
  if (m_Transitioning) {
    m_Pending.push_back(nextStateId);
    return;
  }
  m_Transitioning = true;
  RunTransition(nextStateId);
  // Index loop: a transition run from here may ask for more.
  for (std::size_t i = 0; i < m_Pending.size(); ++i) {
    RunTransition(m_Pending[i]);
  }
  m_Pending.clear();
  m_Transitioning = false;
}

void FiniteStateMachine::RunTransition(int nextStateId) {
  AState* prev = GetState(m_CurrentStateId);
  AState* next = GetState(nextStateId);
  int storedId = nextStateId;
  if (prev != nullptr) {
    prev->Leave(next);
  }
  if (next != nullptr) {
    next->Enter(prev);
  } else {
    storedId = AState::INVALID;
  }
  m_CurrentStateId = storedId;
  OnStateChanged.Raise();
}

void FiniteStateMachine::Update() {
  if (AState* current = CurrentState()) {
    current->Update();
  }
}

}  // namespace kolva
