/*
 * Loads sprites and animator controllers, keeps lists of the live drawing components, and turns
 * them into a picture once per frame. RenderFrame first drops textures that no longer fit the
 * renderer or scale, then runs the producers, the world and the overlays, in that order.
 * DrawGameImage chooses between drawing the world directly and going through m_GameImage; both
 * ways end in DrawWorld, which filters, sorts and culls the sprites. The frame counter ties these
 * together, as it tells whether m_GameImage already holds the current world. Components, cameras,
 * overlays and producers are held as plain pointers, so each must be taken out before it is
 * destroyed.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/OverlayDrawer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureProducer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace kolva {

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() = default;

namespace {

/// The animator files of `dataDir`, in name order.
std::vector<std::filesystem::path> AnimatorFiles(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  // With the error_code overloads a missing or unreadable folder gives an empty or shorter list
  // instead of an exception.
  std::error_code ec;
  const fs::path folder = fs::path(dataDir) / "animators";
  if (fs::is_directory(folder, ec)) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".json") {
        files.push_back(it->path());
      }
    }
  }
  // Directory iteration has no specified order; sorting makes the loading order, and so the order
  // of messages, repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void RenderSystem::LoadData(const std::string& dataDir) {
  // Sprites go first, because the controllers are loaded against this atlas.
  const int sprites = m_Sprites.LoadDirectory((std::filesystem::path(dataDir) / "sprites").string());
  int controllers = 0;
  for (const auto& file : AnimatorFiles(dataDir)) {
    if (auto controller = AnimatorController::LoadFile(file.string(), m_Sprites)) {
      AddAnimatorController(std::move(controller));
      ++controllers;
    }
  }
  Log::Info("Loaded {0} sprites and {1} animator controllers from {2}", sprites, controllers, dataDir);
}

bool RenderSystem::CheckData(const std::string& dataDir, DataReport& report) {
  // The report may already hold errors from other checks, so only the growth of the count decides
  // the result.
  const std::size_t before = report.GetErrorCount();
  // A local atlas keeps the check apart from any running RenderSystem; the animators are parsed
  // against it, so it must be filled first.
  SpriteAtlas sprites;
  sprites.SetReport(&report);
  sprites.LoadDirectory((std::filesystem::path(dataDir) / "sprites").string());
  for (const auto& file : AnimatorFiles(dataDir)) {
    const std::string path = file.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      report.AddMessage("Animator " + path + " cannot be read");
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    AnimatorController::Parse(text.str(), file.stem().string(), path, sprites, report);
  }
  return report.GetErrorCount() == before;
}

std::shared_ptr<const AnimatorController> RenderSystem::FindAnimatorController(std::string_view name) const {
  for (const auto& controller : m_Controllers) {
    if (controller->GetName() == name) {
      return controller;
    }
  }
  return nullptr;
}

void RenderSystem::AddAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  if (controller == nullptr) {
    return;
  }
  for (auto& existing : m_Controllers) {
    if (existing->GetName() == controller->GetName()) {
      // Replaced in place: whoever still holds the old shared_ptr keeps a valid controller, and
      // only later lookups find the new one.
      existing = std::move(controller);
      return;
    }
  }
  m_Controllers.push_back(std::move(controller));
}

void RenderSystem::ReleaseRenderResources() {
  for (TextureProducer* producer : m_Producers) {
    producer->ReleaseRenderResources();
  }
  m_Sprites.ClearRasters();
  m_GameImage.reset();
  // Frame 0 matches no rendered frame, since RenderFrame increments the counter before drawing.
  m_GameImageFrame = 0;
  // Forgetting the renderer matters even if the next one is created at the same address: the
  // pointer comparison in RenderFrame would otherwise take it for the old one.
  m_LastRenderer = nullptr;
  m_PixelsPerUnit = 0.0f;
}

float RenderSystem::PixelsPerUnit(int outputWidth) {
  return Camera::PixelsPerUnit(outputWidth);
}

void RenderSystem::AddOverlay(OverlayDrawer& drawer, int order) {
  // Adding a drawer again moves it to its new order instead of drawing it twice.
  RemoveOverlay(drawer);
  const Overlay overlay{&drawer, order, m_OverlaySequence++};
  // upper_bound lands after equal orders, which keeps the order of adding: with orders 0, 0, 5 a
  // new 0 goes to index 2.
  const auto at = std::upper_bound(m_Overlays.begin(), m_Overlays.end(), overlay,
                                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  m_Overlays.insert(at, overlay);
}

void RenderSystem::RemoveOverlay(OverlayDrawer& drawer) {
  std::erase_if(m_Overlays, [&](const Overlay& o) { return o.drawer == &drawer; });
}

void RenderSystem::AddTextureProducer(TextureProducer& producer) {
  if (std::find(m_Producers.begin(), m_Producers.end(), &producer) == m_Producers.end()) {
    m_Producers.push_back(&producer);
  }
}

void RenderSystem::RemoveTextureProducer(TextureProducer& producer) {
  std::erase(m_Producers, &producer);
}

void RenderSystem::Register(SpriteRenderer& renderer) {
  if (std::find(m_SpriteRenderers.begin(), m_SpriteRenderers.end(), &renderer) == m_SpriteRenderers.end()) {
    // Numbered only on a real registration. The number, not the position in the vector, decides
    // ties when drawing, because Unregister shuffles the vector.
    renderer.SetEnableSequence(m_EnableSequence++);
    m_SpriteRenderers.push_back(&renderer);
  }
}

void RenderSystem::Unregister(SpriteRenderer& renderer) {
  const auto it = std::find(m_SpriteRenderers.begin(), m_SpriteRenderers.end(), &renderer);
  if (it != m_SpriteRenderers.end()) {
    *it = m_SpriteRenderers.back();
    // The last entry has taken the freed place, so removal moves no other elements; DrawWorld
    // sorts its own list anyway.
    m_SpriteRenderers.pop_back();
  }
}

void RenderSystem::Register(Camera& camera) {
  // Registering again moves the camera to the back, which makes it the main one.
  Unregister(camera);
  m_Cameras.push_back(&camera);
}

void RenderSystem::Unregister(Camera& camera) {
  // Keeps the order of the rest, so when the main camera goes, the one enabled before it takes
  // over.
  std::erase(m_Cameras, &camera);
}

void RenderSystem::RenderFrame(Renderer& renderer) {
  // Must come before any drawing: it makes the world held in m_GameImage count as stale.
  ++m_Frame;
  const int width = std::max(renderer.GetOutputWidth(), 1);
  if (m_LastRenderer != &renderer) {
    m_Sprites.ClearRasters();  // textures belong to the renderer that made them
    m_GameImage.reset();
    m_LastRenderer = &renderer;
  }
  const float ppu = PixelsPerUnit(width);
  // The scale is computed from the width alone, so a change of height only does not throw the
  // rasters away.
  if (ppu != m_PixelsPerUnit) {
    // The old sizes are no use any more: sprites are rasterised sharp again
    // as they are drawn.
    m_Sprites.ClearRasters();
    m_PixelsPerUnit = ppu;
  }
  // The clears and draws below rely on the output being the target, so a producer that switches
  // targets has to switch back.
  renderer.SetRenderTarget(nullptr);
  for (TextureProducer* producer : m_Producers) {
    producer->ProduceTextures(renderer);
  }
  if (IsGameImageShownByUi()) {
    renderer.Clear(Color::Black());  // the UI shows the world where it wants
  } else {
    if (m_GameImageTint.a < 1.0f || m_Background.a < 1.0f) {
      renderer.Clear(Color::Black());  // what a translucent world shows through
    }
    const RectF whole{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(renderer.GetOutputHeight())};
    DrawGameImage(renderer, whole, {0.0f, 0.0f, 1.0f, 1.0f}, m_GameImageTint);
  }
  // Adding or removing an overlay from within DrawOverlay would invalidate this loop's iterators.
  for (const Overlay& overlay : m_Overlays) {
    overlay.drawer->DrawOverlay(renderer);
  }
}

void RenderSystem::DrawGameImage(Renderer& renderer, const RectF& destination, const RectF& uv, Color color) {
  const auto width = static_cast<float>(renderer.GetTargetWidth());
  const auto height = static_cast<float>(renderer.GetTargetHeight());
  // Half a pixel of tolerance absorbs layout rounding: on a target 1920 wide, a width of 1919.6
  // counts as whole and 1919.5 does not.
  const bool wholeTarget = std::fabs(destination.x) < 0.5f && std::fabs(destination.y) < 0.5f &&
                           std::fabs(destination.w - width) < 0.5f && std::fabs(destination.h - height) < 0.5f;
  const bool wholeImage = uv.x == 0.0f && uv.y == 0.0f && uv.w == 1.0f && uv.h == 1.0f;
  const bool opaque = color.a >= 1.0f && m_Background.a >= 1.0f;
  // DrawWorld clears the whole target and ignores `destination`, so the direct way is right only
  // when the picture would cover everything and hide what is below.
  if (!m_AlwaysCompose && wholeTarget && wholeImage && opaque && renderer.GetRenderTarget() == nullptr) {
    // The common case: the world straight onto the output, the colour folded
    // into every draw (a tint multiplies each layer as it would the whole).
    const Color tint = color.WithAlpha(1.0f);
    if (tint != Color::White() && renderer.CanMultiplyOutput()) {
      // On the CPU a modulated draw costs several plain ones: the world is
      // drawn plain and tinted whole in one pass, the same picture.
      DrawWorld(renderer, Color::White());
      renderer.MultiplyOutput(tint);
      return;
    }
    DrawWorld(renderer, tint);
    return;
  }
  if (color.a <= 0.0f || destination.IsEmpty()) {
    return;
  }
  const int outputWidth = std::max(renderer.GetOutputWidth(), 1);
  const int outputHeight = std::max(renderer.GetOutputHeight(), 1);
  // A new target has no content yet, so the frame mark is reset with it to force a drawing of the
  // world below.
  if (m_GameImage == nullptr || m_GameImage->GetWidth() != outputWidth || m_GameImage->GetHeight() != outputHeight) {
    m_GameImage = renderer.CreateRenderTarget(outputWidth, outputHeight);
    m_GameImageFrame = 0;
  }
  // Without a target nothing is shown this time; the next call tries to create it again.
  if (m_GameImage == nullptr) {
    return;
  }
  // Several UI images in one frame share a single drawing of the world. It is drawn in white, as
  // each image applies its own colour afterwards, and the scope ends before DrawTexture so that
  // the picture lands on the caller's target.
  if (m_GameImageFrame != m_Frame) {
    RenderTargetScope world(renderer, m_GameImage.get());
    DrawWorld(renderer, Color::White());
    m_GameImageFrame = m_Frame;
    ++m_ComposedFrames;
  }
  const auto imageWidth = static_cast<float>(m_GameImage->GetWidth());
  const auto imageHeight = static_cast<float>(m_GameImage->GetHeight());
  TextureDraw draw;
  draw.destination = destination;
  if (!wholeImage) {
    // Fractions become texels: on a 1920 by 1080 image, uv {0.5, 0, 0.5, 1} gives {960, 0, 960,
    // 1080}.
    draw.source = {uv.x * imageWidth, uv.y * imageHeight, uv.w * imageWidth, uv.h * imageHeight};
  }
  draw.color = color;
  // An opaque picture replaces what is below: no blending to pay for.
  draw.blend = !opaque;
  renderer.DrawTexture(*m_GameImage, draw);
}

void RenderSystem::DrawWorld(Renderer& renderer, Color tint) {
  const int width = renderer.GetTargetWidth();
  const int height = renderer.GetTargetHeight();
  renderer.Clear(m_Background * tint);
  const float ppu = PixelsPerUnit(width);
  const Camera* camera = GetMainCamera();
  const Vec2 center = camera != nullptr ? camera->GetTransform().GetPosition() : Vec2{};
  const Bounds view{center, {Camera::VIEW_WIDTH, Camera::ViewHeight(width, height)}};

  m_DrawList.clear();
  for (SpriteRenderer* sr : m_SpriteRenderers) {
    if (sr->GetSprite() != nullptr && sr->IsActiveAndEnabled() && sr->GetColor().a > 0.0f) {
      m_DrawList.push_back(sr);
    }
  }
  // std::sort is not stable, but the enable sequence differs for each registered renderer, so
  // overlapping sprites with equal layer and order do not swap between frames.
  std::sort(m_DrawList.begin(), m_DrawList.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->GetSortingLayer() != b->GetSortingLayer()) {
      return a->GetSortingLayer() < b->GetSortingLayer();
    }
    if (a->GetSortingOrder() != b->GetSortingOrder()) {
      return a->GetSortingOrder() < b->GetSortingOrder();
    }
    return a->GetEnableSequence() < b->GetEnableSequence();
  });

  for (const SpriteRenderer* sr : m_DrawList) {
    const Bounds bounds = sr->GetBounds();
    const Vec2 lo = bounds.GetMin();
    const Vec2 hi = bounds.GetMax();
    const Vec2 viewLo = view.GetMin();
    const Vec2 viewHi = view.GetMax();
    // The comparisons are strict: a sprite that just touches the edge of the view is still drawn.
    if (hi.x < viewLo.x || lo.x > viewHi.x || hi.y < viewLo.y || lo.y > viewHi.y) {
      continue;  // off screen
    }
    const Transform& transform = sr->GetTransform();
    const Vec2 scale = transform.GetLossyScale();
    const Vec2 screen = Camera::WorldToScreen(transform.GetPosition(), center, width, height);
    // A flip and a negative scale on the same axis cancel out: flipX with a scale of -1 draws
    // unmirrored.
    int flip = (sr->GetFlipX() != (scale.x < 0.0f) ? static_cast<int>(Flip::Horizontal) : 0) |
               (sr->GetFlipY() != (scale.y < 0.0f) ? static_cast<int>(Flip::Vertical) : 0);
    // Scaled sprites get a raster of their own, in quarter steps, so a
    // growing pop-up stays sharp without a raster per frame of its growth.
    const float largest = std::max(std::fabs(scale.x), std::fabs(scale.y));
    // A scale of 1.3 gives round(5.2) / 4 = 1.25, 0.05 is raised to 0.25 and 6 is capped at 4; the
    // drawing below stretches the raster by what remains.
    const float rasterScale = std::clamp(std::round(largest * 4.0f) / 4.0f, 0.25f, 4.0f);
    auto drawSprite = [&](const Sprite& sprite, Color color) {
      const Texture* texture = m_Sprites.GetTextureForScale(sprite, renderer, ppu * rasterScale);
      if (texture == nullptr) {
        return;
      }
      const Vec2 size = sprite.GetWorldSize();
      const float sx = std::fabs(scale.x);
      const float sy = std::fabs(scale.y);
      TextureDraw draw;
      // Exact equality is intended: 1.25 on both axes survives the quarter rounding unchanged,
      // while 1.3 or uneven axes need stretching.
      if (sx == rasterScale && sy == rasterScale) {
        // The raster is made for this size: copy it pixel for pixel (no
        // stretching, the fast path of the software renderer). The size asked
        // for, not the texture's: the SVG loader keeps the aspect ratio and
        // may give a pixel less on one side, which would open a gap between
        // tiles.
        const float w = std::max(1.0f, std::round(size.x * (ppu * rasterScale)));
        const float h = std::max(1.0f, std::round(size.y * (ppu * rasterScale)));
        draw.destination = {std::round(screen.x - w * 0.5f), std::round(screen.y - h * 0.5f), w, h};
      } else {
        // Whole pixels: neighbouring tiles meet without a seam.
        const float w = size.x * sx * ppu;
        const float h = size.y * sy * ppu;
        // Rounds the edges, not the width. Two tiles 50.3 pixels wide, centred at 25.15 and 75.45,
        // both put their shared edge at 50; the second then becomes 51 wide.
        const float left = std::round(screen.x - w * 0.5f);
        const float top = std::round(screen.y - h * 0.5f);
        draw.destination = {left, top, std::round(screen.x + w * 0.5f) - left, std::round(screen.y + h * 0.5f) - top};
      }
      draw.color = color;
      draw.flip = static_cast<Flip>(flip);
      // TextureDraw turns clockwise, so the sign change makes a positive transform angle turn
      // counter-clockwise on screen.
      draw.rotation = -transform.GetRotation();
      renderer.DrawTexture(*texture, draw);
    };
    drawSprite(*sr->GetSprite(), sr->GetColor() * tint);
    if (sr->GetOverlaySprite() != nullptr && sr->GetOverlayOpacity() > 0.0f) {
      const Color c = sr->GetColor() * tint;
      // The overlay follows the base sprite with the same centre, scale, flip and rotation, and
      // fades with it: a sprite alpha of 0.5 at overlay opacity 0.5 gives 0.25.
      drawSprite(*sr->GetOverlaySprite(), c.WithAlpha(c.a * std::min(sr->GetOverlayOpacity(), 1.0f)));
    }
  }
}

}  // namespace kolva
