/*
 * Decode queues a clip and wakes the worker thread, where Run takes clips from the front of the
 * queue. One mutex guards the queue and both flags, but it is released during decoding, so a
 * request need not wait for a block. WaitIdle and the destructor work through those flags.
 */
#include "platform/audio/ClipDecoder.hpp"

#include "platform/audio/AudioClip.hpp"

namespace kolva {

ClipDecoder::ClipDecoder() = default;

ClipDecoder::~ClipDecoder() {
  {
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Stop = true;
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) {
    m_Thread.join();
  }
}

void ClipDecoder::Decode(std::shared_ptr<const AudioClip> clip) {
#if KOLVA_NO_THREADS
  // A build without threads (the web) decodes the clip here, to its end.
  while (clip->DecodeBlock(BLOCK_FRAMES)) {
  }
  return;
#endif
  {
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Queue.push_back(std::move(clip));
    if (!m_Thread.joinable()) {
      m_Thread = std::thread([this] { Run(); });
    }
  }
  m_Wake.notify_one();
}

void ClipDecoder::WaitIdle() {
  std::unique_lock<std::mutex> lock(m_Lock);
  m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
}

void ClipDecoder::Run() {
  std::unique_lock<std::mutex> lock(m_Lock);
  while (true) {
    m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
    if (m_Stop) {
      return;
    }
    std::shared_ptr<const AudioClip> clip = std::move(m_Queue.front());
    m_Queue.pop_front();
    // Set before the lock is released, or WaitIdle would see an empty queue with this clip still
    // undecoded.
    m_Busy = true;
    lock.unlock();
    bool more = true;
    while (more) {
      more = clip->DecodeBlock(BLOCK_FRAMES);
      const std::lock_guard<std::mutex> check(m_Lock);
      more = more && !m_Stop;
    }
    // Dropped outside the lock, since this may be the last reference, and before m_Busy clears, so
    // WaitIdle returns only once the worker holds no clip.
    clip.reset();
    lock.lock();
    m_Busy = false;
    if (m_Queue.empty()) {
      m_Idle.notify_all();
    }
  }
}

}  // namespace kolva
