/*
 * Turns the work times of recent frames, kept in a ring that PresentAt overwrites oldest first,
 * into a steady delay from each frame's start.
 */
#include "app/PresentPacer.hpp"

#include <algorithm>

namespace kolva {

PresentPacer::Clock::time_point PresentPacer::PresentAt(Clock::time_point start, Clock::time_point drawn,
                                                        double periodSeconds) {
  const Clock::duration work = std::max(drawn - start, Clock::duration::zero());
  m_Work[static_cast<std::size_t>(m_Next)] = work;
  m_Next = (m_Next + 1) % WINDOW;
  // With a 20 ms period the cap is 10 ms, so one 14 ms frame makes later quick frames wait 10 ms,
  // not 14.
  const Clock::duration cap =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(periodSeconds * MAX_LEAD));
  const Clock::duration lead = std::min(*std::max_element(m_Work.begin(), m_Work.end()), cap);
  return std::max(drawn, start + lead);
}

void PresentPacer::Reset() {
  // Zero entries never raise the maximum, so a partly filled ring needs no count.
  m_Work.fill(Clock::duration::zero());
  m_Next = 0;
}

}  // namespace kolva
