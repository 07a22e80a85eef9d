#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/render/RasterWorker.hpp"
#include "platform/render/Sprite.hpp"

namespace kolva {

class DataReport;
class Renderer;
class SvgRasterizer;
class Texture;

/// Every sprite of the game by name, and their rasters by pixel size.
/// Owned by the RenderSystem. Sprites are loaded once (LoadDirectory) and
/// never removed, so `const Sprite*` stays valid as long as the atlas.
///
/// Rasters of what can be on screen only: a raster that was not drawn for
/// KEEP_FRAMES frames is released, unless its sprite is held (Hold: the
/// world in play, the next world made ahead); one whose sprite was let go
/// (its last Unhold) and not drawn since goes at the next sweep. A texture handed out is valid
/// until the next BeginFrame (or ClearRasters, or the atlas going, which
/// must happen before the renderer goes): keep none across frames.
///
/// Rasters can be made ahead (Prepare), off the main thread where the
/// build has threads (RasterWorker); a raster asked for before it is ready
/// is made there and then (never waited for), so what is drawn never
/// depends on timing.
class SpriteAtlas final {
 public:
  SpriteAtlas();
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  /// Loads every .svg below `directory` (subfolders give "folder/name").
  /// A file that cannot be read or parsed gets one error naming it and is
  /// left out. Returns how many sprites were loaded.
  int LoadDirectory(const std::string& directory);
  /// Loads one SVG file under `name`. False (after one error naming the
  /// file) when it cannot be read or parsed.
  bool LoadFile(const std::string& name, const std::string& path);
  /// Adds a sprite from SVG text (tests, generated art). False when the SVG
  /// does not parse.
  bool AddSvg(const std::string& name, const std::string& svg);

  /// Checks the sprite file at `path` as the data check does: it reads, is
  /// a whole SVG with a size (SvgDocument::Read) and `rasterizer` draws it
  /// at its own size into a picture that is not wholly transparent. False,
  /// with `error` saying why (without the path), otherwise.
  static bool CheckFile(const std::string& path, const SvgRasterizer& rasterizer, std::string& error);

  /// The sprite of that name, or nullptr.
  const Sprite* Find(std::string_view name) const;
  /// Like Find, but a missing name gets one error (once per name) naming the
  /// file that was expected; none when loading its file already reported it.
  /// For load-time lookups, not per step.
  const Sprite* Get(std::string_view name);
  /// Notes that a missing `name` has been reported elsewhere (the data check,
  /// naming the file and field that asks for it), so Get adds no second
  /// error. False when it had been reported already (its file failed to
  /// load, or it was noted before): then nothing new needs saying.
  bool MarkMissingReported(std::string_view name);
  /// Every sprite, in load order.
  const std::vector<std::unique_ptr<Sprite>>& GetSprites() const { return m_Sprites; }

  /// The sprite rasterised at `width` × `height` pixels (scaled down to fit
  /// SvgDocument::MAX_SIDE when bigger: drawing stretches it; stretched to
  /// the size asked where the document's aspect ratio differs) by the
  /// renderer's SVG engine, made on first use (taken from what Prepare
  /// made, or made now) and cached per asked size; counts as drawn in
  /// this frame. nullptr when it cannot be rasterised (logged once per
  /// size). Valid until the next BeginFrame.
  const Texture* GetTexture(const Sprite& sprite, Renderer& renderer, int width, int height);
  /// Queues that raster to be made ahead (nothing when it exists or is
  /// queued); the next BeginFrame after it is finished makes its texture.
  void Prepare(const Sprite& sprite, Renderer& renderer, int width, int height);
  void PrepareForScale(const Sprite& sprite, Renderer& renderer, float pixelsPerUnit);
  /// The same, queued with the next BeginFrame's renderer (a caller that
  /// has none at hand: a screen laid out between frames).
  void PrepareLater(const Sprite& sprite, int width, int height);
  /// Whether the raster of that size exists (made, or failed to be).
  bool IsReady(const Sprite& sprite, int width, int height) const;
  /// Keeps every raster of `sprite` however long it is not drawn; counted
  /// (each Hold is paired with one Unhold).
  void Hold(const Sprite& sprite);
  void Unhold(const Sprite& sprite);
  /// Call at the start of every frame, before anything is drawn: makes the
  /// textures of pictures finished ahead (about ADOPT_PIXELS_PER_FRAME a
  /// frame, a big picture over several), and every SWEEP_EVERY_FRAMES frames releases the rasters of
  /// sprites not held that were not drawn in the last KEEP_FRAMES frames.
  void BeginFrame(Renderer& renderer);
  /// Releases now the rasters of sprites not held that were not drawn in
  /// the last `keepFrames` frames; returns how many.
  int ReleaseUnused(std::uint64_t keepFrames);
  /// The pixel size of the raster for `pixelsPerUnit` (the sprite's world
  /// size times it, rounded).
  static void SizeForScale(const Sprite& sprite, float pixelsPerUnit, int& width, int& height);
  /// The raster for drawing the sprite at `pixelsPerUnit` screen pixels per
  /// world unit (its world size times that, rounded, at least 1×1).
  const Texture* GetTextureForScale(const Sprite& sprite, Renderer& renderer, float pixelsPerUnit);
  /// Rasterises every sprite for `pixelsPerUnit` (start-up, after a resize).
  /// Returns how many rasters exist afterwards at that scale.
  int RasteriseAll(Renderer& renderer, float pixelsPerUnit);
  /// Frees every raster (a new renderer, a resize that makes old sizes
  /// useless). Pointers from GetTexture become invalid.
  void ClearRasters();
  /// Rasters made since the atlas was created (benchmarks, tests).
  std::uint64_t GetRasterCount() const { return m_RasterCount; }
  /// Rasters that exist now, and the bytes of their pixels.
  int GetLiveRasterCount() const;
  std::size_t GetRasterBytes() const;
  /// Pictures queued or being made ahead, or finished and waiting for a frame.
  std::size_t GetPendingCount() const;
  /// Whether pictures made ahead are made on a thread (the default where the
  /// build has them) or a picture a frame in BeginFrame; drops what was
  /// queued.
  void SetThreaded(bool threaded);

  /// Frames an unheld raster is kept without being drawn (five seconds:
  /// an obstacle that comes back now and then is not made again each time).
  static constexpr std::uint64_t KEEP_FRAMES = 300;
  /// A held set let go is released at the first sweep this many frames
  /// after, where nothing has drawn it since (a world swapped out behind the
  /// card does not stay for KEEP_FRAMES beside the next).
  static constexpr std::uint64_t LET_GO_KEEP_FRAMES = 2;
  static constexpr std::uint64_t SWEEP_EVERY_FRAMES = 30;
  /// Pixels of finished pictures made into textures per frame; a picture
  /// bigger than what is left of that is written a band of rows a frame
  /// where the renderer can (at least a row a frame), else made whole.
  static constexpr long ADOPT_PIXELS_PER_FRAME = 1024L * 1024L;
  /// Sends load problems (unreadable files, missing names) to `report`
  /// instead of the log while set (a data check); nullptr: the log.
  void SetReport(DataReport* report) { m_Report = report; }

  /// Where LoadDirectory looked last ("" before); used in error messages.
  const std::string& GetDirectory() const { return m_Directory; }

 private:
  template <class... Args>
  void Report(fmt::format_string<Args...> format, Args&&... args);
  static Sprite::Raster* FindRaster(const Sprite& sprite, int width, int height);
  RasterWorker* WorkerFor(Renderer& renderer);
  /// Makes the texture of finished pixels and files it as their raster.
  const Texture* Adopt(Renderer& renderer, RasterPixels& pixels);
  /// Files `texture` (nullptr: it failed, logged) as the raster of `sprite` at that size.
  const Texture* FileRaster(const Sprite& sprite, int width, int height, std::unique_ptr<Texture> texture);
  /// Writes up to `pixelBudget` pixels' worth of rows (at least one) of the
  /// picture being written; files it once whole. Returns the pixels written.
  long ContinueUpload(Renderer& renderer, long pixelBudget);
  /// Whether the picture being written a band a frame is `sprite` at that size.
  bool IsUploading(const Sprite& sprite, int width, int height) const;

  std::vector<std::unique_ptr<Sprite>> m_Sprites;
  DataReport* m_Report = nullptr;
  std::unordered_set<std::string> m_ReportedMissing;
  std::string m_Directory;
  std::uint64_t m_RasterCount = 0;
  std::uint64_t m_Frame = 0;  // BeginFrame calls
  bool m_Threaded = RasterWorker::HAS_THREADS;
  struct LaterRaster {
    const Sprite* sprite;
    int width;
    int height;
  };
  std::vector<LaterRaster> m_Later;  // PrepareLater's, until the next BeginFrame
  /// A finished picture bigger than a frame's share, written into its
  /// texture a band of rows a frame (Renderer::CreateTextureForRows).
  struct Upload {
    RasterPixels pixels;
    std::unique_ptr<Texture> texture;
    int rowsDone = 0;
  };
  std::unique_ptr<Upload> m_Upload;
  std::unique_ptr<RasterWorker> m_Worker;  // after m_Sprites: goes first, it reads them
};

}  // namespace kolva
