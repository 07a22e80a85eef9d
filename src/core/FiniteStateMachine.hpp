#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/AState.hpp"
#include "core/Event.hpp"

namespace kolva {

/// A finite-state machine keyed by integer ids. It owns its states; a state
/// belongs to one machine. Starts with no current state (INVALID).
class FiniteStateMachine final {
 public:
  FiniteStateMachine() = default;
  FiniteStateMachine(const FiniteStateMachine&) = delete;
  FiniteStateMachine& operator=(const FiniteStateMachine&) = delete;

  /// Sets the state's machine to this one and registers it under its id,
  /// replacing silently a state already registered there. A replaced state
  /// is kept alive (unreachable) until the machine goes, so nobody's pointer
  /// to it dangles. Returns the added state, valid as long as the machine.
  AState& AddState(std::unique_ptr<AState> state);
  template <class T, class... Args>
  T& AddState(Args&&... args) {
    auto state = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *state;
    AddState(std::unique_ptr<AState>(std::move(state)));
    return ref;
  }

  /// The state registered under `stateId`, or nullptr.
  AState* GetState(int stateId) const;
  template <class E>
  requires std::is_enum_v<E> AState* GetState(E stateId) const { return GetState(static_cast<int>(stateId)); }

  /// Id of the current state; INVALID when none.
  int CurrentStateId() const { return m_CurrentStateId; }
  /// GetState(CurrentStateId()).
  AState* CurrentState() const { return GetState(m_CurrentStateId); }

  /// Leaves the current state (if any) towards the state `nextStateId`,
  /// enters that one (if registered), then stores the id (INVALID when not
  /// registered) and raises OnStateChanged. While the hooks run the current
  /// id still names the previous state. Re-entering the current state leaves
  /// and enters it again.
  /// A transition asked for while one runs (from HandleEnter, HandleLeave,
  /// OnStateEnter, OnStateExit or OnStateChanged) waits until that one has
  /// ended, then runs, in the order asked; so the machine never reports a
  /// state it has already left.
  void TransitionTo(int nextStateId);
  template <class E>
  requires std::is_enum_v<E>
  void TransitionTo(E nextStateId) { TransitionTo(static_cast<int>(nextStateId)); }

  /// The current state's HandleUpdate; nothing when no state is current.
  void Update();

  /// Raised at the end of every transition.
  Event OnStateChanged;

 private:
  void RunTransition(int nextStateId);

  std::map<int, std::unique_ptr<AState>> m_States;
  std::vector<std::unique_ptr<AState>> m_Replaced;
  /// Transitions asked for while one runs, in order.
  std::vector<int> m_Pending;
  bool m_Transitioning = false;
  int m_CurrentStateId = AState::INVALID;
};

}  // namespace kolva
