#pragma once

namespace kolva {

/// Turns real elapsed time into a number of fixed simulation steps, so the
/// game runs at the same speed whatever the display's refresh rate.
/// The display loop owns one and asks it, once per rendered frame, how many
/// steps to run.
class FixedStepDriver final {
 public:
  static constexpr double DEFAULT_STEP = 1.0 / 60.0;

  /// `step`: seconds per step. `maxStepsPerFrame`: catch-up cap; time beyond
  /// it is dropped. `stallSeconds`: a gap longer than this (a debugger, a
  /// dragged window) is treated as a stall and resets the accumulator.
  explicit FixedStepDriver(double step = DEFAULT_STEP, int maxStepsPerFrame = 4, double stallSeconds = 0.25);

  /// Adds `realSeconds` of elapsed time and returns how many steps to run now.
  int Advance(double realSeconds);

  /// Forgets accumulated time, e.g. when focus returns after a pause.
  void Reset();

  double GetStep() const { return m_Step; }
  /// Accumulated time not yet consumed by a step, in seconds.
  double GetAccumulated() const { return m_Accumulator; }

 private:
  double m_Step;
  int m_MaxStepsPerFrame;
  double m_StallSeconds;
  double m_Accumulator = 0.0;
};

}  // namespace kolva
