/*
 * Collects how long phases run and turns the timings into per-window averages. Record stores each
 * duration as the latest value and adds it to the open window's sums and run counts, which Publish
 * converts into averages and clears. The totals for a step add up the phases before Render.
 */
#include "platform/engine/StepProfile.hpp"

namespace kolva {

namespace {
// In ProfilePhase order, since ToString indexes by the enum value; a name left out would leave a
// null pointer at the end.
constexpr std::array<const char*, static_cast<std::size_t>(ProfilePhase::Count)> PHASE_NAMES = {
    "input", "physics", "update", "animation", "routines", "late update", "flush", "end of step", "render", "present"};
constexpr std::size_t STEP_PHASES = static_cast<std::size_t>(ProfilePhase::Render);
}  // namespace

const char* ToString(ProfilePhase phase) {
  const auto i = static_cast<std::size_t>(phase);
  return i < PHASE_NAMES.size() ? PHASE_NAMES[i] : "unknown";
}

float StepProfile::GetLastStep() const {
  float sum = 0.0f;
  for (std::size_t i = 0; i < STEP_PHASES; ++i) {
    sum += m_Last[i];
  }
  return sum;
}

float StepProfile::GetAverageStep() const {
  float sum = 0.0f;
  for (std::size_t i = 0; i < STEP_PHASES; ++i) {
    sum += m_Average[i];
  }
  return sum;
}

void StepProfile::Record(ProfilePhase phase, Clock::time_point start, Clock::time_point end) {
  if (!m_WindowOpen) {
    m_WindowStart = start;
    m_WindowOpen = true;
  } else if (end - m_WindowStart >= std::chrono::seconds(1)) {
    // Published before this run is added, so the run that finds the window full counts in the next
    // one.
    Publish(end);
  }
  const std::size_t i = Index(phase);
  const double seconds = std::chrono::duration<double>(end - start).count();
  m_Last[i] = static_cast<float>(seconds);
  m_WindowSum[i] += seconds;
  ++m_WindowRuns[i];
  if (phase == ProfilePhase::Present) {
    if (m_Presented) {
      m_LastFrameInterval = std::chrono::duration<float>(end - m_LastPresentEnd).count();
    }
    m_LastPresentEnd = end;
    m_Presented = true;
  }
}

void StepProfile::Publish(Clock::time_point now) {
  for (std::size_t i = 0; i < COUNT; ++i) {
    // Runs of 2 ms and 4 ms average to 3 ms; a phase that never ran gets 0 instead of a division
    // by zero.
    m_Average[i] = m_WindowRuns[i] > 0 ? static_cast<float>(m_WindowSum[i] / m_WindowRuns[i]) : 0.0f;
    m_RunsPerSecond[i] = m_WindowRuns[i];
    m_WindowSum[i] = 0.0;
    m_WindowRuns[i] = 0;
  }
  m_WindowStart = now;
}

}  // namespace kolva
