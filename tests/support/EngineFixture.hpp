#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Engine.hpp"
#include "platform/input/Key.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva::testing {

/// A headless engine with a fixed clock for tests: run N steps, or run until
/// a condition holds. Systems can be added before the first step.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;
  /// Destroys the engine before the derived fixture's members go, so
  /// components torn down with the scene may still use them.
  void TearDown() override;

  Engine& GetEngine() { return *m_Engine; }
  Scene& GetScene() { return m_Engine->GetScene(); }
  Clock& GetClock() { return m_Engine->GetClock(); }

  /// Runs `steps` fixed steps.
  void RunSteps(int steps) { m_Engine->RunSteps(steps); }
  /// Runs steps until `done` returns true or `maxSteps` have run; returns
  /// whether `done` became true.
  bool RunUntil(const std::function<bool()>& done, int maxSteps = 10000);
  /// Runs steps that together last about `seconds` of unscaled time.
  void RunSeconds(float seconds);

  /// Presses `key` for one step (it is released before the next one).
  void TapKey(Key key);
  /// Presses a gamepad button for one step.
  void TapPad(GamepadButton button);

  /// Replaces the engine by a fresh one (same seed).
  void ResetEngine();

 private:
  std::unique_ptr<Engine> m_Engine;
};

}  // namespace kolva::testing
