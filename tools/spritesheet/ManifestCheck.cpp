/*
 * Walks the manifest's lists and tests each picture's SVG file, adding up faults instead of
 * stopping at the first. CheckOne loads the file, compares its size, rasterises it once at its own
 * size and runs the pixel tests on that raster, with two extra tests for strips. A file that
 * cannot be loaded or rasterised ends its own checks early, but Run goes on to the next. Timing,
 * when switched on, uses a separate raster and does not affect the count.
 */
#include "ManifestCheck.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "Manifest.hpp"
#include "StripSeam.hpp"
#include "SvgImage.hpp"

namespace spritesheet {

namespace {

// Looks for one pixel with a non-zero top byte, the alpha, and stops there. The raster must have
// 32-bit pixels with alpha in that byte.
bool DrawsSomething(SDL_Surface& raster) {
  SDL_LockSurface(&raster);
  bool found = false;
  for (int y = 0; y < raster.h && !found; ++y) {
    // The pitch is in bytes and may exceed the width times 4, so each row's start is computed from
    // it.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(raster.pixels) +
                                                      static_cast<ptrdiff_t>(y) * raster.pitch);
    for (int x = 0; x < raster.w && !found; ++x) {
      found = (row[x] >> 24) != 0;
    }
  }
  SDL_UnlockSurface(&raster);
  return found;
}

}  // namespace

ManifestCheck::ManifestCheck(std::string dataDir)
    : m_DataDir(std::move(dataDir)), m_WorldCount(Manifest::WORLD_COUNT) {}

int ManifestCheck::Run() const {
  int faults = 0;
  for (int world = 1; world <= m_WorldCount; ++world) {
    for (const SpriteSpec& spec : Manifest::WorldSprites(world)) {
      faults += CheckOne(spec);
    }
  }
  for (const SpriteSpec& spec : Manifest::CreatureSprites()) {
    faults += CheckOne(spec);
  }
  for (const SpriteSpec& spec : Manifest::AroundTheRunSprites()) {
    faults += CheckOne(spec);
  }
  return faults;
}

int ManifestCheck::CheckOne(const SpriteSpec& spec) const {
  const std::string path = m_DataDir + "/" + spec.name + ".svg";
  SvgImage image;
  if (!image.Load(path)) {
    std::fprintf(stderr, "%s\n", image.Error().c_str());
    return 1;
  }
  int faults = 0;
  // A wrong size does not end the check, so faults in the drawing are reported in the same run.
  if (image.GetWidth() < spec.minWidth || image.GetWidth() > spec.maxWidth || image.GetHeight() != spec.height) {
    if (spec.minWidth == spec.maxWidth) {
      std::fprintf(stderr, "%s: is %dx%d, the manifest says %dx%d\n", path.c_str(), image.GetWidth(), image.GetHeight(),
                   spec.maxWidth, spec.height);
    } else {
      std::fprintf(stderr, "%s: is %dx%d, the manifest says %d to %d wide and %d high\n", path.c_str(),
                   image.GetWidth(), image.GetHeight(), spec.minWidth, spec.maxWidth, spec.height);
    }
    ++faults;
  }
  // At its own size one pixel is one SVG unit, which lets the overlap below be used directly as a
  // number of pixels.
  SurfacePtr raster = image.Rasterise(image.GetWidth(), image.GetHeight());
  if (raster == nullptr) {
    std::fprintf(stderr, "%s\n", image.Error().c_str());
    // Keeps a size fault already counted.
    return faults + 1;
  }
  if (!DrawsSomething(*raster)) {
    std::fprintf(stderr, "%s: draws nothing (every pixel is transparent)\n", path.c_str());
    ++faults;
  }
  if (spec.strip) {
    // Even a daisy cut in half without its other half spans a few rows.
    constexpr int LONGEST_CHANCE_RUN = 3;
    const int run = StripSeam::LongestBrokenRun(*raster);
    // Three broken rows in a row still pass; four are a fault.
    if (run > LONGEST_CHANCE_RUN) {
      std::fprintf(stderr, "%s: does not tile: %d rows in a row break at the join of its right and left edges\n",
                   path.c_str(), run);
      ++faults;
    }
    // An antialiased stroke crossing the band spans a few rows; a haze, a
    // glow or a translucent ribbon spans many.
    constexpr int LONGEST_THIN_CROSSING = 6;
    // 0.05 world units times 100 is 5 pixels. Rounding matters, as a float product just under 5
    // would be cut to 4.
    const int overlap = static_cast<int>(std::lround(Manifest::STRIP_OVERLAP * Manifest::UNITS_PER_WORLD_UNIT));
    const int doubled = StripSeam::LongestDoubledRun(*raster, overlap);
    // Six rows pass, seven are a fault.
    if (doubled > LONGEST_THIN_CROSSING) {
      std::fprintf(stderr,
                   "%s: %d rows in a row are see-through at both edges, where the game overlaps its tiles: they show "
                   "as a brighter line at every join\n",
                   path.c_str(), doubled);
      ++faults;
    }
  }
  if (m_TimingWidth > 0) {
    // Pixels per SVG unit for a window this wide: 1085 / 21.7 / 100 = 0.5, so a 2400x620 strip is
    // timed at 1200x310.
    const float scale = static_cast<float>(m_TimingWidth) / Manifest::VIEW_WIDTH / Manifest::UNITS_PER_WORLD_UNIT;
    const int width = static_cast<int>(std::lround(static_cast<float>(image.GetWidth()) * scale));
    const int height = static_cast<int>(std::lround(static_cast<float>(image.GetHeight()) * scale));
    const auto start = std::chrono::steady_clock::now();
    // Only the elapsed time is used; the raster is dropped at the end of the block.
    SurfacePtr sized = image.Rasterise(width, height);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%-28s %5dx%-5d %7.2f ms\n", spec.name.c_str(), width, height, took.count());
  }
  return faults;
}

}  // namespace spritesheet
