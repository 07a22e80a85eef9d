#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/VideoDecoder.hpp"

namespace kolva {

/// The frames decoded ahead of the one shown: a ring of a few frame buffers,
/// all made by Reset, between a decoding worker (which fills the slot after
/// the last queued frame, outside any lock) and the render (which shows the
/// front frame, then pops it). Not synchronised itself: its owner
/// (VideoStream) guards every call with its mutex; a slot's pixels are read
/// or written outside the lock only by whoever the protocol gives it to.
/// Allocates only in Reset.
class VideoFrameQueue final {
 public:
  struct Frame {
    VideoFrameTime Time;
    /// 0xAARRGGBB, Width × Height, rows Width × 4 bytes apart. Not cleared
    /// when made: a slot is written whole before it is queued.
    std::unique_ptr<std::uint32_t[]> Pixels;
  };

  /// `capacity` empty slots of `width` × `height` pixels. Before it (no
  /// slots), the queue is empty and full.
  void Reset(int capacity, int width, int height);

  int GetCount() const { return m_Count; }
  bool IsEmpty() const { return m_Count == 0; }
  bool IsFull() const { return m_Count == static_cast<int>(m_Slots.size()); }

  /// The slot after the last queued frame, to decode into; not full only.
  Frame& GetWriteSlot() { return m_Slots[Wrap(m_Head + m_Count)]; }
  /// Queues the write slot's frame.
  void Push() { ++m_Count; }

  /// The `i`th queued frame, 0 the oldest; i < GetCount().
  const Frame& At(int i) const { return m_Slots[Wrap(m_Head + i)]; }
  /// Drops the oldest frame.
  void Pop();
  /// Drops every queued frame (their slots are kept).
  void Clear() { m_Head = m_Count = 0; }

 private:
  std::size_t Wrap(int i) const { return static_cast<std::size_t>(i) % m_Slots.size(); }

  std::vector<Frame> m_Slots;
  int m_Head = 0;
  int m_Count = 0;
};

}  // namespace kolva
