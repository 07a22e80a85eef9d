#pragma once

#include <cstdint>

namespace kolva {

/// The game's clock: scaled and unscaled time of the current step.
/// Owned by the Engine; the Engine advances it once at the start of every
/// fixed step, everything else only reads it (and sets the time scale).
class Clock final {
 public:
  /// Scaled delta of the current step in seconds (0 while the time scale is 0).
  float GetDeltaTime() const { return m_DeltaTime; }
  /// Unscaled delta of the current step in seconds.
  float GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
  /// Scaled seconds since the clock started.
  double GetTime() const { return m_Time; }
  /// Unscaled seconds since the clock started.
  double GetUnscaledTime() const { return m_UnscaledTime; }
  /// Steps run so far; the first step is number 1.
  std::uint64_t GetFrameCount() const { return m_FrameCount; }

  /// Factor applied to the unscaled delta from the next step on. 0 pauses
  /// everything that runs on scaled time. Negative values are clamped to 0.
  float GetTimeScale() const { return m_TimeScale; }
  void SetTimeScale(float scale);

  /// Frames per second the game asks the display loop for (default 60).
  /// The simulation step stays fixed whatever this is. Values below 1 are
  /// clamped to 1.
  int GetTargetFrameRate() const { return m_TargetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond);

  /// Starts a new step of `unscaledDelta` seconds. Engine only.
  void Advance(float unscaledDelta);

 private:
  float m_DeltaTime = 0.0f;
  float m_UnscaledDeltaTime = 0.0f;
  double m_Time = 0.0;
  double m_UnscaledTime = 0.0;
  float m_TimeScale = 1.0f;
  int m_TargetFrameRate = 60;
  std::uint64_t m_FrameCount = 0;
};

}  // namespace kolva
