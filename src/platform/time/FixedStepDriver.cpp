#include "platform/time/FixedStepDriver.hpp"

#include <algorithm>
#include <cassert>

namespace kolva {

FixedStepDriver::FixedStepDriver(double step, int maxStepsPerFrame, double stallSeconds)
    : m_Step(step), m_MaxStepsPerFrame(std::max(1, maxStepsPerFrame)), m_StallSeconds(stallSeconds) {
  assert(step > 0.0 && "FixedStepDriver needs a positive step");
}

int FixedStepDriver::Advance(double realSeconds) {
  if (realSeconds < 0.0) {
    realSeconds = 0.0;
  }
  if (realSeconds > m_StallSeconds) {
    // A stall: run one step and start afresh instead of a burst of catch-up.
    Reset();
    return 1;
  }
  m_Accumulator += realSeconds;
  int steps = 0;
  while (m_Accumulator >= m_Step && steps < m_MaxStepsPerFrame) {
    m_Accumulator -= m_Step;
    ++steps;
  }
  if (steps == m_MaxStepsPerFrame && m_Accumulator >= m_Step) {
    // Too far behind: drop the rest rather than spiral.
    m_Accumulator = 0.0;
  }
  return steps;
}

void FixedStepDriver::Reset() {
  m_Accumulator = 0.0;
}

}  // namespace kolva
