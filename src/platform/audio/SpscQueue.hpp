#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace kolva {

/// A fixed-capacity lock-free ring for one producer thread and one consumer
/// thread (the game thread and the audio callback). Neither side allocates,
/// locks or waits. Holds up to CAPACITY - 1 items; CAPACITY is a power of two.
template <class T, std::size_t CAPACITY>
class SpscQueue final {
  static_assert(CAPACITY >= 2 && (CAPACITY & (CAPACITY - 1)) == 0, "capacity must be a power of two");

 public:
  /// Producer side: appends a copy of `item`. False (nothing queued) when full.
  bool TryPush(const T& item) {
    const std::size_t tail = m_Tail.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) & (CAPACITY - 1);
    if (next == m_Head.load(std::memory_order_acquire)) {
      return false;
    }
    m_Items[tail] = item;
    m_Tail.store(next, std::memory_order_release);
    return true;
  }

  /// Consumer side: moves the oldest item into `out`. False when empty.
  bool TryPop(T& out) {
    const std::size_t head = m_Head.load(std::memory_order_relaxed);
    if (head == m_Tail.load(std::memory_order_acquire)) {
      return false;
    }
    out = m_Items[head];
    m_Head.store((head + 1) & (CAPACITY - 1), std::memory_order_release);
    return true;
  }

 private:
  std::array<T, CAPACITY> m_Items{};
  alignas(64) std::atomic<std::size_t> m_Head{0};  // next item to pop (consumer owns)
  alignas(64) std::atomic<std::size_t> m_Tail{0};  // next free slot (producer owns)
};

}  // namespace kolva
