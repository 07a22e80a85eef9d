#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Graphic.hpp"

namespace kolva {

class ComponentRegistry;
class Sprite;
class SpriteAtlas;

/// A UI picture: a sprite (or, without one, a plain rectangle of its colour)
/// stretched over the object's rectangle and tinted by its colour. The fill
/// amount shows only its left part (a cooldown bar): 1 shows all of it, 0
/// nothing; sprite and rectangle are cut the same way, not squeezed.
class Image final : public Graphic {
  KOLVA_COMPONENT(Image, Graphic)

  /// Registers "Image" for templates: "sprite" (a sprite name), "color",
  /// "fillAmount" (0..1), "raycastTarget"; every field optional.
  static void Register(ComponentRegistry& registry);

  /// The sprite, owned by the render system's sprite atlas (lives as long as
  /// the engine); nullptr (and no sprite name) draws a plain rectangle.
  const Sprite* GetSprite() const { return m_Sprite; }
  void SetSprite(const Sprite* sprite) {
    m_Sprite = sprite;
    m_SpriteName.clear();
    m_SpriteLookedUp = true;
  }
  /// Names the sprite to take from the atlas when the image awakes (template
  /// data, where the atlas cannot be reached yet), or at its next drawing when
  /// it is awake already. A missing name is reported once by the atlas and
  /// the image draws nothing.
  void SetSpriteName(std::string name) {
    m_SpriteName = std::move(name);
    m_Sprite = nullptr;
    m_SpriteLookedUp = false;
  }
  const std::string& GetSpriteName() const { return m_SpriteName; }

  /// Fraction of the width shown from the left edge, clamped to 0..1.
  float GetFillAmount() const { return m_FillAmount; }
  void SetFillAmount(float amount);

  void DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float scale) override;
  /// Has the raster of exactly its rectangle as laid out now (shown or
  /// not) made ahead, so showing it later neither waits for a raster nor
  /// keeps a stepped one beside the exact one.
  void PrepareRaster(UiSystem& ui);
  void Awake() override;

  /// The pixel size a sprite of `nativeWidth` × `nativeHeight` is rasterised
  /// at to be drawn into `target`: the sprite's aspect kept, scaled up to
  /// the next of a few fixed steps per octave, so that a rectangle that is
  /// resized over time reuses a handful of rasters instead of one per size.
  /// A length on screen as whole pixels, at least one: the size of the
  /// raster an image of that length is drawn from once its size holds.
  static int WholePixels(float length) { return std::max(1, static_cast<int>(std::lround(length))); }

  static void RasterSizeFor(int nativeWidth, int nativeHeight, float targetWidth, float targetHeight, int& width,
                            int& height);

  /// Draws at one pixel size for this many frames in a row (about half a
  /// second) make the image ask for a raster of exactly that size, made
  /// ahead; once it is ready the image is copied pixel for pixel (placed on
  /// whole pixels) instead of stretched from a stepped raster at every
  /// frame. Until then, and while the size changes (a tween), the stepped
  /// raster is drawn: the exact one is never waited for. An exact raster
  /// that is ready already (made ahead: PrepareRaster) is drawn at once.
  static constexpr int EXACT_AFTER_FRAMES = 30;

 private:
  void LookUpSprite(const UiSystem* ui);
  /// Notes a draw at `width` × `height` pixels; true when the exact raster
  /// of that size is ready (asked for once the size has held).
  bool NoteSteadySize(SpriteAtlas& atlas, Renderer& renderer, int width, int height);

  const Sprite* m_Sprite = nullptr;
  std::string m_SpriteName;
  bool m_SpriteLookedUp = false;
  float m_FillAmount = 1.0f;
  // The pixel size of the last draws and how many in a row had it.
  const Sprite* m_SteadySprite = nullptr;
  int m_SteadyWidth = 0;
  int m_SteadyHeight = 0;
  int m_SteadyFrames = 0;
};

}  // namespace kolva
