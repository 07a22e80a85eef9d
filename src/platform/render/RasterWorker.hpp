#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/TextureCoverage.hpp"

namespace kolva {

class Sprite;
class SvgRasterizer;

/// Finished pixels of a sprite at one size: what SpriteAtlas makes a
/// texture from on the main thread.
struct RasterPixels final {
  const Sprite* sprite = nullptr;
  int width = 0;  ///< the size asked for (the atlas's key)
  int height = 0;
  std::vector<std::uint32_t> argb;  ///< straight alpha, rows of `outWidth`; empty: it failed
  int outWidth = 0;
  int outHeight = 0;
  TextureCoverage coverage;
};

/// Turns sprites into pixels ahead of their first drawing, so a world or a
/// screen about to show does not stall the frame that shows it. Where the
/// build has threads (KOLVA_THREADS), one worker thread of a low priority
/// does it
/// (SDL_image's SVG engine is re-entrant; the textures are still made on
/// the main thread, from the finished pixels); without threads (the web
/// build) or when asked (the constructor's `threaded`), RunQueued does it
/// on the caller's
/// thread, a job at a time, so the work spreads over frames.
///
/// Whichever path runs, a picture's pixels are the same: only when they are
/// ready changes, and Take does a job whose picture is needed now. Owned by the SpriteAtlas; every call is from the
/// main thread. The rasteriser and the sprites queued must outlive the worker (or the next Clear).
class RasterWorker final {
 public:
  /// Whether this build can run a worker thread at all.
  static constexpr bool HAS_THREADS =
#ifdef KOLVA_NO_THREADS
      false;  // configured with KOLVA_THREADS=OFF (the web build)
#else
      true;
#endif

  explicit RasterWorker(const SvgRasterizer& rasterizer, bool threaded = HAS_THREADS);
  ~RasterWorker();
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;

  const SvgRasterizer& GetRasterizer() const {
    return m_Rasterizer;
  }
  bool IsThreaded() const {
    return m_Thread.joinable();
  }

  /// Queues `sprite` at `width` × `height` (a repeat of one queued or
  /// finished and not yet taken is ignored).
  void Submit(const Sprite& sprite, int width, int height);
  /// Whether that picture is queued, being made or finished and not taken.
  bool IsPending(const Sprite& sprite, int width, int height) const;
  /// The pixels of that picture, now: a finished job is handed over, a
  /// queued one or one being made is done here (the worker's copy of the
  /// latter is dropped): the caller never waits for the worker. False when
  /// it was never submitted (or was taken already).
  bool Take(const Sprite& sprite, int width, int height, RasterPixels& out);
  /// Hands over the oldest finished job. False when none is finished.
  bool TakeFinished(RasterPixels& out);
  /// Without a thread: makes the oldest queued picture here (a few
  /// milliseconds to a hundred for a screen-wide one). False when nothing
  /// was queued. With a thread: does nothing.
  bool RunQueued();
  /// Jobs queued, being made or finished and not taken.
  std::size_t GetPendingCount() const;
  /// Drops every queued and finished job, waiting for one being made.
  void Clear();

  /// The pixels of `sprite` at about `width` × `height` (aspect ratio
  /// stretched to exactly that size when the engine kept the document's;
  /// sides above the rasteriser's limit scaled down to fit), with their
  /// coverage; any thread. `out.argb` is empty when the engine failed. A
  /// picture at least MIN_COLUMN_WIDTH wide whose every row is one colour
  /// (a vertical gradient) is kept as one column: `out.outWidth` is 1 and
  /// the texture is drawn stretched across, which gives the same pixels.
  static void Rasterise(const SvgRasterizer& rasterizer, const Sprite& sprite, int width, int height,
                        RasterPixels& out);
  /// Pictures narrower than this are kept whole, whatever their rows.
  static constexpr int MIN_COLUMN_WIDTH = 32;
  /// Whether each of the rows of `width` pixels is of one colour.
  static bool IsOneColourARow(const std::vector<std::uint32_t>& argb, int width, int height);

 private:
  struct Job {
    const Sprite* sprite;
    int width;
    int height;
  };
  void Loop();
  static bool Same(const Job& job, const Sprite& sprite, int width, int height) {
    return job.sprite == &sprite && job.width == width && job.height == height;
  }

  const SvgRasterizer& m_Rasterizer;
  mutable std::mutex m_Mutex;
  std::condition_variable m_Wake;      // the worker: a job queued, or stop
  std::condition_variable m_Finished;  // the main thread: the job being made is done
  std::deque<Job> m_Queue;
  std::deque<RasterPixels> m_Done;
  const Sprite* m_Busy = nullptr;  // the job the worker makes now
  bool m_BusyDropped = false;      // Take made it meanwhile: the worker's copy goes
  int m_BusyWidth = 0;
  int m_BusyHeight = 0;
  bool m_Stop = false;
  std::thread m_Thread;
};

}  // namespace kolva
