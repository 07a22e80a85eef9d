/*
 * Advances scaled and unscaled time side by side, clamping inputs so that neither total runs
 * backwards.
 */
#include "platform/time/Clock.hpp"

#include <algorithm>

namespace kolva {

void Clock::SetTimeScale(float scale) {
  m_TimeScale = std::max(0.0f, scale);
}

void Clock::SetTargetFrameRate(int framesPerSecond) {
  m_TargetFrameRate = std::max(1, framesPerSecond);
}

void Clock::Advance(float unscaledDelta) {
  m_UnscaledDeltaTime = std::max(0.0f, unscaledDelta);
  // A 0.02 s step at scale 0.5 adds 0.01 s of scaled time.
  m_DeltaTime = m_UnscaledDeltaTime * m_TimeScale;
  m_UnscaledTime += m_UnscaledDeltaTime;
  m_Time += m_DeltaTime;
  ++m_FrameCount;
}

}  // namespace kolva
