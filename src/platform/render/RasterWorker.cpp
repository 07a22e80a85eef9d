#include "platform/render/RasterWorker.hpp"

#include <algorithm>
#include <cmath>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/io/Log.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SvgRasterizer.hpp"

namespace kolva {

namespace {

/// Stretches `argb` (`width` × `height`, straight alpha) to `toWidth` ×
/// `toHeight` with linear filtering, texel centres on pixel centres: the
/// picture a linear stretch gives when it is drawn, made once.
std::vector<std::uint32_t> StretchLinear(const std::vector<std::uint32_t>& argb, int width, int height, int toWidth,
                                         int toHeight) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight));
  const auto texel = [&](int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; };
  const float stepX = static_cast<float>(width) / static_cast<float>(toWidth);
  const float stepY = static_cast<float>(height) / static_cast<float>(toHeight);
  for (int y = 0; y < toHeight; ++y) {
    const float sy = std::clamp((static_cast<float>(y) + 0.5f) * stepY - 0.5f, 0.0f, static_cast<float>(height - 1));
    const int y0 = static_cast<int>(sy);
    const int y1 = std::min(y0 + 1, height - 1);
    const float fy = sy - static_cast<float>(y0);
    for (int x = 0; x < toWidth; ++x) {
      const float sx = std::clamp((static_cast<float>(x) + 0.5f) * stepX - 0.5f, 0.0f, static_cast<float>(width - 1));
      const int x0 = static_cast<int>(sx);
      const int x1 = std::min(x0 + 1, width - 1);
      const float fx = sx - static_cast<float>(x0);
      const std::uint32_t a = texel(x0, y0);
      const std::uint32_t b = texel(x1, y0);
      const std::uint32_t c = texel(x0, y1);
      const std::uint32_t d = texel(x1, y1);
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](std::uint32_t p) { return static_cast<float>((p >> shift) & 0xFFu); };
        const float top = channel(a) + (channel(b) - channel(a)) * fx;
        const float bottom = channel(c) + (channel(d) - channel(c)) * fx;
        pixel |= static_cast<std::uint32_t>(std::lround(top + (bottom - top) * fy)) << shift;
      }
      out[static_cast<std::size_t>(y) * toWidth + x] = pixel;
    }
  }
  return out;
}

/// The worker yields to the frame on the main thread, which is never kept
/// waiting for it (Take makes a picture being made itself).
void LowerThisThreadsPriority() {
#if defined(__linux__)
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  setpriority(PRIO_PROCESS, tid, 10);
#endif
}

}  // namespace

void RasterWorker::Rasterise(const SvgRasterizer& rasterizer, const Sprite& sprite, int width, int height,
                             RasterPixels& out) {
  out.sprite = &sprite;
  out.width = width;
  out.height = height;
  out.argb.clear();
  out.outWidth = 0;
  out.outHeight = 0;
  // Drawn bigger than the rasteriser goes: a smaller raster, stretched.
  const double fit = std::min(1.0, static_cast<double>(SvgRasterizer::MAX_SIDE) / std::max(width, height));
  const int rasterWidth = std::max(1, static_cast<int>(width * fit));
  const int rasterHeight = std::max(1, static_cast<int>(height * fit));
  int outWidth = 0;
  int outHeight = 0;
  if (!rasterizer.Rasterise(sprite.GetSvg(), rasterWidth, rasterHeight, out.argb, outWidth, outHeight)) {
    out.argb.clear();
    return;
  }
  if (outWidth != rasterWidth || outHeight != rasterHeight) {
    // The rasteriser keeps the document's aspect ratio; the sprite is drawn
    // at the size asked all the same. Stretched here once, it is then
    // copied pixel for pixel, where a stretch at every draw (blended, on
    // the software renderer) costs several copies of its area per frame.
    out.argb = StretchLinear(out.argb, outWidth, outHeight, rasterWidth, rasterHeight);
    outWidth = rasterWidth;
    outHeight = rasterHeight;
  }
  if (outWidth >= MIN_COLUMN_WIDTH && IsOneColourARow(out.argb, outWidth, outHeight)) {
    // Each row one colour (a sky's vertical gradient): kept as its first
    // column, which drawing spreads across each row, the same pixels.
    for (int y = 1; y < outHeight; ++y) {
      out.argb[static_cast<std::size_t>(y)] =
          out.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth)];
    }
    out.argb.resize(static_cast<std::size_t>(outHeight));
    out.argb.shrink_to_fit();
    outWidth = 1;
  }
  out.outWidth = outWidth;
  out.outHeight = outHeight;
  out.coverage = TextureCoverage::Measure(out.argb.data(), outWidth, outHeight, outWidth * 4);
}

bool RasterWorker::IsOneColourARow(const std::vector<std::uint32_t>& argb, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const auto row = argb.begin() + static_cast<std::ptrdiff_t>(y) * width;
    if (std::find_if(row + 1, row + width, [first = *row](std::uint32_t p) { return p != first; }) != row + width) {
      return false;
    }
  }
  return true;
}

RasterWorker::RasterWorker(const SvgRasterizer& rasterizer, bool threaded) : m_Rasterizer(rasterizer) {
  if (threaded && HAS_THREADS) {
    try {
      m_Thread = std::thread([this] { Loop(); });
    } catch (const std::system_error& e) {
      Log::Info("No thread for rasterising sprites ahead ({0}); they are made between frames", e.what());
    }
  }
}

RasterWorker::~RasterWorker() {
  {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stop = true;
    m_Queue.clear();
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) {
    m_Thread.join();
  }
}

void RasterWorker::Loop() {
  LowerThisThreadsPriority();
  std::unique_lock<std::mutex> lock(m_Mutex);
  for (;;) {
    m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
    if (m_Stop) {
      return;
    }
    const Job job = m_Queue.front();
    m_Queue.pop_front();
    m_Busy = job.sprite;
    m_BusyWidth = job.width;
    m_BusyHeight = job.height;
    lock.unlock();
    RasterPixels pixels;
    Rasterise(m_Rasterizer, *job.sprite, job.width, job.height, pixels);
    lock.lock();
    m_Busy = nullptr;
    if (!m_BusyDropped) {
      m_Done.push_back(std::move(pixels));
    }
    m_BusyDropped = false;
    m_Finished.notify_all();
  }
}

void RasterWorker::Submit(const Sprite& sprite, int width, int height) {
  {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Stop) {
      return;
    }
    for (const Job& job : m_Queue) {
      if (Same(job, sprite, width, height)) {
        return;
      }
    }
    for (const RasterPixels& done : m_Done) {
      if (done.sprite == &sprite && done.width == width && done.height == height) {
        return;
      }
    }
    if (m_Busy == &sprite && m_BusyWidth == width && m_BusyHeight == height) {
      return;
    }
    m_Queue.push_back({&sprite, width, height});
  }
  m_Wake.notify_one();
}

bool RasterWorker::IsPending(const Sprite& sprite, int width, int height) const {
  const std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Busy == &sprite && m_BusyWidth == width && m_BusyHeight == height) {
    return true;
  }
  for (const Job& job : m_Queue) {
    if (Same(job, sprite, width, height)) {
      return true;
    }
  }
  for (const RasterPixels& done : m_Done) {
    if (done.sprite == &sprite && done.width == width && done.height == height) {
      return true;
    }
  }
  return false;
}

bool RasterWorker::Take(const Sprite& sprite, int width, int height, RasterPixels& out) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  if (m_Busy == &sprite && m_BusyWidth == width && m_BusyHeight == height) {
    // Being made by a thread that yields to everything else, and on a busy
    // machine may wait long for a core: it is made here instead, the same
    // pixels, and the worker's copy is dropped when it is done.
    m_BusyDropped = true;
    lock.unlock();
    Rasterise(m_Rasterizer, sprite, width, height, out);
    return true;
  }
  for (auto it = m_Done.begin(); it != m_Done.end(); ++it) {
    if (it->sprite == &sprite && it->width == width && it->height == height) {
      out = std::move(*it);
      m_Done.erase(it);
      return true;
    }
  }
  for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
    if (Same(*it, sprite, width, height)) {
      m_Queue.erase(it);
      lock.unlock();
      Rasterise(m_Rasterizer, sprite, width, height, out);
      return true;
    }
  }
  return false;
}

bool RasterWorker::TakeFinished(RasterPixels& out) {
  const std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Done.empty()) {
    return false;
  }
  out = std::move(m_Done.front());
  m_Done.pop_front();
  return true;
}

bool RasterWorker::RunQueued() {
  if (m_Thread.joinable()) {
    return false;
  }
  Job job{};
  {
    const std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Queue.empty()) {
      return false;
    }
    job = m_Queue.front();
    m_Queue.pop_front();
  }
  RasterPixels pixels;
  Rasterise(m_Rasterizer, *job.sprite, job.width, job.height, pixels);
  const std::lock_guard<std::mutex> lock(m_Mutex);
  m_Done.push_back(std::move(pixels));
  return true;
}

std::size_t RasterWorker::GetPendingCount() const {
  const std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Queue.size() + m_Done.size() + (m_Busy != nullptr ? 1 : 0);
}

void RasterWorker::Clear() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  m_Queue.clear();
  m_Finished.wait(lock, [this] { return m_Busy == nullptr; });
  m_Done.clear();
}

}  // namespace kolva
