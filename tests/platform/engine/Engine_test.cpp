/*
 * Checks the order of work within an engine step, the clock while paused and the repeatability of
 * random numbers. Probes, built as engine systems and as a component, append entries to one log in
 * the fixture, and the tests compare it with the expected sequence.
 */
#include "platform/engine/Engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

// The log is shared by reference and the name is the probe's own, so one log shows the order in
// which several probes ran.
class PhaseProbe : public EngineSystem {
 public:
  PhaseProbe(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
  void OnStep(Engine&) override { m_Log.push_back(m_Name); }

 private:
  std::vector<std::string>& m_Log;
  std::string m_Name;
};

// Distinct classes: the engine holds one system per class.
struct InputProbe final : PhaseProbe {
  using PhaseProbe::PhaseProbe;
};
struct PhysicsProbe final : PhaseProbe {
  using PhaseProbe::PhaseProbe;
};
struct AnimationProbe final : PhaseProbe {
  using PhaseProbe::PhaseProbe;
};
struct EndProbe final : PhaseProbe {
  using PhaseProbe::PhaseProbe;
};

/// Adds another system to its own phase while that phase runs.
struct AddingProbe final : PhaseProbe {
  using PhaseProbe::PhaseProbe;
  // Logs itself first, so that its entry comes before "added". The check for an existing EndProbe
  // keeps the second step from adding another one.
  void OnStep(Engine& engine) override {
    PhaseProbe::OnStep(engine);
    if (engine.FindSystem<EndProbe>() == nullptr) {
      engine.AddSystem(std::make_unique<EndProbe>(*sharedLog, "added"), StepPhase::Physics);
    }
  }
  // Has to be set before the first step, as OnStep dereferences it. The base class keeps its own
  // log private, so it cannot be used here.
  std::vector<std::string>* sharedLog = nullptr;
};

// Each Update starts a routine that waits one step, so from the second step on the log also shows
// where waiting routines resume.
class StepProbe final : public Component {
 public:
  KOLVA_COMPONENT(StepProbe, Component)
  explicit StepProbe(std::vector<std::string>& log) : m_Log(log) {}
  void Update() override {
    m_Log.push_back("Update");
    StartRoutine(Once());
  }
  void LateUpdate() override {
    m_Log.push_back("LateUpdate");
    if (destroyInLateUpdate) {
      GetScene().Destroy(GetGameObject());
    }
  }
  bool destroyInLateUpdate = false;
  void OnDestroy() override { m_Log.push_back("OnDestroy"); }
  Routine Once() {
    co_await WaitForNextStep{};
    m_Log.push_back("Routine");
  }

 private:
  std::vector<std::string>& m_Log;
};

class EngineTest : public EngineFixture {
 protected:
  std::vector<std::string> log;
};

TEST_F(EngineTest, OneStepRunsThePhasesInOrder) {
  // Added in another order than the phases run, so the result shows that the phase decides and not
  // the order of adding.
  GetEngine().AddSystem(std::make_unique<EndProbe>(log, "EndOfStep"), StepPhase::EndOfStep);
  GetEngine().AddSystem(std::make_unique<AnimationProbe>(log, "Animation"), StepPhase::Animation);
  GetEngine().AddSystem(std::make_unique<PhysicsProbe>(log, "Physics"), StepPhase::Physics);
  GetEngine().AddSystem(std::make_unique<InputProbe>(log, "Input"), StepPhase::Input);
  GameObject& o = GetScene().CreateObject("o");
  auto& probe = o.AddComponent<StepProbe>(log);
  // This step starts the routine whose "Routine" entry appears in the next one. Its own entries
  // are cleared, so only the second step is compared.
  RunSteps(1);
  log.clear();
  probe.destroyInLateUpdate = true;  // freed in this step's flush, before EndOfStep
  RunSteps(1);
  EXPECT_THAT(
      log, ElementsAre("Input", "Physics", "Update", "Animation", "Routine", "LateUpdate", "OnDestroy", "EndOfStep"));
  EXPECT_NE(GetEngine().FindSystem<InputProbe>(), nullptr);
  EXPECT_EQ(&GetEngine().GetSystem<EndProbe>(), GetEngine().FindSystem<EndProbe>());
}

TEST_F(EngineTest, ASystemAddedWhileItsPhaseRunsJoinsThatPhase) {
  // The phase's list grows while it is walked: the new system runs after
  // the one that added it, in this step already.
  auto& adder = GetEngine().AddSystem(std::make_unique<AddingProbe>(log, "adder"), StepPhase::Physics);
  adder.sharedLog = &log;
  RunSteps(2);
  EXPECT_THAT(log, ElementsAre("adder", "added", "adder", "added"));
}

TEST_F(EngineTest, PauseStopsScaledTimeOnly) {
  GetClock().SetTimeScale(0.0f);
  RunSteps(60);
  EXPECT_DOUBLE_EQ(GetClock().GetTime(), 0.0);
  // Sixty steps make one second, so a step lasts 1/60 s. The sum is rounded and needs a tolerance,
  // while the scaled time has to be exactly 0.
  EXPECT_NEAR(GetClock().GetUnscaledTime(), 1.0, 1e-4);
  EXPECT_EQ(GetEngine().GetStepCount(), 60U);
}

TEST_F(EngineTest, SameSeedGivesTheSameRandomNumbers) {
  Engine a(99);
  Engine b(99);
  for (int i = 0; i < 10; ++i) {
    // Each engine draws from its own generator; with a shared one, b would get the number after
    // a's.
    EXPECT_EQ(a.GetRandom().Range(0, 1000), b.GetRandom().Range(0, 1000));
  }
}

}  // namespace
}  // namespace kolva::testing
