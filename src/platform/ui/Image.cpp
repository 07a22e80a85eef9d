/*
 * Draws a sprite or a plain rectangle into a screen rectangle, cut from the right by the fill
 * amount. A sprite set by name is resolved late: Awake, PrepareRaster and DrawGraphic each try,
 * since the atlas may not be there at first. Each sprite draw notes its pixel size in the m_Steady
 * fields, and that decides between the exact raster, copied onto whole pixels, and a stepped one
 * that is stretched. PrepareRaster asks for the exact raster ahead of the first draw.
 */
#include "platform/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

namespace {
// Neighbouring steps differ by a factor of 2^(1/4), about 1.19.
constexpr float STEPS_PER_OCTAVE = 4.0f;
}

void Image::Awake() {
  LookUpSprite(GetEngine().FindSystem<UiSystem>());
}

// The flag is set only once an atlas is reached, so an earlier call leaves the name to be tried
// again. A null result is kept too, and the atlas is not asked for it at every draw.
void Image::LookUpSprite(const UiSystem* ui) {
  if (m_SpriteLookedUp || m_SpriteName.empty() || ui == nullptr) {
    return;
  }
  if (SpriteAtlas* atlas = ui->GetSpriteAtlas()) {
    m_SpriteLookedUp = true;
    m_Sprite = atlas->Get(m_SpriteName);
  }
}

void Image::SetFillAmount(float amount) {
  m_FillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::RasterSizeFor(int nativeWidth, int nativeHeight, float targetWidth, float targetHeight, int& width,
                          int& height) {
  const float nw = static_cast<float>(std::max(nativeWidth, 1));
  const float nh = static_cast<float>(std::max(nativeHeight, 1));
  // The larger ratio makes the raster cover the target on both axes. The lower bound keeps the
  // logarithm finite for a target of no size.
  const float factor = std::max({targetWidth / nw, targetHeight / nh, 1e-3f});
  // Rounds up to a quarter octave: native 100 × 50 for a target of 150 × 60 has factor 1.5, log2 ×
  // 4 is 2.34, rounded up to 3, so 2^0.75 = 1.68 and the raster is 168 × 84. The small subtraction
  // keeps a factor that lies on a step from being pushed to the next one by float error.
  const float stepped = std::exp2(std::ceil(std::log2(factor) * STEPS_PER_OCTAVE - 1e-4f) / STEPS_PER_OCTAVE);
  width = WholePixels(nw * stepped);
  height = WholePixels(nh * stepped);
}

void Image::PrepareRaster(UiSystem& ui) {
  LookUpSprite(&ui);
  const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rect != nullptr ? rect->FindCanvas() : nullptr;
  SpriteAtlas* atlas = ui.GetSpriteAtlas();
  if (m_Sprite == nullptr || canvas == nullptr || atlas == nullptr) {
    return;
  }
  const UiRect area = rect->GetRect();
  const float scale = canvas->GetScaleFactor();
  // Rounded by the same rule as in DrawGraphic, so that the size asked for here is the one looked
  // up there.
  const int w = WholePixels(area.width * scale);
  const int h = WholePixels(area.height * scale);
  atlas->PrepareLater(*m_Sprite, w, h);
}

void Image::DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float /*scale*/) {
  const Color color = GetDrawColor();
  // Leaving here also skips the steady count, so draws that show nothing do not count towards an
  // exact raster.
  if (color.a <= 0.0f || m_FillAmount <= 0.0f || screenRect.IsEmpty()) {
    return;
  }
  LookUpSprite(&ui);
  RectF destination = screenRect;
  destination.w *= m_FillAmount;
  if (m_Sprite == nullptr) {
    if (m_SpriteName.empty()) {
      renderer.FillRect(destination, color);
    }
    return;  // a named sprite that is missing draws nothing, as in the world
  }
  SpriteAtlas* atlas = ui.GetSpriteAtlas();
  if (atlas == nullptr) {
    return;
  }
  const int exactWidth = WholePixels(screenRect.w);
  const int exactHeight = WholePixels(screenRect.h);
  const bool exact = NoteSteadySize(*atlas, renderer, exactWidth, exactHeight);
  int w = exactWidth;
  int h = exactHeight;
  if (exact) {
    // Whole pixels, the raster's own size: a plain copy.
    destination = {std::round(screenRect.x), std::round(screenRect.y), static_cast<float>(exactWidth),
                   static_cast<float>(exactHeight)};
    // The raster is always made for the full width; only the part copied from it shrinks with the
    // fill.
    destination.w = m_FillAmount < 1.0f ? destination.w * m_FillAmount : destination.w;
  } else {
    RasterSizeFor(m_Sprite->GetNativeWidth(), m_Sprite->GetNativeHeight(), screenRect.w, screenRect.h, w, h);
  }
  const Texture* texture = atlas->GetTexture(*m_Sprite, renderer, w, h);
  if (texture == nullptr) {
    return;
  }
  TextureDraw draw;
  draw.destination = destination;
  // A picture kept as one column (each row one colour) is stretched across
  // whatever part of it shows.
  const bool column = texture->GetWidth() == 1 && w > 1;
  // Source and destination are cut by the same fraction: at fill 0.25 a texture 200 wide gives its
  // left 50 texels to a quarter of the rectangle.
  draw.source = {0.0f, 0.0f, column ? 1.0f : static_cast<float>(texture->GetWidth()) * m_FillAmount,
                 static_cast<float>(texture->GetHeight())};
  draw.color = color;
  renderer.DrawTexture(*texture, draw);
}

// A new sprite or size restarts the count. The first 30 draws only count, the 31st asks for the
// exact raster, and a later draw finds it ready.
bool Image::NoteSteadySize(SpriteAtlas& atlas, Renderer& renderer, int width, int height) {
  if (m_SteadySprite != m_Sprite || m_SteadyWidth != width || m_SteadyHeight != height) {
    m_SteadySprite = m_Sprite;
    m_SteadyWidth = width;
    m_SteadyHeight = height;
    m_SteadyFrames = 0;
  }
  if (atlas.IsReady(*m_Sprite, width, height)) {
    return true;  // made ahead, or the size has held before
  }
  if (m_SteadyFrames < EXACT_AFTER_FRAMES) {
    ++m_SteadyFrames;
    return false;
  }
  atlas.Prepare(*m_Sprite, renderer, width, height);  // once: a repeat is ignored
  return false;
}

void Image::Register(ComponentRegistry& registry) {
  registry.Register<Image>("Image", [](Image& image, ComponentData& data) {
    const DataNode& json = data.GetNode();
    image.ReadGraphicFields(json);
    std::string sprite;
    if (data.GetAssetName("sprite", AssetKind::Sprite, sprite, Presence::Optional)) {
      image.SetSpriteName(std::move(sprite));
    }
    float fill = 1.0f;
    if (json.GetFloatInRange("fillAmount", 0.0f, 1.0f, fill, Presence::Optional)) {
      image.SetFillAmount(fill);
    }
  });
}

}  // namespace kolva
