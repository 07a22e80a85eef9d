#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace kolva {

class AudioClip;

/// A thread that decodes clips ahead of the mixer, a block of a quarter
/// second at a time, in the order they were asked for: a clip starts playing
/// as soon as its first block is there, and a long piece of music is never
/// decoded in one go on the game's thread. Started by the first request;
/// owned by the AudioSystem, whose clips it keeps alive while it works on
/// them. Requests come from the main thread. A build without threads
/// (KOLVA_NO_THREADS, the web) decodes each clip whole inside Decode.
class ClipDecoder final {
 public:
  /// Frames decoded between two looks at the queue.
  static constexpr unsigned BLOCK_FRAMES = 12000;

  ClipDecoder();
  /// Stops after the block in hand and joins the thread.
  ~ClipDecoder();
  ClipDecoder(const ClipDecoder&) = delete;
  ClipDecoder& operator=(const ClipDecoder&) = delete;

  /// Decodes `clip`, whose BeginDecoding returned true, to its end.
  void Decode(std::shared_ptr<const AudioClip> clip);
  /// Waits until every clip asked for is decoded (tests, shutting down).
  void WaitIdle();

 private:
  void Run();

  std::mutex m_Lock;
  std::condition_variable m_Wake;
  std::condition_variable m_Idle;
  std::deque<std::shared_ptr<const AudioClip>> m_Queue;
  std::thread m_Thread;
  bool m_Busy = false;
  bool m_Stop = false;
};

}  // namespace kolva
