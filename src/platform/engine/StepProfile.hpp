#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace kolva {

/// The parts of a step (see Engine::Step), then the two parts of a rendered
/// frame that the program's loop runs outside the step.
enum class ProfilePhase : std::uint8_t {
  Input,       ///< input-phase systems, latching input, focus dispatch
  Physics,     ///< the physics step and its contact dispatch
  Update,      ///< every component's Start and Update (the global timer ticks here)
  Animation,   ///< animation-phase systems: tweens
  Routines,    ///< routines resumed
  LateUpdate,  ///< every component's LateUpdate
  Flush,       ///< destroyed objects torn down and freed
  EndOfStep,   ///< end-of-step systems: offline audio, recorders
  Render,      ///< drawing the frame (the program's loop)
  Present,     ///< handing the frame to the display (the program's loop)
  Count
};

/// A short name of the phase ("late update"), for overlays and reports.
const char* ToString(ProfilePhase phase);

/// How long each part of the step and of the frame took, on a monotonic
/// clock, as Box2D's b2Profile keeps it: the last time each part ran, and
/// its average over the last whole second of wall time (refreshed once a
/// second, like an FPS counter). Owned by the Engine, which records the step
/// phases; the program's loop records Render and Present. Fixed storage:
/// recording never allocates.
class StepProfile final {
 public:
  using Clock = std::chrono::steady_clock;

  /// Seconds `phase` took the last time it ran (0 before it first has).
  float GetLast(ProfilePhase phase) const { return m_Last[Index(phase)]; }
  /// Average seconds `phase` took each time it ran during the last whole
  /// second; 0 until a second has passed, and for a phase that did not run
  /// in it (Render in a headless run).
  float GetAverage(ProfilePhase phase) const { return m_Average[Index(phase)]; }
  /// Sum of the step phases (Input to EndOfStep) the last time each ran.
  float GetLastStep() const;
  /// Sum of the step phases' averages.
  float GetAverageStep() const;
  /// Times `phase` ran in the last whole second (steps or frames per second).
  int GetRunsPerSecond(ProfilePhase phase) const { return m_RunsPerSecond[Index(phase)]; }
  /// Wall seconds between the ends of the last two Present phases: how long
  /// the last shown frame stayed on screen (0 for two presents at one tick
  /// of the clock). Negative until two frames have been presented (always in
  /// a headless run).
  float GetLastFrameInterval() const { return m_LastFrameInterval; }

  /// Notes that `phase` ran from `start` to `end`. A second after the first
  /// note of the current window, the window's averages are published and a
  /// new window begins.
  void Record(ProfilePhase phase, Clock::time_point start, Clock::time_point end);

 private:
  static constexpr std::size_t COUNT = static_cast<std::size_t>(ProfilePhase::Count);
  static std::size_t Index(ProfilePhase phase) { return static_cast<std::size_t>(phase); }
  void Publish(Clock::time_point now);

  std::array<float, COUNT> m_Last{};
  std::array<float, COUNT> m_Average{};
  std::array<int, COUNT> m_RunsPerSecond{};
  std::array<double, COUNT> m_WindowSum{};
  std::array<int, COUNT> m_WindowRuns{};
  Clock::time_point m_WindowStart{};
  bool m_WindowOpen = false;
  Clock::time_point m_LastPresentEnd{};
  bool m_Presented = false;
  float m_LastFrameInterval = -1.0f;
};

/// Records the time from its construction to its end as `phase`.
class ProfileScope final {
 public:
  ProfileScope(StepProfile& profile, ProfilePhase phase)
      : m_Profile(profile), m_Phase(phase), m_Start(StepProfile::Clock::now()) {}
  ~ProfileScope() { m_Profile.Record(m_Phase, m_Start, StepProfile::Clock::now()); }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  StepProfile& m_Profile;
  ProfilePhase m_Phase;
  StepProfile::Clock::time_point m_Start;
};

}  // namespace kolva
