#include "platform/video/VideoFrameQueue.hpp"

#include <cassert>

namespace kolva {

void VideoFrameQueue::Reset(int capacity, int width, int height) {
  assert(capacity > 0 && width > 0 && height > 0 && "a frame queue needs slots of some size");
  m_Slots.clear();
  m_Slots.resize(static_cast<std::size_t>(capacity));
  for (Frame& slot : m_Slots) {
    // Left unwritten (new[] of a plain type): the pages are only touched by
    // the first frame decoded into them, so opening a clip does not wait to
    // clear 8 MB.
    slot.Pixels.reset(new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
  }
  Clear();
}

void VideoFrameQueue::Pop() {
  assert(m_Count > 0 && "pop of an empty frame queue");
  m_Head = static_cast<int>(Wrap(m_Head + 1));
  --m_Count;
}

}  // namespace kolva
