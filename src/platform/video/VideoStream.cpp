#include "platform/video/VideoStream.hpp"

#include <cassert>
#include <utility>

namespace kolva {

std::unique_ptr<VideoStream> VideoStream::Open(std::unique_ptr<VideoDecoder> decoder, const std::string& path,
                                               std::string& error) {
  if (decoder == nullptr || !decoder->Open(path, error)) {
    return nullptr;
  }
  return std::make_unique<VideoStream>(std::move(decoder));
}

VideoStream::VideoStream(std::unique_ptr<VideoDecoder> openDecoder)
    : m_Decoder(std::move(openDecoder)), m_Info(m_Decoder->GetInfo()) {}

VideoStream::~VideoStream() {
  {
    std::lock_guard lock(m_Mutex);
    m_Quit = true;
  }
  m_WorkerWake.notify_all();
  if (m_Worker.joinable()) {
    m_Worker.join();
  }
}

void VideoStream::Start() {
  {
    std::lock_guard lock(m_Mutex);
    assert(!m_FrameOut && "Start while a frame is out");
    if (!m_Worker.joinable()) {
      m_Worker = std::thread(&VideoStream::Run, this);  // it makes the queue: no frame buffers made in a step
    } else {
      m_RewindDue = true;
    }
    ++m_Generation;
    m_Queue.Clear();
    m_Running = true;
    m_Ended = false;
    m_Playhead.store(0.0, std::memory_order_relaxed);
  }
  m_WorkerWake.notify_all();
}

void VideoStream::Stop() {
  std::lock_guard lock(m_Mutex);
  assert(!m_FrameOut && "Stop while a frame is out");
  ++m_Generation;
  m_Queue.Clear();
  m_Running = false;
  m_RewindDue = m_Worker.joinable();
}

bool VideoStream::WorkerHasWork() const {
  return m_Running && !m_Ended && (m_RewindDue || !m_Queue.IsFull());
}

void VideoStream::Run() {
  std::unique_lock lock(m_Mutex);
  m_Queue.Reset(QUEUE_CAPACITY, m_Info.Width, m_Info.Height);
  for (;;) {
    m_WorkerWake.wait(lock, [this] { return m_Quit || WorkerHasWork(); });
    if (m_Quit) {
      return;
    }
    const std::uint64_t generation = m_Generation;
    std::string error;
    bool ok = false;
    if (m_RewindDue) {
      m_RewindDue = false;
      lock.unlock();
      ok = m_Decoder->Rewind(error);
      lock.lock();
      if (ok || generation != m_Generation) {
        continue;
      }
    } else {
      // The write slot is no one else's until it is pushed, so it is filled
      // outside the lock.
      VideoFrameQueue::Frame& slot = m_Queue.GetWriteSlot();
      lock.unlock();
      ok = DecodeInto(slot, error);
      lock.lock();
      if (generation != m_Generation) {
        continue;  // stopped or restarted meanwhile
      }
      if (ok) {
        m_Queue.Push();
      }
    }
    if (!ok) {
      m_Ended = true;
      if (!error.empty()) {
        m_Error = std::move(error);
        m_HasError.store(true, std::memory_order_release);
      }
    }
    m_FrameReady.notify_all();
  }
}

bool VideoStream::DecodeInto(VideoFrameQueue::Frame& slot, std::string& error) {
  VideoFrameTime time;
  bool skipped = false;
  for (;;) {
    if (!m_Decoder->ReadFrame(time, error)) {
      if (!skipped || !error.empty()) {
        return false;
      }
      // The clip ended on a frame already past: it is the last one, which
      // stays on show, so it is converted after all (still current).
      time = slot.Time;
      break;
    }
    if (time.End > m_Playhead.load(std::memory_order_relaxed)) {
      break;
    }
    slot.Time = time;  // past before it could be shown: not converted
    skipped = true;
  }
  if (!m_Decoder->ConvertFrame(slot.Pixels.get(), m_Info.Width * 4, error)) {
    return false;
  }
  slot.Time = time;
  return true;
}

const VideoFrameQueue::Frame* VideoStream::AcquireFrame(double seconds, bool wait) {
  std::unique_lock lock(m_Mutex);
  assert(!m_FrameOut && "AcquireFrame before the last frame was released");
  // Whether the worker may still queue a frame this run.
  const auto more = [this] { return m_Running && !m_Ended; };
  for (;;) {
    if (m_Queue.IsEmpty()) {
      if (!wait || !more()) {
        return nullptr;
      }
      m_FrameReady.wait(lock, [&] { return !m_Queue.IsEmpty() || !more(); });
      continue;
    }
    const VideoFrameQueue::Frame& front = m_Queue.At(0);
    if (front.Time.Start > seconds) {
      return nullptr;  // the frame on show is still the one due
    }
    if (front.Time.End <= seconds) {
      // Past its end: the next frame may be the one due.
      if (m_Queue.GetCount() >= 2) {
        if (m_Queue.At(1).Time.Start <= seconds) {
          m_Queue.Pop();
          m_WorkerWake.notify_all();
          continue;
        }
      } else if (wait && more()) {
        m_FrameReady.wait(lock, [&] { return m_Queue.GetCount() >= 2 || !more(); });
        continue;
      }
    }
    m_FrameOut = true;
    return &front;
  }
}

void VideoStream::ReleaseFrame() {
  {
    std::lock_guard lock(m_Mutex);
    assert(m_FrameOut && "ReleaseFrame without a frame out");
    m_FrameOut = false;
    m_Queue.Pop();
  }
  m_WorkerWake.notify_all();
}

std::string VideoStream::TakeError() {
  std::lock_guard lock(m_Mutex);
  m_HasError.store(false, std::memory_order_release);
  return std::exchange(m_Error, std::string());
}

}  // namespace kolva
