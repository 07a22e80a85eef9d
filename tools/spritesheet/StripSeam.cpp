/*
 * Judges from pixels whether a picture can repeat sideways, and draws the places where its ends
 * meet. RenderJoins drives the rest: it rasterises each named SVG at its own size, prints the
 * measurements, keeps the rasters, then lays their ends side by side on one sheet saved as a PNG.
 * CountBrokenRows compares colour steps across the join, and LongestBrokenRun works from the row
 * list it fills. LongestDoubledRun looks instead at alpha in the band where consecutive tiles
 * overlap.
 */
#include "StripSeam.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Manifest.hpp"
#include "SvgImage.hpp"

namespace spritesheet {

namespace {

/// The largest channel step between two ARGB pixels, colours weighted by
/// their alpha (a colour under full transparency does not count).
int Step(Uint32 a, Uint32 b) {
  const int alphaA = static_cast<int>(a >> 24);
  const int alphaB = static_cast<int>(b >> 24);
  int step = std::abs(alphaA - alphaB);
  for (int shift = 0; shift < 24; shift += 8) {
    // Opaque red against the same red at alpha 128 gives 127; two fully clear pixels give 0
    // whatever colours they carry.
    const int channelA = static_cast<int>((a >> shift) & 0xffu) * alphaA / 255;
    const int channelB = static_cast<int>((b >> shift) & 0xffu) * alphaB / 255;
    step = std::max(step, std::abs(channelA - channelB));
  }
  return step;
}

/// Neither clear nor opaque (antialiased edges of opaque shapes excepted,
/// since the caller asks for three such pixels side by side).
bool SeeThrough(Uint32 pixel) {
  const Uint32 alpha = pixel >> 24;
  return alpha > 8 && alpha < 247;
}

}  // namespace

int StripSeam::CountBrokenRows(SDL_Surface& raster, std::vector<int>* rows) {
  // A raster too narrow for a separate pair of pixels at each end, or in a format the 32-bit reads
  // below would misread, counts as broken in all its rows, and nothing is added to `rows`.
  if (raster.w < 4 || raster.format->format != SDL_PIXELFORMAT_ARGB8888) {
    return raster.h;
  }
  SDL_LockSurface(&raster);
  int broken = 0;
  const int last = raster.w - 1;
  for (int y = 0; y < raster.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(raster.pixels) +
                                                      static_cast<ptrdiff_t>(y) * raster.pitch);
    const int across = Step(row[last], row[0]);
    // With flat colour on both sides this is 0 and a step of 25 across breaks the row; with 30
    // here it takes 85.
    const int beside = std::max(Step(row[last - 1], row[last]), Step(row[0], row[1]));
    // Antialiased edges step by up to a few dozen levels per pixel anyway.
    if (across > 2 * beside + 24) {
      ++broken;
      if (rows != nullptr) {
        rows->push_back(y);
      }
    }
  }
  SDL_UnlockSurface(&raster);
  return broken;
}

int StripSeam::LongestBrokenRun(SDL_Surface& raster) {
  std::vector<int> rows;
  CountBrokenRows(raster, &rows);
  int longest = 0;
  int run = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Relies on the ascending order CountBrokenRows adds rows in: 4, 5, 6, 9 gives runs of 1, 2,
    // 3, 1, so the longest is 3.
    run = i > 0 && rows[i] == rows[i - 1] + 1 ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest;
}

int StripSeam::LongestDoubledRun(SDL_Surface& raster, int overlap) {
  // Three pixels side by side do not fit in a smaller overlap, and in a narrower raster the two
  // end bands would share columns.
  if (raster.w < 2 * overlap || overlap < 3 || raster.format->format != SDL_PIXELFORMAT_ARGB8888) {
    return 0;
  }
  SDL_LockSurface(&raster);
  int longest = 0;
  int run = 0;
  const int start = raster.w - overlap;  // the first tile's columns the next one covers
  for (int y = 0; y < raster.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(raster.pixels) +
                                                      static_cast<ptrdiff_t>(y) * raster.pitch);
    bool doubled = false;
    // Column j of the next tile lands on column start + j of this one, so both must be see-through
    // at the same place. With an overlap of 5, j runs from 1 to 3 and the reads stay inside the
    // bands.
    for (int j = 1; j + 1 < overlap && !doubled; ++j) {
      doubled = SeeThrough(row[j - 1]) && SeeThrough(row[j]) && SeeThrough(row[j + 1]) &&
                SeeThrough(row[start + j - 1]) && SeeThrough(row[start + j]) && SeeThrough(row[start + j + 1]);
    }
    run = doubled ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  SDL_UnlockSurface(&raster);
  return longest;
}

bool StripSeam::RenderJoins(const std::string& dataDir, const std::vector<std::string>& names, int margin, int zoom,
                            const std::string& out) {
  constexpr int GAP = 10;
  std::vector<SurfacePtr> rasters;
  int height = GAP;
  for (const std::string& name : names) {
    SvgImage image;
    std::string path = dataDir;
    path.append("/").append(name).append(".svg");
    if (!image.Load(path)) {
      std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
      return false;
    }
    SurfacePtr raster = image.Rasterise(image.GetWidth(), image.GetHeight());
    if (raster == nullptr || raster->w < margin) {
      std::fprintf(stderr, "spritesheet: %s: cannot show its join\n", name.c_str());
      return false;
    }
    std::vector<int> rows;
    // 0.05 world units at 100 SVG units each make 5 pixels; rounding keeps a float product just
    // under 5 from becoming 4.
    const int overlap = static_cast<int>(std::lround(Manifest::STRIP_OVERLAP * Manifest::UNITS_PER_WORLD_UNIT));
    std::printf("%-24s %d doubled rows in a row; %d broken rows of %d (%d in a row):", name.c_str(),
                LongestDoubledRun(*raster, overlap), CountBrokenRows(*raster, &rows), raster->h,
                LongestBrokenRun(*raster));
    for (std::size_t i = 0; i < rows.size() && i < 12; ++i) {
      std::printf(" %d", rows[i]);
    }
    std::printf("\n");
    height += raster->h + GAP;
    rasters.push_back(std::move(raster));
  }
  SurfacePtr sheet = MakeSurface(margin * 2, height);
  if (sheet == nullptr) {
    std::fprintf(stderr, "spritesheet: cannot make the image: %s\n", SDL_GetError());
    return false;
  }
  SDL_FillRect(sheet.get(), nullptr, 0xff303030u);
  int y = GAP;
  for (const SurfacePtr& raster : rasters) {
    // The right end goes on the left half and the left end on the right, so the join falls at x =
    // margin, butted without the game's overlap.
    SDL_Rect right{raster->w - margin, 0, margin, raster->h};
    SDL_Rect leftCopy{0, y, margin, raster->h};
    SDL_BlitSurface(raster.get(), &right, sheet.get(), &leftCopy);
    SDL_Rect left{0, 0, margin, raster->h};
    SDL_Rect rightCopy{margin, y, margin, raster->h};
    SDL_BlitSurface(raster.get(), &left, sheet.get(), &rightCopy);
    SDL_Rect tick{margin - 1, y - GAP + 2, 2, GAP - 4};
    SDL_FillRect(sheet.get(), &tick, 0xffff2020u);
    y += raster->h + GAP;
  }
  if (zoom > 1) {
    SurfacePtr large = MakeSurface(sheet->w * zoom, sheet->h * zoom);
    if (large == nullptr) {
      std::fprintf(stderr, "spritesheet: cannot make the image: %s\n", SDL_GetError());
      return false;
    }
    // Copies the pixels as they are instead of blending them into the blank larger surface.
    SDL_SetSurfaceBlendMode(sheet.get(), SDL_BLENDMODE_NONE);
    SDL_BlitScaled(sheet.get(), nullptr, large.get(), nullptr);
    sheet = std::move(large);
  }
  if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
    std::fprintf(stderr, "spritesheet: cannot write %s: %s\n", out.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace spritesheet
