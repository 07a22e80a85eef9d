#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/video/VideoDecoder.hpp"
#include "platform/video/VideoFrameQueue.hpp"

namespace kolva {

/// One open clip being played: its decoder runs on a worker thread of its
/// own, a few frames ahead of the one shown, into a bounded queue; the
/// render takes from it the frame due at the playback time. A VideoPlayer
/// owns one per clip. Every call is the main thread's; the worker is private.
///
/// Timing is the caller's: it gives the playback time (SetPlayhead, and the
/// time passed to AcquireFrame), so which frame is due never depends on how
/// fast the worker is. Waiting for the worker, when it is behind, is the
/// render's choice (AcquireFrame's `wait`).
class VideoStream final {
 public:
  /// How many frames are decoded ahead: enough to ride out a slow frame of
  /// the worker, few enough to keep the memory small (a 960×720 frame is
  /// 2.7 MB).
  static constexpr int QUEUE_CAPACITY = 3;

  /// Opens `path` with `decoder` on this thread (the container's header
  /// only). nullptr, with `error` saying what failed (without the file's
  /// name), when the clip cannot be played.
  static std::unique_ptr<VideoStream> Open(std::unique_ptr<VideoDecoder> decoder, const std::string& path,
                                           std::string& error);
  /// Over a decoder whose clip is open (Open makes one).
  explicit VideoStream(std::unique_ptr<VideoDecoder> openDecoder);
  /// Stops the worker and waits for it.
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  const VideoInfo& GetInfo() const { return m_Info; }

  /// Decodes from the first frame (again, when it ran before); the first
  /// call starts the worker, which makes its frame buffers.
  void Start();
  /// Stops decoding and drops the frames decoded ahead.
  void Stop();
  /// How far playback has got, in seconds: the worker decodes frames that end
  /// before it without converting them. No lock, no allocation (a step may
  /// call it).
  void SetPlayhead(double seconds) { m_Playhead.store(seconds, std::memory_order_relaxed); }

  /// The frame to show at `seconds`, when one is due that has not been
  /// shown: the last frame that starts at or before `seconds` (the last frame
  /// of the clip once it is past). nullptr when nothing new is due. With
  /// `wait`, waits for the worker to decode what is due, so the same time
  /// always gives the same frame; without, takes the newest due frame the
  /// worker has ready (a late frame shows late). A frame returned is the
  /// caller's until ReleaseFrame, which must come before the next call.
  const VideoFrameQueue::Frame* AcquireFrame(double seconds, bool wait);
  /// Gives back the frame AcquireFrame returned.
  void ReleaseFrame();

  /// True once the worker has failed; TakeError then gives its message once.
  /// No lock, no allocation.
  bool HasError() const { return m_HasError.load(std::memory_order_acquire); }
  /// The worker's failure ("frame 12 cannot be decoded: ..."), once; empty
  /// when there was none or it was taken.
  std::string TakeError();

 private:
  void Run();
  bool DecodeInto(VideoFrameQueue::Frame& slot, std::string& error);
  bool WorkerHasWork() const;

  std::unique_ptr<VideoDecoder> m_Decoder;  // the worker's, once it runs
  VideoInfo m_Info;
  std::thread m_Worker;
  std::mutex m_Mutex;
  std::condition_variable m_WorkerWake;  // something for the worker to do
  std::condition_variable m_FrameReady;  // a frame queued, or the worker ended
  // Guarded by m_Mutex:
  VideoFrameQueue m_Queue;
  std::uint64_t m_Generation = 0;  // bumped by Start and Stop: frames of an older one are dropped
  bool m_Running = false;
  bool m_RewindDue = false;
  bool m_Ended = false;  // no more frames this run (the end, or a failure)
  bool m_Quit = false;
  bool m_FrameOut = false;  // AcquireFrame gave the front frame, not yet released
  std::string m_Error;
  // Lock-free:
  std::atomic<double> m_Playhead{0.0};
  std::atomic<bool> m_HasError{false};
};

}  // namespace kolva
