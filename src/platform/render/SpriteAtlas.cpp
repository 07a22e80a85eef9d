/*
 * Loads SVG pictures under unique names and turns them into textures at the pixel sizes asked for.
 * Loading has SvgDocument::Read check and measure the text, then appends a Sprite; the first taker
 * keeps a name. LoadFile and Get share one set of reported names, so Get stays quiet about a file
 * that already failed to load. GetTexture keeps its results, failures included, in the sprite's
 * own raster list until ClearRasters empties it. GetTextureForScale and RasteriseAll both go
 * through GetTexture, so they fill and use the same cache.
 */
#include "platform/render/SpriteAtlas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SvgDocument.hpp"
#include "platform/render/SvgRasterizer.hpp"
#include "platform/render/Texture.hpp"

namespace kolva {

namespace {

/// Stretches `argb` (`width` × `height`, straight alpha) to `toWidth` ×
/// `toHeight` with linear filtering, texel centres on pixel centres: the
/// picture a linear stretch gives when it is drawn, made once.
std::vector<std::uint32_t> StretchLinear(const std::vector<std::uint32_t>& argb, int width, int height, int toWidth,
                                         int toHeight) {
  // Needs at least one pixel in each direction on both sides: the steps divide by the target size
  // and the clamps use the source size minus one.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight));
  const auto texel = [&](int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; };
  const float stepX = static_cast<float>(width) / static_cast<float>(toWidth);
  const float stepY = static_cast<float>(height) / static_cast<float>(toHeight);
  for (int y = 0; y < toHeight; ++y) {
    // Maps the centre of the target pixel back into the source. Going from 2 to 4 pixels the step
    // is 0.5, so targets 0 to 3 land on -0.25, 0.25, 0.75 and 1.25, clamped to 0, 0.25, 0.75 and
    // 1. The clamp keeps the edge pixels from reading outside the picture.
    const float sy = std::clamp((static_cast<float>(y) + 0.5f) * stepY - 0.5f, 0.0f, static_cast<float>(height - 1));
    const int y0 = static_cast<int>(sy);
    // On the last row both rows are the same one, so the blend reads nothing past the end.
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
      // Blends each 8-bit channel by itself, alpha like the colours. A blend of values from 0 to
      // 255 stays in that range, so no channel spills into its neighbour.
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

}  // namespace

SpriteAtlas::SpriteAtlas() = default;

// Sends a load problem to the report set by SetReport, or to the log as an error when none is set.
// GetTexture does not use it: rasterising failures go to the log either way.
template <class... Args>
void SpriteAtlas::Report(fmt::format_string<Args...> format, Args&&... args) {
  if (m_Report != nullptr) {
    m_Report->AddMessage(fmt::format(format, std::forward<Args>(args)...));
  } else {
    Log::Error(format, std::forward<Args>(args)...);
  }
}
SpriteAtlas::~SpriteAtlas() = default;

int SpriteAtlas::LoadDirectory(const std::string& directory) {
  namespace fs = std::filesystem;
  // Kept even when the folder turns out not to exist, so that the message in Get names the place
  // that was searched.
  m_Directory = directory;
  // The overloads taking an error code report failure through it instead of throwing.
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) {
    Report("Sprite folder {0} does not exist; no sprites are loaded", directory);
    return 0;
  }
  // Collected before loading because directory iteration has no specified order, and load order is
  // the order of GetSprites.
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".svg") {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());  // the same order on every machine
  int loaded = 0;
  for (const fs::path& file : files) {
    // With the directory data/sprites, the file data/sprites/steed/run_0.svg gets the name
    // "steed/run_0". generic_string writes forward slashes on Windows too, so names are the same
    // there.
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
  // The name is not added to m_ReportedMissing here, since looking it up still finds the earlier
  // sprite.
  if (Find(name) != nullptr) {
    Report("Sprite {0}: the name '{1}' is already taken; the file is ignored", path, name);
    return false;
  }
  // The vector holds pointers, so a Sprite keeps its address when the vector grows. Handed-out
  // `const Sprite*` values depend on this.
  m_Sprites.push_back(std::make_unique<Sprite>(name, path, std::move(svg), width, height));
  return true;
}

// The sprite has no file, so its path is the name in angle brackets, which is what rasterising
// errors then print. A failure here is not noted in m_ReportedMissing, so a later Get of the name
// still reports it.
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
  m_Sprites.push_back(std::make_unique<Sprite>(name, "<" + name + ">", svg, width, height));
  return true;
}

// A linear scan comparing strings, so its cost grows with the number of sprites; keep the returned
// pointer rather than looking it up repeatedly.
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
  // insert tells whether the name is new to the set, which limits the message to the first
  // request. Find runs before this, so a sprite added after the message is still found.
  if (m_ReportedMissing.insert(key).second) {
    const std::string where = m_Directory.empty() ? std::string("data/sprites") : m_Directory;
    Report("Sprite '{0}' is missing (expected {1}/{0}.svg); it draws nothing", key, where);
  }
  return nullptr;
}

bool SpriteAtlas::MarkMissingReported(std::string_view name) {
  return m_ReportedMissing.insert(std::string(name)).second;
}

const Texture* SpriteAtlas::GetTexture(const Sprite& sprite, Renderer& renderer, int width, int height) {
  // A size that rounds to 0, as for a tiny scale, still gives a raster of one pixel.
  width = std::max(width, 1);
  height = std::max(height, 1);
  auto& rasters = sprite.m_Rasters;
  for (const Sprite::Raster& raster : rasters) {
    if (raster.width == width && raster.height == height) {
      // May be null: a size that failed before is answered from the cache without another attempt
      // or log line.
      return raster.texture.get();
    }
  }
  // Drawn bigger than the rasteriser goes: a smaller raster, stretched.
  const double fit = std::min(1.0, static_cast<double>(SvgDocument::MAX_SIDE) / std::max(width, height));
  // Both sides shrink by the same factor. Asked for twice MAX_SIDE by MAX_SIDE, fit is 0.5 and the
  // raster is MAX_SIDE by half of it. The lower bound of 1 keeps the short side of a very thin
  // picture from truncating to 0.
  const int rasterWidth = std::max(1, static_cast<int>(width * fit));
  const int rasterHeight = std::max(1, static_cast<int>(height * fit));
  std::vector<std::uint32_t> pixels;
  int outWidth = 0;
  int outHeight = 0;
  std::unique_ptr<Texture> texture;
  const SvgRasterizer* rasterizer = renderer.GetSvgRasterizer();
  // Without an SVG engine the texture stays null and takes the same path as a failed
  // rasterisation.
  if (rasterizer != nullptr &&
      rasterizer->Rasterise(sprite.GetSvg(), rasterWidth, rasterHeight, pixels, outWidth, outHeight)) {
    if (outWidth != rasterWidth || outHeight != rasterHeight) {
      // The rasteriser keeps the document's aspect ratio; the sprite is drawn
      // at the size asked all the same. Stretched here once, it is then
      // copied pixel for pixel, where a stretch at every draw (blended, on
      // the software renderer) costs several copies of its area per frame.
      pixels = StretchLinear(pixels, outWidth, outHeight, rasterWidth, rasterHeight);
      outWidth = rasterWidth;
      outHeight = rasterHeight;
    }
    // The last argument is the length of a row in bytes: four per pixel, with no padding between
    // rows.
    texture = renderer.CreateTexture(pixels.data(), outWidth, outHeight, outWidth * 4);
  }
  if (texture == nullptr) {
    Log::Error("Sprite {0} could not be rasterised at {1}x{2}; it draws nothing", sprite.GetPath(), width, height);
  }
  ++m_RasterCount;
  // Stored under the size asked for, not the reduced raster size, or the next request for an
  // oversized picture would miss the cache. The entry is added for a null texture too. Growing the
  // list moves only the owning pointers, so textures handed out earlier stay where they are.
  rasters.push_back({width, height, std::move(texture)});
  return rasters.back().texture.get();
}

// Uses no atlas state and reports only through `error`, so it can run without loading anything.
// When the structure or size is at fault, the reason is the one SvgDocument::Read wrote.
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
  // Alpha is the top byte of each pixel. An empty pixel list also counts as drawing nothing.
  if (std::none_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; })) {
    error = "it draws nothing (every pixel is transparent)";
    return false;
  }
  return true;
}

// A 100×50 SVG is 1×0.5 world units, so at 64 pixels per unit it is asked for at 64×32. Scales
// that round to the same size share one raster.
const Texture* SpriteAtlas::GetTextureForScale(const Sprite& sprite, Renderer& renderer, float pixelsPerUnit) {
  const Vec2 size = sprite.GetWorldSize() * pixelsPerUnit;
  return GetTexture(sprite, renderer, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
}

// Sizes already cached are counted without being made again; sprites that fail are left out of the
// count.
int SpriteAtlas::RasteriseAll(Renderer& renderer, float pixelsPerUnit) {
  int count = 0;
  for (const auto& sprite : m_Sprites) {
    if (GetTextureForScale(*sprite, renderer, pixelsPerUnit) != nullptr) {
      ++count;
    }
  }
  return count;
}

// Also forgets the failed sizes, so they are tried, and logged, again on the next request. The
// sprites themselves stay, and so do pointers to them.
void SpriteAtlas::ClearRasters() {
  for (const auto& sprite : m_Sprites) {
    sprite->m_Rasters.clear();
  }
}

}  // namespace kolva
