/*
 * Checks how coroutine routines are started, resumed and stopped by running an engine step by
 * step. Small components hold the routines and note the step count as they go; the tests start
 * them, call RunSteps and compare the logs, counters and handle states. The expected numbers rest
 * on 60 steps to a second and on whether a routine was started before the first step or during
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

/// A component whose routines write what they do into a log.
class Worker final : public Component {
 public:
  KOLVA_COMPONENT(Worker, Component)
  std::vector<std::string> log;

  // The name is taken by value because it is used again after the wait: a coroutine keeps its own
  // copy of a value parameter, while a reference to the caller's temporary would dangle by then.
  Routine Waits(float seconds, std::string name) {
    log.push_back(name + " begins");
    co_await WaitForSeconds{seconds};
    log.push_back(name + " ends at " + std::to_string(GetEngine().GetStepCount()));
  }
  Routine Unscaled(float seconds) {
    co_await WaitForUnscaledSeconds{seconds};
    log.push_back("unscaled at " + std::to_string(GetEngine().GetStepCount()));
  }
  Routine Steps(int count) {
    for (int i = 0; i < count; ++i) {
      co_await WaitForNextStep{};
      log.push_back("step " + std::to_string(GetEngine().GetStepCount()));
    }
  }
  Routine Outer() {
    log.push_back("outer begins");
    // Awaiting a routine runs it as part of this one, with no StartRoutine of its own.
    co_await Waits(2.0f / 60.0f, "inner");
    log.push_back("outer ends at " + std::to_string(GetEngine().GetStepCount()));
  }
  // Has no end of its own, so a test that sees it leave the running state knows that it was
  // stopped.
  Routine Forever() {
    while (true) {
      co_await WaitForNextStep{};
      log.push_back("tick");
    }
  }
};

struct Spawner final : public Component {
  KOLVA_COMPONENT(Spawner, Component)
  std::vector<std::string> log;
  Routine Child() {
    log.push_back("child " + std::to_string(GetEngine().GetStepCount()));
    co_await WaitForNextStep{};
    log.push_back("child resumed " + std::to_string(GetEngine().GetStepCount()));
  }
  Routine Parent() {
    // This wait moves the StartRoutine call into a step. Without it the child would begin before
    // the first step, and the test would no longer cover a start made by a resumed routine.
    co_await WaitForNextStep{};
    StartRoutine(Child());
  }
};

/// Starts its routine from its first Update.
struct UpdateStarter final : public Component {
  KOLVA_COMPONENT(UpdateStarter, Component)
  std::vector<std::string> log;
  bool started = false;
  void Update() override {
    // Update runs once a step, so without the flag each step would start another pair of routines.
    if (!started) {
      started = true;
      StartRoutine(Body());
      StartRoutine(Timed());
    }
  }
  Routine Body() {
    log.push_back("begins " + std::to_string(GetEngine().GetStepCount()));
    co_await WaitForNextStep{};
    log.push_back("next " + std::to_string(GetEngine().GetStepCount()));
  }
  Routine Timed() {
    co_await WaitForSeconds{1.0f};
    log.push_back("second " + std::to_string(GetEngine().GetStepCount()));
  }
};

/// Deactivates its own object before its routine's first wait.
struct SelfStopper final : public Component {
  KOLVA_COMPONENT(SelfStopper, Component)
  int resumed = 0;
  Routine Body() {
    GetGameObject().SetActive(false);
    while (true) {
      co_await WaitForNextStep{};
      ++resumed;
    }
  }
};

/// Routines that stop themselves and each other while they run.
struct Stopper final : public Component {
  KOLVA_COMPONENT(Stopper, Component)
  RoutineHandle other;
  int afterStop = 0;
  int otherTicks = 0;
  // The two increments tell apart running on to the next wait (1) from surviving it (2).
  Routine StopsAllThenGoesOn() {
    co_await WaitForNextStep{};
    StopAllRoutines();  // itself included: it ends at its next wait
    ++afterStop;
    co_await WaitForNextStep{};
    ++afterStop;
  }
  Routine Ticks() {
    for (;;) {
      co_await WaitForNextStep{};
      ++otherTicks;
    }
  }
};

class RoutineTest : public EngineFixture {
 protected:
  // The base fixture is constructed before this member, so the scene is there to create the object
  // in. Google Test builds a new fixture for each test, so no log carries over.
  Worker& worker = GetScene().CreateObject("w").AddComponent<Worker>();
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndScaledWaitEndsOnTime) {
  RoutineHandle h = worker.StartRoutine(worker.Waits(1.0f, "a"));
  EXPECT_THAT(worker.log, ElementsAre("a begins"));
  EXPECT_EQ(h.GetState(), RoutineState::Running);
  // One second is 60 steps: after 59 the log must still hold just the first entry.
  RunSteps(59);
  EXPECT_EQ(worker.log.size(), 1U);
  RunSteps(1);
  EXPECT_THAT(worker.log, ElementsAre("a begins", "a ends at 60"));
  EXPECT_EQ(h.GetState(), RoutineState::Finished);
}

TEST_F(RoutineTest, ScaledWaitsStandStillWhilePausedButUnscaledGoOn) {
  worker.StartRoutine(worker.Waits(0.5f, "scaled"));
  worker.StartRoutine(worker.Unscaled(0.5f));
  // At time scale 0 the 60 steps add no scaled time, while the unscaled half second ends at step
  // 30. The scaled wait then needs its full 30 steps after the scale is restored, which gives 60 +
  // 30 = 90.
  GetClock().SetTimeScale(0.0f);
  RunSteps(60);
  EXPECT_THAT(worker.log, ElementsAre("scaled begins", "unscaled at 30"));
  GetClock().SetTimeScale(1.0f);
  RunSteps(30);
  EXPECT_EQ(worker.log.back(), "scaled ends at 90");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsCaller) {
  worker.StartRoutine(worker.Outer());
  RunSteps(3);
  // The inner wait of 2/60 s ends at step 2, and the caller goes on within that same step rather
  // than one later.
  EXPECT_THAT(worker.log, ElementsAre("outer begins", "inner begins", "inner ends at 2", "outer ends at 2"));
}

TEST_F(RoutineTest, StopAndOwnerLifecycleEndRoutines) {
  RoutineHandle one = worker.StartRoutine(worker.Forever());
  RoutineHandle two = worker.StartRoutine(worker.Steps(100));
  RunSteps(1);
  worker.StopRoutine(one);
  EXPECT_EQ(one.GetState(), RoutineState::Stopped);
  EXPECT_EQ(two.GetState(), RoutineState::Running);
  worker.GetGameObject().SetActive(false);
  // Deactivating the owner stops its routines at once, as no step runs between the call and these
  // checks.
  EXPECT_EQ(two.GetState(), RoutineState::Stopped);
  EXPECT_EQ(GetScene().GetRoutines().CountRunning(&worker), 0U);
  worker.log.clear();
  RunSteps(3);
  EXPECT_TRUE(worker.log.empty());
  // An inactive component cannot start routines.
  EXPECT_FALSE(worker.StartRoutine(worker.Forever()).IsRunning());
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
  RoutineHandle h = worker.StartRoutine(worker.Forever());
  GetScene().Destroy(worker.GetGameObject());
  RunSteps(1);
  // The handle can still be asked for its state after the owner has been destroyed. The worker
  // reference must not be used from here on.
  EXPECT_EQ(h.GetState(), RoutineState::Stopped);
  EXPECT_EQ(GetScene().GetRoutines().Size(), 0U);
}

TEST_F(RoutineTest, ARoutineStartedByARoutineFirstWaitsAStep) {
  auto& s = GetScene().CreateObject("s").AddComponent<Spawner>();
  s.StartRoutine(s.Parent());
  RunSteps(3);
  // The parent resumes in step 1 and the child runs to its first wait right there. That wait is
  // not met by the step in progress, so the child resumes in step 2.
  EXPECT_THAT(s.log, ElementsAre("child 1", "child resumed 2"));
}

TEST_F(RoutineTest, WaitsBegunDuringAStepCountFromTheNextStep) {
  auto& s = GetScene().CreateObject("s").AddComponent<UpdateStarter>();
  RunSteps(61);
  // The one-second wait begins in step 1 and ends at 1 + 60 = 61, where the same wait started
  // before the first step ends at 60.
  EXPECT_THAT(s.log, ElementsAre("begins 1", "next 2", "second 61"));
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnerBeforeItsFirstWaitIsStopped) {
  auto& s = GetScene().CreateObject("s").AddComponent<SelfStopper>();
  RoutineHandle h = s.StartRoutine(s.Body());
  // The body runs inside StartRoutine up to its first wait, so the owner is already inactive when
  // the handle is returned.
  EXPECT_EQ(h.GetState(), RoutineState::Stopped);
  RunSteps(3);
  EXPECT_EQ(s.resumed, 0);
  EXPECT_EQ(GetScene().GetRoutines().Size(), 0U);
}

TEST_F(RoutineTest, StopAllFromARunningRoutineEndsItAtItsNextWaitAndStopsTheOthers) {
  auto& s = GetScene().CreateObject("s").AddComponent<Stopper>();
  RoutineHandle self = s.StartRoutine(s.StopsAllThenGoesOn());
  // The order of the two starts matters: in step 1 the first routine stops this one before its
  // turn comes, which is why otherTicks stays 0.
  RoutineHandle later = s.StartRoutine(s.Ticks());  // after it in the list
  RunSteps(3);
  EXPECT_EQ(s.afterStop, 1);
  EXPECT_EQ(s.otherTicks, 0);
  EXPECT_EQ(self.GetState(), RoutineState::Stopped);
  EXPECT_EQ(later.GetState(), RoutineState::Stopped);
  EXPECT_EQ(GetScene().GetRoutines().Size(), 0U);
}

}  // namespace
}  // namespace kolva::testing
