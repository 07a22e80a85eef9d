/*
 * Checks the order in which a state machine runs its hooks and events when it changes state, by
 * having them all write to one log that is compared as a whole. RecordingState logs its hooks
 * together with the id the machine reports at that moment, and the fixture adds lines for the
 * enter and change events. Later tests ask for transitions from inside a transition, and the last
 * ones look at states on their own and at a sub-state's two owners.
 */
#include "core/FiniteStateMachine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AGameplaySubState.hpp"

namespace kolva {
namespace {

// A transition hands its hooks a null state when there is nothing to leave or to enter, so that
// needs a name as well.
std::string Name(const AState* s) {
  return s == nullptr ? "none" : std::to_string(s->StateId());
}

// Records every hook with what it was given and what the machine said then.
class RecordingState final : public AState {
 public:
  RecordingState(int id, std::vector<std::string>& log) : AState(id), m_Log(log) {}
  void HandleEnter(AState* prev) override {
    // Reads the id through the parent, so this hook needs a state that has been added to a
    // machine. The logged id shows whether the machine has already switched.
    m_Log.push_back("enter " + std::to_string(StateId()) + " from " + Name(prev) + " current " +
                    std::to_string(GetParent()->CurrentStateId()));
    if (onEnter) {
      onEnter();
    }
  }
  void HandleLeave(AState* next) override {
    m_Log.push_back("leave " + std::to_string(StateId()) + " to " + Name(next) + " current " +
                    std::to_string(GetParent()->CurrentStateId()));
    if (onLeave) {
      onLeave();
    }
  }
  void HandleUpdate() override { m_Log.push_back("update " + std::to_string(StateId())); }

  /// Run at the end of HandleEnter / HandleLeave.
  std::function<void()> onEnter;
  std::function<void()> onLeave;

 private:
  // Held by reference: the log must outlive the state.
  std::vector<std::string>& m_Log;
};

class FiniteStateMachineTest : public ::testing::Test {
 protected:
  FiniteStateMachineTest() {
    fsm.OnStateChanged.SubscribeFunction([this] { log.push_back("changed " + std::to_string(fsm.CurrentStateId())); });
  }
  // Creates the state inside the machine and logs its enter event. The returned reference lets a
  // test add hooks of its own.
  RecordingState& Add(int id) {
    auto& state = fsm.AddState<RecordingState>(id, log);
    state.OnStateEnter.SubscribeFunction([this, id] { log.push_back("raised enter " + std::to_string(id)); });
    return state;
  }
  // Declared before the machine and so destroyed after it, since the states refer to this log.
  std::vector<std::string> log;
  FiniteStateMachine fsm;
};

TEST_F(FiniteStateMachineTest, TransitionLeavesThenEntersThenStoresTheIdThenRaises) {
  Add(0);
  Add(1);
  EXPECT_EQ(fsm.CurrentStateId(), AState::INVALID);
  fsm.TransitionTo(0);
  fsm.TransitionTo(1);
  // "enter 1 from 0 current 0" is the line to note: both hooks still see the old id, and the new
  // one shows by the time the change is raised.
  EXPECT_EQ(log, (std::vector<std::string>{"enter 0 from none current -1", "raised enter 0", "changed 0",
                                           "leave 0 to 1 current 0", "enter 1 from 0 current 0", "raised enter 1",
                                           "changed 1"}));
  EXPECT_EQ(fsm.CurrentState(), fsm.GetState(1));
}

// Asking for the current state is not ignored: the state gets itself as both next and previous,
// and the change is raised again.
TEST_F(FiniteStateMachineTest, ReenteringTheCurrentStateLeavesAndEntersItAgain) {
  Add(2);
  fsm.TransitionTo(2);
  log.clear();
  fsm.TransitionTo(2);
  EXPECT_EQ(log, (std::vector<std::string>{"leave 2 to 2 current 2", "enter 2 from 2 current 2", "raised enter 2",
                                           "changed 2"}));
}

// An id without a state is not refused. State 0 is left with a null next state, no enter follows,
// and the stored id becomes -1 rather than 7.
TEST_F(FiniteStateMachineTest, UnregisteredIdLeavesTheCurrentStateAndStoresInvalid) {
  Add(0);
  fsm.TransitionTo(0);
  log.clear();
  fsm.TransitionTo(7);
  EXPECT_EQ(log, (std::vector<std::string>{"leave 0 to none current 0", "changed -1"}));
  EXPECT_EQ(fsm.CurrentState(), nullptr);
  fsm.Update();  // nothing current: nothing happens
  log.clear();
  fsm.TransitionTo(0);  // leaves nothing
  EXPECT_EQ(log, (std::vector<std::string>{"enter 0 from none current -1", "raised enter 0", "changed 0"}));
}

// The change is raised even though the id was invalid before and stays so.
TEST_F(FiniteStateMachineTest, EmptyMachineOnlyRaisesTheChange) {
  fsm.TransitionTo(3);
  EXPECT_EQ(log, (std::vector<std::string>{"changed -1"}));
  EXPECT_EQ(fsm.CurrentStateId(), AState::INVALID);
}

// Lookups by id find the newer state, while the reference to the older one stays usable, as its
// parent pointer shows.
TEST_F(FiniteStateMachineTest, AddingUnderATakenIdReplacesTheFirstState) {
  RecordingState& first = Add(1);
  RecordingState& second = Add(1);
  EXPECT_EQ(fsm.GetState(1), &second);
  EXPECT_EQ(first.GetParent(), &fsm);  // still points at the machine, and still alive
  fsm.TransitionTo(1);
  fsm.Update();
  EXPECT_EQ(log.back(), "update 1");
  EXPECT_EQ(fsm.CurrentState(), &second);
}

TEST_F(FiniteStateMachineTest, UpdateTicksOnlyTheCurrentState) {
  Add(0);
  Add(1);
  fsm.Update();
  EXPECT_TRUE(log.empty());
  fsm.TransitionTo(1);
  log.clear();
  fsm.Update();
  fsm.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"update 1", "update 1"}));
}

TEST_F(FiniteStateMachineTest, LeavingRaisesOnStateExitAfterHandleLeave) {
  RecordingState& zero = Add(0);
  Add(1);
  zero.OnStateExit.SubscribeFunction([this] { log.push_back("raised exit 0"); });
  fsm.TransitionTo(0);
  log.clear();
  fsm.TransitionTo(1);
  // The hook comes before the event, so listeners hear of the exit once the state's own leaving
  // code has run.
  EXPECT_EQ(log[0], "leave 0 to 1 current 0");
  EXPECT_EQ(log[1], "raised exit 0");
}

TEST(FiniteStateMachineNestingTest, TransitionAskedForInsideATransitionRunsWhenItHasEnded) {
  // Each case starts a fresh machine in state 0, then asks for 1 while one
  // of the hooks of that transition asks for more.
  struct Machine {
    std::vector<std::string> log;
    FiniteStateMachine fsm;
    RecordingState* states[3] = {};
    Machine() {
      for (int id = 0; id < 3; ++id) {
        states[id] = &fsm.AddState<RecordingState>(id, log);
        states[id]->OnStateEnter.SubscribeFunction([this, id] { log.push_back("raised enter " + std::to_string(id)); });
      }
      fsm.OnStateChanged.SubscribeFunction(
          [this] { log.push_back("changed " + std::to_string(fsm.CurrentStateId())); });
      fsm.TransitionTo(0);
      // Drops the lines of the move into state 0, so that the log starts with the transition under
      // test.
      log.clear();
    }
  };
  // The full log of 0 to 1 comes before any line of 1 to 2. A nested request that ran at once
  // would put "leave" lines between "enter 1" and "changed 1".
  const std::vector<std::string> toOneThenTwo{
      "leave 0 to 1 current 0", "enter 1 from 0 current 0", "raised enter 1", "changed 1",
      // only then the one asked for
      "leave 1 to 2 current 1", "enter 2 from 1 current 1", "raised enter 2", "changed 2"};
  std::vector<std::string> twoThenZero = toOneThenTwo;
  twoThenZero.insert(twoThenZero.end(),
                     {"leave 2 to 0 current 2", "enter 0 from 2 current 2", "raised enter 0", "changed 0"});
  const struct {
    const char* where;
    // Installs the nested request before the transition starts. A plain function pointer is
    // enough, as the cases capture nothing and get the machine as an argument.
    void (*ask)(Machine&);
    std::vector<std::string> log;
    int finalId;
  } cases[] = {
      {"HandleEnter", [](Machine& m) { m.states[1]->onEnter = [&m] { m.fsm.TransitionTo(2); }; }, toOneThenTwo, 2},
      {"HandleLeave", [](Machine& m) { m.states[0]->onLeave = [&m] { m.fsm.TransitionTo(2); }; }, toOneThenTwo, 2},
      {"OnStateEnter", [](Machine& m) { m.states[1]->OnStateEnter.SubscribeFunction([&m] { m.fsm.TransitionTo(2); }); },
       toOneThenTwo, 2},
      {"two asks, run in order",
       [](Machine& m) {
         // Both requests are kept, and in order: the machine goes 0, 1, 2, 0. Keeping just the
         // latest would skip state 2.
         m.states[1]->onEnter = [&m] {
           m.fsm.TransitionTo(2);
           m.fsm.TransitionTo(0);
         };
       },
       twoThenZero, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Machine m;
    c.ask(m);
    // Returns after the queued transitions have run too, so the log and the final id can be
    // checked right away.
    m.fsm.TransitionTo(1);
    EXPECT_EQ(m.log, c.log);
    EXPECT_EQ(m.fsm.CurrentStateId(), c.finalId);
  }
}

// A state built by hand has no machine, so its hooks must not be run here: RecordingState reads
// the id through its parent.
TEST(AStateTest, StartsNotInteractableWithoutMachine) {
  std::vector<std::string> log;
  RecordingState state(4, log);
  EXPECT_FALSE(state.IsInteractable());
  EXPECT_EQ(state.StateId(), 4);
  EXPECT_EQ(state.GetParent(), nullptr);
}

}  // namespace
}  // namespace kolva

namespace kolva {
// Declared outside the unnamed namespace; inside it, this would be a different type from
// kolva::GameplayState.
class GameplayState;
namespace {

class SubState final : public AGameplaySubState {
 public:
  SubState(int id, GameplayState* parent) : AGameplaySubState(id, parent) {}
  void HandleEnter(AState*) override {}
  void HandleLeave(AState*) override {}
  void HandleUpdate() override {}
};

// A sub-state has two links: the machine that runs it, set when it is added, and the gameplay
// state passed to its constructor. Neither may replace the other.
TEST(AGameplaySubStateTest, KeepsItsGameplayStateBesideTheMachine) {
  auto* owner = reinterpret_cast<GameplayState*>(0x10);  // only compared, never used
  FiniteStateMachine subMachine;
  SubState& sub = subMachine.AddState<SubState>(2, owner);
  EXPECT_EQ(sub.GetGameplayState(), owner);
  EXPECT_EQ(sub.GetParent(), &subMachine);
}

}  // namespace
}  // namespace kolva
