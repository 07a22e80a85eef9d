#include "app/FrameCounter.hpp"

#include "platform/io/Log.hpp"

namespace kolva {

FrameCounter::FrameCounter() : m_Start(std::chrono::steady_clock::now()) {}

FrameCounter::~FrameCounter() {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
  Log::Info("Presented {0} frames in {1:.2f} s", m_Frames, seconds);
}

void FrameCounter::Count() {
  if (m_Frames++ == 0) {
    Log::Info("First frame presented");
  }
}

}  // namespace kolva
