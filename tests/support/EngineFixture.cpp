/*
 * Drives the test engine step by step: waits are counted in fixed steps, and input is queued
 * around a step so that exactly one step sees it pressed.
 */
#include "support/EngineFixture.hpp"

#include <cmath>

#include "platform/input/Input.hpp"

namespace kolva::testing {

EngineFixture::EngineFixture() : m_Engine(std::make_unique<Engine>(1)) {}

EngineFixture::~EngineFixture() = default;

void EngineFixture::TearDown() {
  m_Engine.reset();
}

bool EngineFixture::RunUntil(const std::function<bool()>& done, int maxSteps) {
  for (int i = 0; i < maxSteps; ++i) {
    // Tested before each step, so a condition that already holds costs no step.
    if (done()) {
      return true;
    }
    m_Engine->Step();
  }
  return done();
}

void EngineFixture::RunSeconds(float seconds) {
  // Rounds to the nearest step, since a float quotient just under a whole number would otherwise
  // lose one.
  RunSteps(static_cast<int>(std::lround(seconds / Engine::FIXED_STEP)));
}

void EngineFixture::TapKey(Key key) {
  m_Engine->GetInput().QueueKeyDown(key);
  m_Engine->Step();
  m_Engine->GetInput().QueueKeyUp(key);
}

void EngineFixture::TapPad(GamepadButton button) {
  m_Engine->GetInput().QueueGamepadButtonDown(button);
  m_Engine->Step();
  m_Engine->GetInput().QueueGamepadButtonUp(button);
}

void EngineFixture::ResetEngine() {
  // The new engine is built before the old one is destroyed; references taken from the old one
  // dangle afterwards.
  m_Engine = std::make_unique<Engine>(1);
}

}  // namespace kolva::testing
