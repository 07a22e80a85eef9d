#include "WorldPreview.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Canvas.hpp"
#include "Manifest.hpp"
#include "SvgImage.hpp"

namespace spritesheet {

namespace {

/// Where a world template puts its night sky's centre.
constexpr float NIGHT_SKY_Y = 2.75f;

/// The UI canvas's height in its own units, whatever the window.
constexpr float UI_CANVAS_HEIGHT = 1080.0f;

/// Loads and rasterises pictures for one canvas, reporting the first
/// failure.
class Painter final {
 public:
  Painter(Canvas& canvas, const std::string& dataDir) : m_Canvas(canvas), m_DataDir(dataDir) {}

  bool IsOk() const { return m_Ok; }

  /// Draws `name` with its centre at (x, y); returns its world size.
  bool Centred(const std::string& name, float x, float y) { return Place(name, x, y, Anchor::Centre); }
  /// Draws `name` with the anchored edge at y, centred on x.
  bool Place(const std::string& name, float x, float y, Anchor anchor) {
    SurfacePtr raster = Raster(name);
    if (raster == nullptr) {
      return false;
    }
    m_Canvas.Draw(*raster, x, CentreY(y, anchor));
    return true;
  }
  /// Draws `name` on the UI canvas (see UiPlacement).
  bool OnUi(const UiPlacement& placement) {
    SvgImage image;
    if (!Load(placement.name, image)) {
      return false;
    }
    const float unit = static_cast<float>(m_Canvas.GetHeight()) / UI_CANVAS_HEIGHT;
    const float height = placement.height * unit;
    const float width = height * static_cast<float>(image.GetWidth()) / static_cast<float>(image.GetHeight());
    SurfacePtr raster = image.Rasterise(std::max(1, static_cast<int>(std::lround(width))),
                                        std::max(1, static_cast<int>(std::lround(height))));
    if (raster == nullptr) {
      std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
      m_Ok = false;
      return false;
    }
    m_Canvas.DrawAt(*raster, (static_cast<float>(m_Canvas.GetWidth()) - width) * 0.5f, placement.top * unit);
    return true;
  }
  /// A strip: two copies, the first ending at `join` (world x), the second
  /// starting the game's overlap before that.
  bool Strip(const SpriteSpec& spec, float join) {
    SurfacePtr raster = Raster(spec.name);
    if (raster == nullptr) {
      return false;
    }
    const float width = static_cast<float>(m_Width) / Manifest::UNITS_PER_WORLD_UNIT;
    const float y = CentreY(spec.y, spec.anchor);
    m_Canvas.Draw(*raster, join - width * 0.5f, y);
    m_Canvas.Draw(*raster, join - Manifest::STRIP_OVERLAP + width * 0.5f, y);
    return true;
  }

 private:
  bool Load(const std::string& name, SvgImage& image) {
    if (!image.Load(m_DataDir + "/" + name + ".svg")) {
      std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
      m_Ok = false;
      return false;
    }
    return true;
  }

  SurfacePtr Raster(const std::string& name) {
    SvgImage image;
    if (!Load(name, image)) {
      return nullptr;
    }
    m_Width = image.GetWidth();
    m_Height = image.GetHeight();
    SurfacePtr raster = m_Canvas.RasterFor(image);
    if (raster == nullptr) {
      std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
      m_Ok = false;
    }
    return raster;
  }

  float CentreY(float y, Anchor anchor) const {
    const float half = static_cast<float>(m_Height) / Manifest::UNITS_PER_WORLD_UNIT * 0.5f;
    switch (anchor) {
      case Anchor::Bottom:
        return y + half;
      case Anchor::Top:
        return y - half;
      case Anchor::Centre:
        break;
    }
    return y;
  }

  Canvas& m_Canvas;
  const std::string& m_DataDir;
  int m_Width = 0;
  int m_Height = 0;
  bool m_Ok = true;
};

/// Where a strip's join shows, for each strip, before scrolling: spread over
/// the view so every join can be seen.
float JoinFor(const SpriteSpec& spec, float scroll) {
  float base = 0.0f;
  if (spec.name.ends_with("/high")) {
    base = 3.0f;
  } else if (spec.name.ends_with("/far")) {
    base = -1.5f;
  } else if (spec.name.ends_with("/mid")) {
    base = 5.5f;
  } else {
    base = -6.5f;
  }
  // Keep the join inside the view whatever the scroll.
  const float span = Manifest::VIEW_WIDTH;
  const float half = span * 0.5f;
  const float shifted = base - scroll * spec.speed + half;
  return std::fmod(std::fmod(shifted, span) + span, span) - half;
}

/// World `number`'s scenery and, unless `bare`, its obstacles, creatures,
/// steed and pickups.
void PaintWorld(Painter& paint, int number, float scroll, bool bare, const std::string& nightSky = {}) {
  const auto spec = [number](const char* name) { return Manifest::WorldSprite(number, name); };
  const std::string world = "world" + std::to_string(number) + "/";
  const float line = Manifest::GROUND_LINE;

  // Back to front, as the world template stacks its layers.
  const SpriteSpec sky = spec("sky");
  paint.Place(sky.name, 0.0f, sky.y, sky.anchor);
  if (!nightSky.empty()) {
    // The night sky covers the sky above the far hills only: its top on
    // the day sky's top, 9.5 units tall (as the world templates place it).
    paint.Place(nightSky, 0.0f, NIGHT_SKY_Y, Anchor::Centre);
  }
  for (const char* strip : {"high", "far", "mid"}) {
    paint.Strip(spec(strip), JoinFor(spec(strip), scroll));
  }
  const SpriteSpec ground = spec("ground");
  paint.Place(ground.name, 0.0f, ground.y, ground.anchor);
  // Props stand on the line in front of the middle distance.
  paint.Place(world + "prop_0", -8.6f, line, Anchor::Bottom);
  paint.Place(world + "prop_1", -0.2f, line, Anchor::Bottom);
  paint.Place(world + "prop_2", 9.6f, line, Anchor::Bottom);
  paint.Strip(spec("near"), JoinFor(spec("near"), scroll));

  if (bare) {
    return;
  }
  paint.Place(world + "fence", -9.2f, line, Anchor::Bottom);
  paint.Place(world + "pit", -1.9f, line, Anchor::Top);
  paint.Place(world + "fence_tall", 1.4f, line, Anchor::Bottom);
  paint.Place(world + "fence_double", 4.6f, line, Anchor::Bottom);
  paint.Place(world + "fence_tall_double", 8.0f, line, Anchor::Bottom);

  paint.Centred("creatures/manticore_1", 3.6f, 1.2f);
  paint.Centred("creatures/raven_2", 8.2f, -0.6f);
  paint.Place("steed/run_0", -5.0f, line, Anchor::Bottom);
  for (float x : {-3.3f, -2.5f, -1.7f}) {
    paint.Centred("apple", x, -1.3f + 0.25f * std::sin(x * 2.0f));
  }
  paint.Centred("carrot", 6.3f, -1.1f);
}

}  // namespace

bool PaintScenery(Canvas& canvas, const std::string& dataDir, int world, float scroll, const std::string& nightSky) {
  Painter paint(canvas, dataDir);
  PaintWorld(paint, world, scroll, true, nightSky);
  return paint.IsOk();
}

WorldPreview::WorldPreview(std::string dataDir, int world) : m_DataDir(std::move(dataDir)), m_World(world) {}

bool WorldPreview::Render(int width, int height, float scroll, const std::string& out) const {
  Canvas canvas(width, height, Manifest::VIEW_WIDTH);
  if (!canvas.IsValid()) {
    std::fprintf(stderr, "spritesheet: cannot make a %dx%d image: %s\n", width, height, SDL_GetError());
    return false;
  }
  canvas.Fill(0x000000);
  Painter paint(canvas, m_DataDir);
  if (m_World > 0) {
    PaintWorld(paint, m_World, scroll, m_Bare);
  }
  for (const WorldPlacement& placed : m_Placed) {
    paint.Place(placed.name, placed.x, placed.y, placed.anchor);
  }
  for (const UiPlacement& placed : m_OnUi) {
    paint.OnUi(placed);
  }

  // Saved even with a picture missing, so work in progress can be looked at.
  const bool saved = canvas.Save(out);
  return paint.IsOk() && saved;
}

}  // namespace spritesheet
