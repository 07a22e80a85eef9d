/*
 * Keeps SVG pictures by name and turns each into textures at the pixel sizes asked for, cached per
 * size. Sources are read and checked at loading; pixels come later, either ahead of time (Prepare,
 * then the worker, then BeginFrame) or on the spot in GetTexture, and both ways end in FileRaster,
 * which stores the result under the requested size. BeginFrame advances the frame counter that
 * dates each use, and ReleaseUnused compares those dates to drop idle rasters. Returned texture
 * pointers hold until the raster is swept or ClearRasters runs.
 */
#include "platform/render/SpriteAtlas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RasterWorker.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SvgDocument.hpp"
#include "platform/render/SvgRasterizer.hpp"
#include "platform/render/Texture.hpp"

namespace kolva {

SpriteAtlas::SpriteAtlas() = default;

template <class... Args>
void SpriteAtlas::Report(fmt::format_string<Args...> format, Args&&... args) {
  // With a report set, the problem is collected there instead of being logged, so one message
  // never lands in both.
  if (m_Report != nullptr) {
    m_Report->AddMessage(fmt::format(format, std::forward<Args>(args)...));
  } else {
    Log::Error(format, std::forward<Args>(args)...);
  }
}
SpriteAtlas::~SpriteAtlas() = default;

int SpriteAtlas::LoadDirectory(const std::string& directory) {
  namespace fs = std::filesystem;
  m_Directory = directory;
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) {
    Report("Sprite folder {0} does not exist; no sprites are loaded", directory);
    return 0;
  }
  std::vector<fs::path> files;
  // The error-code forms do not throw: a failed step ends the walk, and the files found until then
  // are still loaded.
  for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".svg") {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());  // the same order on every machine
  int loaded = 0;
  for (const fs::path& file : files) {
    // For the folder data/sprites, the file data/sprites/steed/run_0.svg gets the name
    // "steed/run_0"; generic_string gives forward slashes on every platform.
    std::string name = fs::relative(file, directory, ec).replace_extension().generic_string();
    if (LoadFile(name, file.string())) {
      ++loaded;
    }
  }
  return loaded;
}

bool SpriteAtlas::LoadFile(const std::string& name, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Report("Sprite {0} cannot be read", path);
    m_ReportedMissing.insert(name);  // asking for it later adds no second error
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string svg = text.str();
  int width = 0;
  int height = 0;
  std::string error;
  if (!SvgDocument::Read(svg, width, height, error)) {
    Report("Sprite {0} is not a readable SVG ({1}); it draws nothing", path, error);
    m_ReportedMissing.insert(name);
    return false;
  }
  // The first sprite keeps a contested name. The name is not put in m_ReportedMissing here, as a
  // lookup of it succeeds.
  if (Find(name) != nullptr) {
    Report("Sprite {0}: the name '{1}' is already taken; the file is ignored", path, name);
    return false;
  }
  // Sprites are held by pointer, so the addresses given out by Find stay valid while this vector
  // grows.
  m_Sprites.push_back(std::make_unique<Sprite>(name, path, std::move(svg), width, height));
  return true;
}

bool SpriteAtlas::AddSvg(const std::string& name, const std::string& svg) {
  int width = 0;
  int height = 0;
  std::string error;
  if (!SvgDocument::Read(svg, width, height, error)) {
    Report("Sprite '{0}' could not be added: {1}", name, error);
    return false;
  }
  if (Find(name) != nullptr) {
    Report("Sprite '{0}' could not be added: the name is taken", name);
    return false;
  }
  // There is no file behind it, so the name in angle brackets stands as the path in later
  // messages.
  m_Sprites.push_back(std::make_unique<Sprite>(name, "<" + name + ">", svg, width, height));
  return true;
}

// Silent lookup, also used to detect taken names; Get is the one that reports a miss.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (const auto& sprite : m_Sprites) {
    if (sprite->GetName() == name) {
      return sprite.get();
    }
  }
  return nullptr;
}

const Sprite* SpriteAtlas::Get(std::string_view name) {
  if (const Sprite* sprite = Find(name)) {
    return sprite;
  }
  std::string key(name);
  // insert().second is true for a name's first miss, so a sprite asked for every frame is reported
  // once. Find runs before this, so a sprite added later under the same name is still returned.
  if (m_ReportedMissing.insert(key).second) {
    const std::string where = m_Directory.empty() ? std::string("data/sprites") : m_Directory;
    Report("Sprite '{0}' is missing (expected {1}/{0}.svg); it draws nothing", key, where);
  }
  return nullptr;
}

// Shares its set with Get: after this call, Get stays silent about the name. True when nobody had
// reported it before.
bool SpriteAtlas::MarkMissingReported(std::string_view name) {
  return m_ReportedMissing.insert(std::string(name)).second;
}

// nullptr means this size was never filed; an entry whose texture is null means it was tried and
// failed. The pointer goes into m_Rasters, so it must not be kept across an insertion or a sweep.
Sprite::Raster* SpriteAtlas::FindRaster(const Sprite& sprite, int width, int height) {
  for (Sprite::Raster& raster : sprite.m_Rasters) {
    if (raster.width == width && raster.height == height) {
      return &raster;
    }
  }
  return nullptr;
}

RasterWorker* SpriteAtlas::WorkerFor(Renderer& renderer) {
  const SvgRasterizer* rasterizer = renderer.GetSvgRasterizer();
  if (rasterizer == nullptr) {
    return nullptr;
  }
  // A worker is tied to one rasteriser. When a renderer brings another, the worker is replaced,
  // and its unfinished jobs go with it.
  if (m_Worker == nullptr || &m_Worker->GetRasterizer() != rasterizer) {
    m_Worker = std::make_unique<RasterWorker>(*rasterizer, m_Threaded);
  }
  return m_Worker.get();
}

// Two sizes travel with the pixels: width and height are what was asked for and serve as the cache
// key, while outWidth and outHeight are what the pixel buffer really measures. An empty buffer
// means rasterising failed and is filed as a null texture.
const Texture* SpriteAtlas::Adopt(Renderer& renderer, RasterPixels& pixels) {
  std::unique_ptr<Texture> texture;
  if (!pixels.argb.empty()) {
    texture = renderer.CreateMeasuredTexture(pixels.argb.data(), pixels.outWidth, pixels.outHeight, pixels.outWidth * 4,
                                             std::move(pixels.coverage));
  }
  return FileRaster(*pixels.sprite, pixels.width, pixels.height, std::move(texture));
}

const Texture* SpriteAtlas::FileRaster(const Sprite& sprite, int width, int height, std::unique_ptr<Texture> texture) {
  // A failure is filed like a success, so the next request finds the null entry and does not
  // rasterise again each frame.
  if (texture == nullptr) {
    Log::Error("Sprite {0} could not be rasterised at {1}x{2}; it draws nothing", sprite.GetPath(), width, height);
  }
  ++m_RasterCount;
  Sprite::Raster* raster = FindRaster(sprite, width, height);
  if (raster == nullptr) {
    sprite.m_Rasters.push_back({width, height, nullptr, m_Frame});
    raster = &sprite.m_Rasters.back();
  }
  raster->texture = std::move(texture);
  raster->lastUsed = m_Frame;
  return raster->texture.get();
}

bool SpriteAtlas::IsUploading(const Sprite& sprite, int width, int height) const {
  return m_Upload != nullptr && m_Upload->pixels.sprite == &sprite && m_Upload->pixels.width == width &&
         m_Upload->pixels.height == height;
}

// Writes the next band of the current upload and returns the pixels it spent. The band is whole
// rows, at least one, so an upload moves on even with a tiny budget: 400 pixels wide with 1000 to
// spend gives 2 rows, with 100 to spend gives 1.
long SpriteAtlas::ContinueUpload(Renderer& renderer, long pixelBudget) {
  if (m_Upload == nullptr) {
    return 0;
  }
  Upload& upload = *m_Upload;
  const RasterPixels& pixels = upload.pixels;
  const int left = pixels.outHeight - upload.rowsDone;
  const int rows =
      static_cast<int>(std::clamp(pixelBudget / std::max(pixels.outWidth, 1), 1L, static_cast<long>(left)));
  const bool written =
      renderer.WriteTextureRows(*upload.texture, pixels.argb.data(), pixels.outWidth * 4, upload.rowsDone, rows);
  upload.rowsDone += rows;
  // Computed before the upload is given up below, since `pixels` refers into it.
  const long pixelsWritten = static_cast<long>(rows) * pixels.outWidth;
  // A failed write ends the upload too, and files a null texture for that size.
  if (!written || upload.rowsDone >= pixels.outHeight) {
    // The upload goes here: nothing of it is read after.
    const std::unique_ptr<Upload> done = std::move(m_Upload);
    FileRaster(*done->pixels.sprite, done->pixels.width, done->pixels.height,
               written ? std::move(done->texture) : nullptr);
  }
  return pixelsWritten;
}

// Never waits for a later frame: the raster is found, finished or made before this returns.
// nullptr means the size failed.
const Texture* SpriteAtlas::GetTexture(const Sprite& sprite, Renderer& renderer, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (Sprite::Raster* raster = FindRaster(sprite, width, height)) {
    raster->lastUsed = m_Frame;
    return raster->texture.get();
  }
  // Not made yet: taken from what was made ahead, or made now (the worker's
  // job taken over when it is queued or under way). Either way the same
  // pixels.
  if (IsUploading(sprite, width, height)) {
    // Being written into its texture a band a frame: the rest now.
    ContinueUpload(renderer, static_cast<long>(m_Upload->pixels.outWidth) * m_Upload->pixels.outHeight);
    // The budget covered the whole picture, so the upload has ended and filed an entry, with a
    // null texture if writing failed; the lookup therefore finds one.
    return FindRaster(sprite, width, height)->texture.get();
  }
  RasterPixels pixels;
  RasterWorker* worker = WorkerFor(renderer);
  const auto start = std::chrono::steady_clock::now();
  if (worker == nullptr || !worker->Take(sprite, width, height, pixels)) {
    Log::Debug("Sprite {0} is rasterised at {1}x{2} as it is drawn", sprite.GetName(), width, height);
    // With no rasteriser the buffer stays empty and just the key is filled in, so Adopt files this
    // size as failed.
    if (worker == nullptr) {
      pixels.sprite = &sprite;
      pixels.width = width;
      pixels.height = height;
    } else {
      RasterWorker::Rasterise(worker->GetRasterizer(), sprite, width, height, pixels);
    }
  }
  const Texture* texture = Adopt(renderer, pixels);
  Log::Debug("Sprite {0} at {1}x{2} took {3:.1f} ms to reach", sprite.GetName(), width, height,
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  return texture;
}

// Sizes are clamped as in GetTexture, so both use the same key. A size that already failed counts
// as present and is not tried again.
void SpriteAtlas::Prepare(const Sprite& sprite, Renderer& renderer, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (FindRaster(sprite, width, height) != nullptr || IsUploading(sprite, width, height)) {
    return;
  }
  if (RasterWorker* worker = WorkerFor(renderer)) {
    worker->Submit(sprite, width, height);
  }
}

void SpriteAtlas::PrepareForScale(const Sprite& sprite, Renderer& renderer, float pixelsPerUnit) {
  int width = 0;
  int height = 0;
  SizeForScale(sprite, pixelsPerUnit, width, height);
  Prepare(sprite, renderer, width, height);
}

// Also true for a size that failed, as nothing more will come of it; false while its upload is
// still under way.
bool SpriteAtlas::IsReady(const Sprite& sprite, int width, int height) const {
  return FindRaster(sprite, std::max(width, 1), std::max(height, 1)) != nullptr;
}

// Holds are counted, so several holders can overlap; ReleaseUnused skips the sprite until the last
// one lets go.
void SpriteAtlas::Hold(const Sprite& sprite) {
  ++sprite.m_Holds;
}

void SpriteAtlas::Unhold(const Sprite& sprite) {
  // An Unhold without a matching Hold is ignored, so the count cannot go negative.
  if (sprite.m_Holds > 0 && --sprite.m_Holds == 0) {
    sprite.m_LetGo = m_Frame + 1;
  }
}

// Needs no renderer: the request waits for the next BeginFrame, which clamps the size through
// Prepare. The sprite must live until then.
void SpriteAtlas::PrepareLater(const Sprite& sprite, int width, int height) {
  m_Later.push_back({&sprite, width, height});
}

void SpriteAtlas::BeginFrame(Renderer& renderer) {
  // Advanced first, so whatever is filed or drawn from here on is dated with the new frame.
  ++m_Frame;
  for (const LaterRaster& later : m_Later) {
    Prepare(*later.sprite, renderer, later.width, later.height);
  }
  m_Later.clear();
  RasterWorker* worker = m_Worker.get();
  if (worker != nullptr) {
    // Without a thread, one picture a frame is made here; with one, the
    // worker has made them meanwhile. Textures from finished pixels, up to
    // about a screen's worth a frame (a copy and a little more each).
    worker->RunQueued();
    // The unfinished upload is served first and its pixels count against this frame's allowance.
    // While it lasts the loop below takes nothing, as there is room for one upload at a time.
    long adopted = ContinueUpload(renderer, ADOPT_PIXELS_PER_FRAME);
    RasterPixels pixels;
    while (adopted < ADOPT_PIXELS_PER_FRAME && m_Upload == nullptr && worker->TakeFinished(pixels)) {
      // GetTexture may have filed this size meanwhile; filing it again would destroy a texture
      // that callers may still point to.
      if (FindRaster(*pixels.sprite, pixels.width, pixels.height) != nullptr) {
        continue;
      }
      const long area = static_cast<long>(pixels.outWidth) * pixels.outHeight;
      if (area > ADOPT_PIXELS_PER_FRAME - adopted && !pixels.argb.empty()) {
        // More than this frame has left: its texture is written a band of
        // rows a frame (the copy and the new memory's first touch spread).
        if (auto texture = renderer.CreateTextureForRows(pixels.outWidth, pixels.outHeight, pixels.coverage)) {
          m_Upload = std::make_unique<Upload>(Upload{std::move(pixels), std::move(texture), 0});
          adopted += ContinueUpload(renderer, ADOPT_PIXELS_PER_FRAME - adopted);
          continue;
        }
      }
      // Reached by pictures that fit, by failed ones, and by large ones when the renderer cannot
      // write by rows. The last are copied whole, which may overrun the allowance and so ends the
      // loop.
      adopted += area;
      Adopt(renderer, pixels);
    }
  }
  if (m_Frame % SWEEP_EVERY_FRAMES == 0 && ReleaseUnused(KEEP_FRAMES) > 0) {
    Log::Debug("Sprite rasters: {0}, {1:.1f} MB", GetLiveRasterCount(), static_cast<double>(GetRasterBytes()) / 1e6);
  }
}

int SpriteAtlas::ReleaseUnused(std::uint64_t keepFrames) {
  int released = 0;
  for (const auto& sprite : m_Sprites) {
    if (sprite->m_Holds > 0) {
      continue;
    }
    // A set let go (a world swapped out, a screen closed) goes as soon as
    // it is not drawn any more; what is still drawn after is kept as any
    // other raster.
    const bool wasLetGo = sprite->m_LetGo != 0;
    const std::uint64_t letGo = wasLetGo ? sprite->m_LetGo - 1 : 0;
    const bool letGoAWhileAgo = wasLetGo && letGo + LET_GO_KEEP_FRAMES < m_Frame;
    released += static_cast<int>(std::erase_if(sprite->m_Rasters, [&](const Sprite::Raster& raster) {
      // Ages are compared as sums because subtracting from an unsigned frame number could wrap
      // early on. With keepFrames 10, a raster last used in frame 50 goes from frame 61. For a set
      // let go in frame 100, one last used in frame 100 goes once the shorter wait is over, while
      // one drawn in frame 101 keeps the normal term.
      return raster.lastUsed + keepFrames < m_Frame || (letGoAWhileAgo && raster.lastUsed <= letGo);
    }));
  }
  return released;
}

std::size_t SpriteAtlas::GetRasterBytes() const {
  std::size_t bytes = 0;
  for (const auto& sprite : m_Sprites) {
    for (const Sprite::Raster& raster : sprite->m_Rasters) {
      if (raster.texture != nullptr) {
        // Four bytes a pixel: a 100x50 texture counts as 20000.
        bytes += static_cast<std::size_t>(raster.texture->GetWidth()) * raster.texture->GetHeight() * 4;
      }
    }
  }
  return bytes;
}

// Counts cached sizes, including failed ones that hold no texture.
int SpriteAtlas::GetLiveRasterCount() const {
  int count = 0;
  for (const auto& sprite : m_Sprites) {
    count += static_cast<int>(sprite->m_Rasters.size());
  }
  return count;
}

std::size_t SpriteAtlas::GetPendingCount() const {
  return (m_Worker != nullptr ? m_Worker->GetPendingCount() : 0) + (m_Upload != nullptr ? 1 : 0);
}

// The worker is dropped, and WorkerFor makes one in the new mode at the next request.
void SpriteAtlas::SetThreaded(bool threaded) {
  m_Threaded = threaded;
  m_Worker.reset();
}

bool SpriteAtlas::CheckFile(const std::string& path, const SvgRasterizer& rasterizer, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "the file cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  int width = 0;
  int height = 0;
  if (!SvgDocument::Read(svg, width, height, error)) {
    return false;
  }
  std::vector<std::uint32_t> pixels;
  int outWidth = 0;
  int outHeight = 0;
  if (!rasterizer.Rasterise(svg, width, height, pixels, outWidth, outHeight)) {
    error = fmt::format("it does not rasterise at its own size of {0}x{1}", width, height);
    return false;
  }
  // The top byte is alpha, so 0x00FFFFFF counts as transparent whatever its colour.
  if (std::none_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; })) {
    error = "it draws nothing (every pixel is transparent)";
    return false;
  }
  return true;
}

// Rounds to the nearest pixel: a 150x75 SVG at 64 pixels per unit gives 96x48. A very small sprite
// can round to 0, which GetTexture and Prepare raise to 1. Preparing and drawing by scale both go
// through here, so their keys match.
void SpriteAtlas::SizeForScale(const Sprite& sprite, float pixelsPerUnit, int& width, int& height) {
  const Vec2 size = sprite.GetWorldSize() * pixelsPerUnit;
  width = static_cast<int>(std::lround(size.x));
  height = static_cast<int>(std::lround(size.y));
}

const Texture* SpriteAtlas::GetTextureForScale(const Sprite& sprite, Renderer& renderer, float pixelsPerUnit) {
  int width = 0;
  int height = 0;
  SizeForScale(sprite, pixelsPerUnit, width, height);
  return GetTexture(sprite, renderer, width, height);
}

// Makes the missing sizes one after another before returning; sizes already cached are merely
// marked as used. Sprites that failed are left out of the count.
int SpriteAtlas::RasteriseAll(Renderer& renderer, float pixelsPerUnit) {
  int count = 0;
  for (const auto& sprite : m_Sprites) {
    if (GetTextureForScale(*sprite, renderer, pixelsPerUnit) != nullptr) {
      ++count;
    }
  }
  return count;
}

// Sprites, names and holds stay, so the next request rebuilds the textures. Texture pointers
// handed out earlier are invalid afterwards.
void SpriteAtlas::ClearRasters() {
  m_Worker.reset();  // its pictures were for the renderer that goes
  m_Upload.reset();
  for (const auto& sprite : m_Sprites) {
    sprite->m_Rasters.clear();
  }
}

}  // namespace kolva
