#pragma once

#include "core/Event.hpp"

namespace kolva {

class FiniteStateMachine;

/// A state of a FiniteStateMachine: three hooks for entering, leaving and the
/// per-frame update. States are created once with their machine, which owns
/// them, and entered again and again; each HandleEnter resets what must not
/// carry over from the last visit.
class AState {
 public:
  /// The id that stands for no state at all.
  static constexpr int INVALID = -1;

  /// Stores the id; not interactable, no handlers, no machine yet.
  explicit AState(int id) : m_StateId(id) {}
  AState(const AState&) = delete;
  AState& operator=(const AState&) = delete;
  virtual ~AState() = default;

  /// Whether the state currently accepts button presses.
  bool IsInteractable() const { return m_Interactable; }
  /// The id given at construction.
  int StateId() const { return m_StateId; }

  /// Sets the machine that holds the state (FiniteStateMachine::AddState does).
  void SetParent(FiniteStateMachine* fsm) { m_ParentState = fsm; }
  /// The machine that holds the state, or nullptr before it was added.
  FiniteStateMachine* GetParent() const { return m_ParentState; }

  /// HandleEnter(prevState), then raises OnStateEnter. `prevState` may be nullptr.
  void Enter(AState* prevState);
  /// HandleLeave(nextState), then raises OnStateExit. `nextState` may be nullptr.
  void Leave(AState* nextState);
  /// HandleUpdate().
  void Update() { HandleUpdate(); }

  /// The state's entry: `prevState` is the state left, or nullptr for none.
  virtual void HandleEnter(AState* prevState) = 0;
  /// The state's exit: `nextState` is the state about to be entered, or
  /// nullptr when the target id is not registered.
  virtual void HandleLeave(AState* nextState) = 0;
  /// Per-frame work while the state is current.
  virtual void HandleUpdate() = 0;

  /// The machine of the state's own sub-states (the gameplay state's game
  /// loop, level transition and game over), or nullptr for a state without
  /// any. Lets lower parts ask which sub-state runs without knowing the class.
  virtual FiniteStateMachine* SubStates() const { return nullptr; }

  /// Raised when the state has been entered (after HandleEnter).
  Event OnStateEnter;
  /// Raised when the state has been left (after HandleLeave).
  Event OnStateExit;

 protected:
  /// Set by the states that take button presses; the base never writes it.
  bool m_Interactable = false;
  /// The machine that holds this state; not owned.
  FiniteStateMachine* m_ParentState = nullptr;

 private:
  int m_StateId;
};

}  // namespace kolva
