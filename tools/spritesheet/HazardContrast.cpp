#include "HazardContrast.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "Canvas.hpp"
#include "Manifest.hpp"
#include "SvgImage.hpp"
#include "WorldPreview.hpp"

namespace spritesheet {

namespace {

/// One way a hazard comes into view: its picture and where it can be.
struct Placement {
  std::string hazard;  ///< the report's name
  std::string sprite;  ///< the picture, "world2/fence" or "creatures/raven_0"
  Anchor anchor = Anchor::Centre;
  std::vector<float> heights;  ///< world y of the anchored edge
};

std::vector<Placement> HazardsOf(int world) {
  const std::string w = "world" + std::to_string(world) + "/";
  const float line = Manifest::GROUND_LINE;
  std::vector<Placement> out;
  for (const char* fence : {"fence", "fence_double", "fence_tall", "fence_tall_double"}) {
    out.push_back({fence, w + fence, Anchor::Bottom, {line}});
  }
  out.push_back({"pit", w + "pit", Anchor::Top, {line}});
  // The ravens bob across a standing steed's head and above a jump's top;
  // the manticore dives from above the middle to low over the ground.
  for (const char* frame : {"raven_0", "raven_2"}) {
    out.push_back({"raven", std::string("creatures/") + frame, Anchor::Centre, {-2.25f, -0.1f}});
  }
  for (const char* frame : {"manticore_0", "manticore_2"}) {
    out.push_back({"manticore", std::string("creatures/") + frame, Anchor::Centre, {-0.5f, 1.5f, 3.0f}});
  }
  return out;
}

/// WCAG relative luminance of an sRGB colour given as 0..1 channels.
float Luminance(float r, float g, float b) {
  auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

float Ratio(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

struct Tint {
  float r = 1.0f, g = 1.0f, b = 1.0f;
};

/// The night tint of the day-night template ("m_NightOverlay": [r, g, b, a]).
bool ReadNightTint(const std::string& spritesDir, Tint& tint) {
  const std::string path = spritesDir + "/../templates/DayNightObjects.json";
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "spritesheet: cannot read %s\n", path.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  static const std::regex OVERLAY(R"re("m_NightOverlay"\s*:\s*\[\s*([0-9.]+)\s*,\s*([0-9.]+)\s*,\s*([0-9.]+))re");
  std::smatch found;
  if (!std::regex_search(all, found, OVERLAY)) {
    std::fprintf(stderr, "spritesheet: no m_NightOverlay in %s\n", path.c_str());
    return false;
  }
  tint = {std::stof(found[1].str()), std::stof(found[2].str()), std::stof(found[3].str())};
  return true;
}

/// Channels of an ARGB8888 pixel, 0..1, times the tint.
std::array<float, 3> Channels(Uint32 argb, const Tint& tint) {
  return {static_cast<float>((argb >> 16) & 0xffu) / 255.0f * tint.r,
          static_cast<float>((argb >> 8) & 0xffu) / 255.0f * tint.g,
          static_cast<float>(argb & 0xffu) / 255.0f * tint.b};
}

float LuminanceOf(Uint32 argb, const Tint& tint) {
  const auto c = Channels(argb, tint);
  return Luminance(c[0], c[1], c[2]);
}

/// `raster` (straight alpha) over `under` at one pixel.
Uint32 Over(Uint32 top, Uint32 under) {
  const Uint32 a = top >> 24;
  auto mix = [a](Uint32 t, Uint32 u) { return (t * a + u * (255u - a) + 127u) / 255u; };
  return 0xff000000u | (mix((top >> 16) & 0xffu, (under >> 16) & 0xffu) << 16) |
         (mix((top >> 8) & 0xffu, (under >> 8) & 0xffu) << 8) | mix(top & 0xffu, under & 0xffu);
}

Uint32 PixelOf(const SDL_Surface& s, int x, int y) {
  return static_cast<const Uint32*>(
      s.pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.pitch / 4) + static_cast<std::size_t>(x)];
}

/// The edge contrasts of `raster` put with its top left at (left, top) on
/// `backdrop`, appended to `out`.
void EdgeContrasts(const SDL_Surface& raster, const SDL_Surface& backdrop, int left, int top, Anchor anchor, int band,
                   const Tint& tint, std::vector<float>& out) {
  constexpr Uint32 SOLID = 128;  // alpha from which a pixel belongs to the hazard
  const int BAND = band;         // the outline: the outermost pixels
  constexpr int BEHIND = 2;      // what is behind: the uncovered pixels this close to the edge
  const int w = raster.w;
  const int h = raster.h;
  auto alphaAt = [&](int x, int y) -> Uint32 {
    if (x < 0 || y < 0 || x >= w || y >= h) {
      return 0;
    }
    return PixelOf(raster, x, y) >> 24;
  };
  auto onScreen = [&](int x, int y) {
    const int bx = left + x;
    const int by = top + y;
    return bx >= 0 && by >= 0 && bx < backdrop.w && by < backdrop.h;
  };
  // Where a fence stands on the line (its bottom rows) and where a pit is
  // flush with the walking surface (its top rows), the picture meets the
  // ground it belongs to: that is no outline against a backdrop.
  const int firstRow = anchor == Anchor::Top ? BAND : 0;
  const int endRow = anchor == Anchor::Bottom ? h - BAND : h;
  for (int y = firstRow; y < endRow; ++y) {
    for (int x = 0; x < w; ++x) {
      if (alphaAt(x, y) < SOLID || !onScreen(x, y)) {
        continue;
      }
      const bool edge = alphaAt(x - 1, y) < SOLID || alphaAt(x + 1, y) < SOLID || alphaAt(x, y - 1) < SOLID ||
                        alphaAt(x, y + 1) < SOLID;
      if (!edge) {
        continue;
      }
      // What is behind: the mean of the uncovered backdrop close by.
      float behind[3] = {0.0f, 0.0f, 0.0f};
      int count = 0;
      for (int dy = -BEHIND; dy <= BEHIND; ++dy) {
        for (int dx = -BEHIND; dx <= BEHIND; ++dx) {
          if (alphaAt(x + dx, y + dy) == 0 && onScreen(x + dx, y + dy)) {
            const auto c = Channels(PixelOf(backdrop, left + x + dx, top + y + dy), tint);
            for (int k = 0; k < 3; ++k) {
              behind[k] += c[static_cast<std::size_t>(k)];
            }
            ++count;
          }
        }
      }
      if (count == 0) {
        continue;  // the edge runs along something of its own (a cut-out)
      }
      const float behindL = Luminance(behind[0] / static_cast<float>(count), behind[1] / static_cast<float>(count),
                                      behind[2] / static_cast<float>(count));
      float best = 1.0f;
      for (int dy = -BAND; dy <= BAND; ++dy) {
        for (int dx = -BAND; dx <= BAND; ++dx) {
          if (alphaAt(x + dx, y + dy) < SOLID || !onScreen(x + dx, y + dy)) {
            continue;
          }
          const Uint32 shown = Over(PixelOf(raster, x + dx, y + dy), PixelOf(backdrop, left + x + dx, top + y + dy));
          best = std::max(best, Ratio(LuminanceOf(shown, tint), behindL));
        }
      }
      out.push_back(best);
    }
  }
}

float Percentile(std::vector<float>& values, float fraction) {
  if (values.empty()) {
    return 0.0f;
  }
  const auto k = static_cast<std::size_t>(fraction * static_cast<float>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

}  // namespace

HazardContrast::HazardContrast(std::string spritesDir) : m_Dir(std::move(spritesDir)) {}

bool HazardContrast::Measure(int width, int height) {
  m_Pairs.clear();
  Tint night;
  if (!ReadNightTint(m_Dir, night)) {
    return false;
  }
  constexpr std::array<float, 2> SCROLLS = {0.0f, 9.0f};
  // The outline is the outermost 6 SVG units (the rim and the dark line
  // inside it), at least 3 pixels.
  const float pixelsPerSvgUnit = static_cast<float>(width) / Manifest::VIEW_WIDTH / Manifest::UNITS_PER_WORLD_UNIT;
  const int band = std::max(3, static_cast<int>(std::lround(6.0f * pixelsPerSvgUnit)));
  constexpr std::array<float, 7> ACROSS = {-9.0f, -6.0f, -3.0f, 0.0f, 3.0f, 6.0f, 9.0f};
  for (int world = 1; world <= Manifest::WORLD_COUNT; ++world) {
    const std::string nightSkyName = "world" + std::to_string(world) + "/sky_night";
    SvgImage probe;
    const bool hasNightSky = probe.Load(m_Dir + "/" + nightSkyName + ".svg");
    for (bool isNight : {false, true}) {
      const Tint tint = isNight ? night : Tint{};
      std::vector<std::string> names;
      std::vector<std::vector<float>> values;
      for (float scroll : SCROLLS) {
        Canvas backdrop(width, height, Manifest::VIEW_WIDTH);
        if (!backdrop.IsValid() ||
            !PaintScenery(backdrop, m_Dir, world, scroll, isNight && hasNightSky ? nightSkyName : std::string())) {
          return false;
        }
        const SDL_Surface& under = *backdrop.GetSurface();
        for (const Placement& placement : HazardsOf(world)) {
          SvgImage image;
          if (!image.Load(m_Dir + "/" + placement.sprite + ".svg")) {
            std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
            return false;
          }
          SurfacePtr raster = backdrop.RasterFor(image);
          if (raster == nullptr) {
            std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
            return false;
          }
          const auto slot = std::find(names.begin(), names.end(), placement.hazard);
          const std::size_t index = static_cast<std::size_t>(slot - names.begin());
          if (slot == names.end()) {
            names.push_back(placement.hazard);
            values.emplace_back();
          }
          const float half = static_cast<float>(image.GetHeight()) / Manifest::UNITS_PER_WORLD_UNIT * 0.5f;
          for (float y : placement.heights) {
            const float centreY = placement.anchor == Anchor::Bottom ? y + half
                                  : placement.anchor == Anchor::Top  ? y - half
                                                                     : y;
            for (float x : ACROSS) {
              int left = 0;
              int top = 0;
              backdrop.TopLeftFor(*raster, x + scroll * 0.37f, centreY, left, top);
              EdgeContrasts(*raster, under, left, top, placement.anchor, band, tint, values[index]);
            }
          }
        }
      }
      for (std::size_t i = 0; i < names.size(); ++i) {
        m_Pairs.push_back({names[i], world, isNight, Percentile(values[i], 0.05f)});
      }
    }
  }
  return true;
}

HazardContrast::Pair HazardContrast::Lowest() const {
  if (m_Pairs.empty()) {
    return {};
  }
  return *std::min_element(m_Pairs.begin(), m_Pairs.end(),
                           [](const Pair& a, const Pair& b) { return a.contrast < b.contrast; });
}

std::string HazardContrast::Table() const {
  std::vector<std::string> hazards;
  for (const Pair& pair : m_Pairs) {
    if (std::find(hazards.begin(), hazards.end(), pair.hazard) == hazards.end()) {
      hazards.push_back(pair.hazard);
    }
  }
  std::string out = "| hazard |";
  std::string rule = "|---|";
  for (int world = 1; world <= Manifest::WORLD_COUNT; ++world) {
    out += " " + std::to_string(world) + " noon | " + std::to_string(world) + " night |";
    rule += "---|---|";
  }
  out += "\n" + rule + "\n";
  for (const std::string& hazard : hazards) {
    out += "| " + hazard + " |";
    for (int world = 1; world <= Manifest::WORLD_COUNT; ++world) {
      for (bool night : {false, true}) {
        for (const Pair& pair : m_Pairs) {
          if (pair.hazard == hazard && pair.world == world && pair.night == night) {
            char cell[32];
            std::snprintf(cell, sizeof cell, " %.1f |", static_cast<double>(pair.contrast));
            out += cell;
          }
        }
      }
    }
    out += "\n";
  }
  return out;
}

}  // namespace spritesheet
