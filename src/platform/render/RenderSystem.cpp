/*
 * Loads sprites and animator controllers, keeps lists of the enabled sprite renderers and cameras,
 * and draws a frame from them. RenderFrame first drops textures that no longer fit the renderer or
 * scale, then prepares held sprites, runs the texture producers, draws the world and lastly the
 * overlays. The world goes either straight onto the output or into a game image composed at most
 * once a frame. DrawWorld sorts the sprites, plans their draws, cuts rows that later opaque draws
 * hide, and draws the rest. Registered objects are kept as plain pointers, so they must be removed
 * before they are destroyed.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/DataReport.hpp"
#include "platform/data/DataValue.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/OverlayDrawer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/TextureProducer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() = default;

namespace {

/// The animator files of `dataDir`, in name order.
std::vector<std::filesystem::path> AnimatorFiles(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path folder = fs::path(dataDir) / "animators";
  // The error-code overloads do not throw for a missing or unreadable folder; the walk just ends
  // and the files found so far are returned.
  if (fs::is_directory(folder, ec)) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".json") {
        files.push_back(it->path());
      }
    }
  }
  // Directory iteration has no specified order; sorting keeps loading and the order of reported
  // problems the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void RenderSystem::LoadData(const std::string& dataDir) {
  // Sprites come first because parsing a controller looks up its frames in this atlas.
  const int sprites = m_Sprites.LoadDirectory((std::filesystem::path(dataDir) / "sprites").string());
  int controllers = 0;
  for (const auto& file : AnimatorFiles(dataDir)) {
    if (auto controller = AnimatorController::LoadFile(file.string(), m_Sprites)) {
      AddAnimatorController(std::move(controller));
      ++controllers;
    } else {
      // Reported with its file; the Animators naming it add nothing.
      MarkAnimatorProblemReported(MissingControllerCause(file.stem().string()));
    }
  }
  Log::Info("Loaded {0} sprites and {1} animator controllers from {2}", sprites, controllers, dataDir);
}

// Checks the data with an atlas of its own and drops the parsed controllers, so the loaded sprites
// and controllers stay as they are. Only errors added during this call count: a report that came
// in with 3 errors and leaves with 3 gives true.
bool RenderSystem::CheckData(const std::string& dataDir, DataReport& report) {
  const std::size_t before = report.GetErrorCount();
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

// Returns true the first time a cause is given and false afterwards, so a caller can log a problem
// once however many objects run into it.
bool RenderSystem::MarkAnimatorProblemReported(std::string_view cause) {
  if (std::find(m_ReportedAnimatorProblems.begin(), m_ReportedAnimatorProblems.end(), cause) !=
      m_ReportedAnimatorProblems.end()) {
    return false;
  }
  m_ReportedAnimatorProblems.emplace_back(cause);
  return true;
}

// The one place that builds this key, so that marking and asking use the same text: the name
// "steed" gives "controller steed".
std::string RenderSystem::MissingControllerCause(std::string_view name) {
  return "controller " + std::string(name);
}

// Names are unique in the list because AddAnimatorController replaces a controller of the same
// name, so the first match is the only one.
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
      // Only the list's pointer changes. Whoever still holds the old controller keeps it alive,
      // with its data unchanged.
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
  m_GameImageFrame = 0;
  // Forgetting the renderer and the scale makes the next RenderFrame start as if for the first
  // time. Its scale cannot be 0, since it counts the output as at least one pixel wide.
  m_LastRenderer = nullptr;
  m_PixelsPerUnit = 0.0f;
}

float RenderSystem::PixelsPerUnit(int outputWidth) {
  return Camera::PixelsPerUnit(outputWidth);
}

// Adding a drawer again moves it to its new order instead of drawing it twice. The list stays
// sorted by order, and upper_bound puts a new entry behind its equals: with orders 0, 10 and 20,
// another 10 goes just before the 20.
void RenderSystem::AddOverlay(OverlayDrawer& drawer, int order) {
  RemoveOverlay(drawer);
  const Overlay overlay{&drawer, order, m_OverlaySequence++};
  const auto at = std::upper_bound(m_Overlays.begin(), m_Overlays.end(), overlay,
                                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  m_Overlays.insert(at, overlay);
}

void RenderSystem::RemoveOverlay(OverlayDrawer& drawer) {
  std::erase_if(m_Overlays, [&](const Overlay& o) { return o.drawer == &drawer; });
}

void RenderSystem::AddTextureProducer(TextureProducer& producer) {
  // A producer added twice still runs once per frame, at the place it first had.
  if (std::find(m_Producers.begin(), m_Producers.end(), &producer) == m_Producers.end()) {
    m_Producers.push_back(&producer);
  }
}

void RenderSystem::RemoveTextureProducer(TextureProducer& producer) {
  std::erase(m_Producers, &producer);
}

void RenderSystem::Register(SpriteRenderer& renderer) {
  // Registering again changes nothing, not even the sequence number, which decides who is drawn on
  // top when layer and order are equal.
  if (std::find(m_SpriteRenderers.begin(), m_SpriteRenderers.end(), &renderer) == m_SpriteRenderers.end()) {
    renderer.SetEnableSequence(m_EnableSequence++);
    m_SpriteRenderers.push_back(&renderer);
  }
}

void RenderSystem::Unregister(SpriteRenderer& renderer) {
  // The last entry fills the gap, which shuffles the list. That does no harm, because
  // CollectDrawList sorts by keys stored in the renderers and not by their place here.
  const auto it = std::find(m_SpriteRenderers.begin(), m_SpriteRenderers.end(), &renderer);
  if (it != m_SpriteRenderers.end()) {
    *it = m_SpriteRenderers.back();
    m_SpriteRenderers.pop_back();
  }
}

void RenderSystem::Register(Camera& camera) {
  // Removing first keeps one entry per camera and moves a camera registered again to the end,
  // where the most recently enabled one belongs.
  Unregister(camera);
  m_Cameras.push_back(&camera);
}

void RenderSystem::Unregister(Camera& camera) {
  std::erase(m_Cameras, &camera);
}

// Adds to `out` the sprites that a template can show, leaving out those already there. The
// overloads below share one SpriteWalk, which carries the output, the library and the templates
// met so far.
void RenderSystem::CollectSprites(const Template& tmpl, const TemplateLibrary& library, std::vector<const Sprite*>& out,
                                  bool shownAtStart) const {
  SpriteWalk walk{library, out, {}, shownAtStart};
  CollectSprites(tmpl, walk);
}

void RenderSystem::CollectSprites(const Template& tmpl, SpriteWalk& walk) const {
  if (std::find(walk.visited.begin(), walk.visited.end(), &tmpl) != walk.visited.end()) {
    return;  // met already (a pool naming its own template, two pools of one pickup)
  }
  // Marked before the walk goes down, so that two templates naming each other in their fields end
  // here. The depth limit would not stop them, as the depth starts at 0 again for each template.
  walk.visited.push_back(&tmpl);
  CollectSprites(tmpl.GetRoot(), walk, 0);
}

// Says yes only for a colour of four elements whose last is a number at or below 0. [1, 1, 1, 0]
// is transparent; a missing colour or one of three elements is not.
bool RenderSystem::IsTransparentSpriteRenderer(const Template::ComponentSpec& component) {
  if (component.type != "SpriteRenderer" || component.value == nullptr) {
    return false;
  }
  const DataValue* color = component.value->Find("color");
  return color != nullptr && color->GetType() == DataType::Array && color->Size() == 4 &&
         color->At(3).GetType() == DataType::Number && color->At(3).GetNumber() <= 0.0;
}

void RenderSystem::CollectSprites(const Template::Node& node, SpriteWalk& walk, int depth) const {
  constexpr int MAX_DEPTH = 16;  // a template that instantiates itself is reported elsewhere
  // Nested instances are entered through their root without being marked as visited, so this limit
  // is what ends a template that contains itself.
  if (depth > MAX_DEPTH) {
    return;
  }
  if (!node.templateName.empty()) {
    if (const Template* inner = walk.library.Find(node.templateName)) {
      CollectSprites(inner->GetRoot(), walk, depth + 1);
    }
  }
  for (const Template::ComponentSpec& component : node.components) {
    // With shownAtStart, the fields of a transparent sprite renderer are skipped whole. A sprite
    // that is also named elsewhere in the template is still collected there.
    if (component.value != nullptr && !(walk.shownAtStart && IsTransparentSpriteRenderer(component))) {
      CollectSprites(*component.value, walk);
    }
  }
  for (const Template::Node& child : node.children) {
    CollectSprites(child, walk, depth + 1);
  }
}

void RenderSystem::CollectSprites(const DataValue& value, SpriteWalk& walk) const {
  const auto add = [&walk](const Sprite* sprite) {
    // The linear search keeps `out` free of repeats and in the order of first meeting. Frames
    // without a sprite are null and are left out.
    if (sprite != nullptr && std::find(walk.out.begin(), walk.out.end(), sprite) == walk.out.end()) {
      walk.out.push_back(sprite);
    }
  };
  switch (value.GetType()) {
    case DataType::String:
      // Any text that names a sprite or an animator: whatever field it is
      // in, the object can show it.
      add(m_Sprites.Find(value.GetString()));
      if (const auto controller = FindAnimatorController(value.GetString())) {
        for (const AnimatorLayer& layer : controller->GetLayers()) {
          for (const AnimatorState& state : layer.states) {
            for (const Sprite* frame : state.frames) {
              add(frame);
            }
          }
        }
      }
      // A template named (a pool's pickup): what it shows once spawned.
      if (const Template* named = walk.library.Find(value.GetString())) {
        CollectSprites(*named, walk);
      }
      break;
    case DataType::Array:
    case DataType::Object:
      for (std::size_t i = 0; i < value.Size(); ++i) {
        // Values nested at any depth are searched the same way, so a list of sprite names inside
        // an object is found too.
        CollectSprites(value.At(i), walk);
      }
      break;
    default:
      break;
  }
}

// Replaces the set held under `key`. The new entry starts with no scale and no renderer, so the
// next RenderFrame prepares its sprites.
void RenderSystem::HoldSprites(std::string_view key, std::vector<const Sprite*> sprites) {
  ReleaseSprites(key);
  for (const Sprite* sprite : sprites) {
    m_Sprites.Hold(*sprite);
  }
  // The list is moved only now, after the loop above has read it.
  m_Holds.push_back({std::string(key), std::move(sprites), 0.0f, nullptr});
}

void RenderSystem::ReleaseSprites(std::string_view key) {
  for (auto it = m_Holds.begin(); it != m_Holds.end(); ++it) {
    if (it->key == key) {
      for (const Sprite* sprite : it->sprites) {
        // Gives back the one Hold that HoldSprites took for this entry of the list.
        m_Sprites.Unhold(*sprite);
      }
      // Erasing makes the iterator invalid, so the search must stop here. It may, since
      // HoldSprites keeps each key at most once.
      m_Holds.erase(it);
      return;
    }
  }
}

// The pointer leads into m_Holds, so it must not be kept across a call to HoldSprites or
// ReleaseSprites.
const std::vector<const Sprite*>* RenderSystem::FindHeldSprites(std::string_view key) const {
  for (const SpriteHold& hold : m_Holds) {
    if (hold.key == key) {
      return &hold.sprites;
    }
  }
  return nullptr;
}

bool RenderSystem::IsHeldReady() const {
  for (const SpriteHold& hold : m_Holds) {
    // A set not yet prepared at the current scale cannot be ready. With no sets held, the answer
    // is true.
    if (hold.preparedFor != m_PixelsPerUnit) {
      return false;
    }
    for (const Sprite* sprite : hold.sprites) {
      int width = 0;
      int height = 0;
      // Readiness is asked for the exact pixel size that the current scale gives, since a raster
      // of another size would not serve.
      SpriteAtlas::SizeForScale(*sprite, m_PixelsPerUnit, width, height);
      if (!m_Sprites.IsReady(*sprite, width, height)) {
        return false;
      }
    }
  }
  return true;
}

void RenderSystem::PrepareHeldSprites(Renderer& renderer) {
  for (SpriteHold& hold : m_Holds) {
    // Both must match: another renderer of the same width has the same scale but cannot use the
    // first one's textures. Sets already prepared cost one comparison each per frame.
    if (hold.preparedFor == m_PixelsPerUnit && hold.preparedWith == &renderer) {
      continue;
    }
    for (const Sprite* sprite : hold.sprites) {
      m_Sprites.PrepareForScale(*sprite, renderer, m_PixelsPerUnit);
    }
    hold.preparedFor = m_PixelsPerUnit;
    hold.preparedWith = &renderer;
  }
}

void RenderSystem::RenderFrame(Renderer& renderer) {
  // The new number makes the game image out of date, so DrawGameImage composes it again if it is
  // needed.
  ++m_Frame;
  const int width = std::max(renderer.GetOutputWidth(), 1);
  if (m_LastRenderer != &renderer) {
    m_Sprites.ClearRasters();  // textures belong to the renderer that made them
    m_GameImage.reset();
    m_LastRenderer = &renderer;
  }
  const float ppu = PixelsPerUnit(width);
  // The scale depends on the output's width alone: 2170 pixels give 100 per unit, whatever the
  // height, so a change of height keeps the rasters.
  if (ppu != m_PixelsPerUnit) {
    // The old sizes are no use any more: sprites are rasterised sharp again
    // as they are drawn.
    m_Sprites.ClearRasters();
    m_PixelsPerUnit = ppu;
  }
  m_Sprites.BeginFrame(renderer);
  PrepareHeldSprites(renderer);
  // Producers start with the output as the target, and run before the world and the overlays are
  // drawn.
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
  for (const Overlay& overlay : m_Overlays) {
    overlay.drawer->DrawOverlay(renderer);
  }
}

// Draws the part `uv` of the world's picture into `destination`. A plain full-output draw skips
// the image and renders the world directly; anything else goes through an image the size of the
// output, which further calls in the same frame reuse.
void RenderSystem::DrawGameImage(Renderer& renderer, const RectF& destination, const RectF& uv, Color color) {
  const auto width = static_cast<float>(renderer.GetTargetWidth());
  const auto height = static_cast<float>(renderer.GetTargetHeight());
  // Differences under half a pixel count as none, so rounding in a computed rectangle does not
  // force the slower path.
  const bool wholeTarget = std::fabs(destination.x) < 0.5f && std::fabs(destination.y) < 0.5f &&
                           std::fabs(destination.w - width) < 0.5f && std::fabs(destination.h - height) < 0.5f;
  const bool wholeImage = uv.x == 0.0f && uv.y == 0.0f && uv.w == 1.0f && uv.h == 1.0f;
  const bool opaque = color.a >= 1.0f && m_Background.a >= 1.0f;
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
  // Tested before the image is made, so an invisible picture costs no render target.
  if (color.a <= 0.0f || destination.IsEmpty()) {
    return;
  }
  const int outputWidth = std::max(renderer.GetOutputWidth(), 1);
  const int outputHeight = std::max(renderer.GetOutputHeight(), 1);
  // The image has the output's size, not the destination's, so the world is drawn at the scale the
  // rasters were made for. A new image holds no world yet, hence the frame number 0.
  if (m_GameImage == nullptr || m_GameImage->GetWidth() != outputWidth || m_GameImage->GetHeight() != outputHeight) {
    m_GameImage = renderer.CreateRenderTarget(outputWidth, outputHeight);
    m_GameImageFrame = 0;
  }
  if (m_GameImage == nullptr) {
    return;
  }
  if (m_GameImageFrame != m_Frame) {
    // The scope closes before the image is drawn below, so the image is not the target while it is
    // being read.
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
    // Fractions become image pixels: x 0.25 and width 0.5 of a 1920 pixel wide image read 960
    // pixels from 480. For the whole image the source stays empty.
    draw.source = {uv.x * imageWidth, uv.y * imageHeight, uv.w * imageWidth, uv.h * imageHeight};
  }
  draw.color = color;
  // An opaque picture replaces what is below: no blending to pay for.
  draw.blend = !opaque;
  renderer.DrawTexture(*m_GameImage, draw);
}

// The steps build on each other: the plan needs the sorted list, cutting needs all the planned
// draws, and the background is cleared only if the first draw leaves some of it to see.
void RenderSystem::DrawWorld(Renderer& renderer, Color tint) {
  const WorldView view = MakeView(renderer);
  CollectDrawList();
  PlanDraws(renderer, view, tint);
  CutHiddenRows(view);
  if (!FirstDrawCoversView(view)) {
    renderer.Clear(m_Background * tint);
  }
  for (const PlannedDraw& planned : m_Planned) {
    // A draw whose rows are all hidden was left with no height by CutHiddenRows.
    if (!planned.draw.destination.IsEmpty()) {
      renderer.DrawTexture(*planned.texture, planned.draw);
    }
  }
}

RenderSystem::WorldView RenderSystem::MakeView(const Renderer& renderer) const {
  WorldView view;
  // Measured on the current target, which is either the output or the game image of the same size.
  view.width = renderer.GetTargetWidth();
  view.height = renderer.GetTargetHeight();
  view.ppu = PixelsPerUnit(view.width);
  const Camera* camera = GetMainCamera();
  // Without a camera the view is centred on the world's origin.
  view.center = camera != nullptr ? camera->GetTransform().GetPosition() : Vec2{};
  const Bounds bounds{view.center, {Camera::VIEW_WIDTH, Camera::ViewHeight(view.width, view.height)}};
  view.lo = bounds.GetMin();
  view.hi = bounds.GetMax();
  return view;
}

void RenderSystem::CollectDrawList() {
  m_DrawList.clear();
  for (SpriteRenderer* sr : m_SpriteRenderers) {
    // PlanDraws dereferences the sprite without a test, so renderers without one must be dropped
    // here.
    if (sr->GetSprite() != nullptr && sr->IsActiveAndEnabled() && sr->GetColor().a > 0.0f) {
      m_DrawList.push_back(sr);
    }
  }
  // Layer decides first, then order, then the enable sequence, so of two equals the later
  // registered is on top. The sequence also keeps equal sprites from swapping places between
  // frames, as std::sort is not stable.
  std::sort(m_DrawList.begin(), m_DrawList.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->GetSortingLayer() != b->GetSortingLayer()) {
      return a->GetSortingLayer() < b->GetSortingLayer();
    }
    if (a->GetSortingOrder() != b->GetSortingOrder()) {
      return a->GetSortingOrder() < b->GetSortingOrder();
    }
    return a->GetEnableSequence() < b->GetEnableSequence();
  });
}

void RenderSystem::PlanDraws(Renderer& renderer, const WorldView& view, Color tint) {
  m_Planned.clear();
  for (const SpriteRenderer* sr : m_DrawList) {
    const Bounds bounds = sr->GetBounds();
    const Vec2 lo = bounds.GetMin();
    const Vec2 hi = bounds.GetMax();
    // Strict comparisons keep a sprite that just touches the edge of the view.
    if (hi.x < view.lo.x || lo.x > view.hi.x || hi.y < view.lo.y || lo.y > view.hi.y) {
      continue;  // off screen
    }
    const Color color = sr->GetColor() * tint;
    PlanSprite(renderer, view, *sr, *sr->GetSprite(), color);
    // Planned straight after its base, so no other sprite comes between them. The opacities
    // multiply: a base alpha of 0.5 and an overlay opacity of 0.5 give 0.25, and opacities above 1
    // count as 1.
    if (sr->GetOverlaySprite() != nullptr && sr->GetOverlayOpacity() > 0.0f) {
      PlanSprite(renderer, view, *sr, *sr->GetOverlaySprite(),
                 color.WithAlpha(color.a * std::min(sr->GetOverlayOpacity(), 1.0f)));
    }
  }
}

void RenderSystem::PlanSprite(Renderer& renderer, const WorldView& view, const SpriteRenderer& sr, const Sprite& sprite,
                              Color color) {
  const Transform& transform = sr.GetTransform();
  const Vec2 scale = transform.GetLossyScale();
  const Vec2 screen = Camera::WorldToScreen(transform.GetPosition(), view.center, view.width, view.height);
  // A negative scale mirrors as a flip does, so the two together cancel out.
  const int flip = (sr.GetFlipX() != (scale.x < 0.0f) ? static_cast<int>(Flip::Horizontal) : 0) |
                   (sr.GetFlipY() != (scale.y < 0.0f) ? static_cast<int>(Flip::Vertical) : 0);
  // Scaled sprites get a raster of their own, in quarter steps, so a
  // growing pop-up stays sharp without a raster per frame of its growth.
  const float largest = std::max(std::fabs(scale.x), std::fabs(scale.y));
  // A scale of 1.3 becomes round(5.2) / 4 = 1.25, 0.05 becomes 0.25 and 9 becomes 4. The
  // destination below still uses the real scale, so only the sharpness is stepped.
  const float rasterScale = std::clamp(std::round(largest * 4.0f) / 4.0f, 0.25f, 4.0f);
  const Texture* texture = m_Sprites.GetTextureForScale(sprite, renderer, view.ppu * rasterScale);
  if (texture == nullptr) {
    return;
  }
  const Vec2 size = sprite.GetWorldSize();
  const float sx = std::fabs(scale.x);
  const float sy = std::fabs(scale.y);
  PlannedDraw planned;
  planned.texture = texture;
  TextureDraw& draw = planned.draw;
  // True only when both axes have the same size and it is one of the quarter steps from 0.25 to 4.
  if (sx == rasterScale && sy == rasterScale) {
    // The raster is made for this size: copy it pixel for pixel (no
    // stretching, the fast path of the software renderer). The size asked
    // for, not the texture's: the SVG loader keeps the aspect ratio and may
    // give a pixel less on one side, which would open a gap between tiles.
    const float w = std::max(1.0f, std::round(size.x * (view.ppu * rasterScale)));
    const float h = std::max(1.0f, std::round(size.y * (view.ppu * rasterScale)));
    draw.destination = {std::round(screen.x - w * 0.5f), std::round(screen.y - h * 0.5f), w, h};
  } else {
    // Whole pixels: neighbouring tiles meet without a seam.
    const float w = size.x * sx * view.ppu;
    const float h = size.y * sy * view.ppu;
    // Both edges are rounded, not the width: a tile from 10.4 to 20.6 covers 10 to 21, and its
    // neighbour starting at 20.6 also starts at 21.
    const float left = std::round(screen.x - w * 0.5f);
    const float top = std::round(screen.y - h * 0.5f);
    draw.destination = {left, top, std::round(screen.x + w * 0.5f) - left, std::round(screen.y + h * 0.5f) - top};
  }
  draw.color = color;
  draw.flip = static_cast<Flip>(flip);
  // World y points up and screen y down, which reverses the sense of a turn.
  draw.rotation = -transform.GetRotation();
  // Taken from the uncut destination; CutHiddenRows relies on the bands of later draws.
  planned.band = OpaqueBand(*texture, draw);
  m_Planned.push_back(planned);
}

RectF RenderSystem::OpaqueBand(const Texture& texture, const TextureDraw& draw) {
  const TextureCoverage* coverage = texture.GetCoverage();
  const RectF& to = draw.destination;
  // Translucency would let what is below show through, and turning or stretching the rows would
  // move them away from where the coverage measured them. A single column stretched across keeps
  // its rows, so it is allowed.
  if (coverage == nullptr || draw.color.a < 1.0f || draw.rotation != 0.0f ||
      (to.w != static_cast<float>(texture.GetWidth()) && !IsColumn(texture, draw)) ||
      to.h != static_cast<float>(texture.GetHeight()) || coverage->GetBandBottom() <= coverage->GetBandTop()) {
    return {};  // hides nothing for sure
  }
  const auto top = static_cast<float>(coverage->GetBandTop());
  const auto bottom = static_cast<float>(coverage->GetBandBottom());
  const bool mirrored = (static_cast<int>(draw.flip) & static_cast<int>(Flip::Vertical)) != 0;
  // Mirroring counts the band from the other end. For rows 20 to 60 of a 100 pixel high texture
  // drawn at y 10, the band starts at 30, or mirrored at 10 + 100 - 60 = 50.
  const float y = mirrored ? to.y + to.h - bottom : to.y + top;
  return {to.x, y, to.w, bottom - top};
}

bool RenderSystem::IsColumn(const Texture& texture, const TextureDraw& draw) {
  // RasterWorker keeps a picture whose rows are each of one colour as a single column. A source of
  // width 1 still counts, because CutHiddenRows sets one on the columns it cuts.
  return texture.GetWidth() == 1 && draw.destination.w > 1.0f && draw.rotation == 0.0f &&
         (draw.source.IsEmpty() || draw.source.w == 1.0f);
}

bool RenderSystem::IsRowSpanHidden(std::size_t index, float left, float right, float top, float bottom) const {
  // Covered when the bands of later draws over those rows, side by side
  // (a strip's tiles), reach across [left, right).
  float reached = left;
  bool grew = true;
  while (grew && reached < right) {
    grew = false;
    // Bands are met in drawing order, not from left to right, so passes repeat until one adds
    // nothing. To cover 0 to 300 with bands 100 to 300 and then 0 to 150, the first pass reaches
    // 150 and the second 300.
    for (std::size_t j = index + 1; j < m_Planned.size(); ++j) {
      const RectF& band = m_Planned[j].band;
      if (band.IsEmpty() || band.y > top || band.y + band.h < bottom) {
        continue;
      }
      if (band.x <= reached && band.x + band.w > reached) {
        reached = band.x + band.w;
        grew = true;
      }
    }
  }
  return reached >= right;
}

void RenderSystem::CutHiddenRows(const WorldView& view) {
  // Reset before the switch is tested, so the count is 0 when cutting is off.
  m_HiddenPixels = 0;
  if (!m_CutsHiddenRows) {
    return;
  }
  const auto width = static_cast<float>(view.width);
  // The last draw has nothing above it. Writing i + 1 also avoids the wrap of size() - 1 on an
  // empty list.
  for (std::size_t i = 0; i + 1 < m_Planned.size(); ++i) {
    PlannedDraw& planned = m_Planned[i];
    TextureDraw& draw = planned.draw;
    RectF& to = draw.destination;
    const bool column = IsColumn(*planned.texture, draw);
    const bool pixelForPixel = draw.rotation == 0.0f && draw.source.IsEmpty() &&
                               (to.w == static_cast<float>(planned.texture->GetWidth()) || column) &&
                               to.h == static_cast<float>(planned.texture->GetHeight());
    // Cutting needs destination rows to match texture rows one to one, counted from the top, which
    // a stretched, turned or vertically mirrored draw does not give.
    if (!pixelForPixel || (static_cast<int>(draw.flip) & static_cast<int>(Flip::Vertical)) != 0) {
      continue;
    }
    // Only the part on screen has to be covered, so a wide strip can be cut by bands that end at
    // the edge of the view.
    const float left = std::max(to.x, 0.0f);
    const float right = std::min(to.x + to.w, width);
    if (right <= left) {
      continue;
    }
    // From the bottom up, then from the top down, while later bands hide
    // the edge rows: what is left is one rectangle.
    float top = std::max(to.y, 0.0f);
    float bottom = std::min(to.y + to.h, static_cast<float>(view.height));
    // Each cut can bring another band to the new edge, so the search repeats. With rows 0 to 600
    // and full-width bands 400 to 600 and 300 to 450, the bottom moves to 400 and then to 300. It
    // ends because a cut strictly shrinks the span.
    for (bool cut = true; cut && bottom > top;) {
      cut = false;
      for (std::size_t j = i + 1; j < m_Planned.size(); ++j) {
        const RectF& band = m_Planned[j].band;
        if (!band.IsEmpty() && band.y < bottom && band.y + band.h >= bottom &&
            IsRowSpanHidden(i, left, right, std::max(band.y, top), bottom)) {
          bottom = std::max(band.y, top);
          cut = true;
        }
      }
    }
    // The same from above. Hidden rows in the middle stay, as cutting them would leave two
    // rectangles.
    for (bool cut = true; cut && bottom > top;) {
      cut = false;
      for (std::size_t j = i + 1; j < m_Planned.size(); ++j) {
        const RectF& band = m_Planned[j].band;
        if (!band.IsEmpty() && band.y <= top && band.y + band.h > top &&
            IsRowSpanHidden(i, left, right, top, std::min(band.y + band.h, bottom))) {
          top = std::min(band.y + band.h, bottom);
          cut = true;
        }
      }
    }
    // Rows outside the view go as well: a draw from y -20 to 680 on a 600 pixel high view keeps 0
    // to 600 even when nothing hides it.
    const float keepTop = std::max(top, to.y);
    const float keepBottom = bottom < to.y + to.h && bottom <= static_cast<float>(view.height) ? bottom : to.y + to.h;
    if (keepTop == to.y && keepBottom == to.y + to.h) {
      continue;
    }
    // The same texels as before on the rows kept (flipped across only, which
    // keeps rows where they are).
    m_HiddenPixels += static_cast<std::uint64_t>(std::max(right - left, 0.0f) *
                                                 std::max(std::min(to.y + to.h, static_cast<float>(view.height)) -
                                                              std::max(to.y, 0.0f) - std::max(bottom - top, 0.0f),
                                                          0.0f));
    // The rows cut at the top are skipped in the texture too; otherwise the picture would slide
    // down.
    const float sourceTop = keepTop - to.y;
    draw.source = {0.0f, sourceTop, column ? 1.0f : to.w, std::max(keepBottom - keepTop, 0.0f)};
    // The draw's band stays uncut on purpose: rows taken away here lie under later opaque bands or
    // off screen, so what is below them is still hidden.
    to = {to.x, keepTop, to.w, std::max(keepBottom - keepTop, 0.0f)};
  }
}

bool RenderSystem::FirstDrawCoversView(const WorldView& view) const {
  if (m_Planned.empty()) {
    // With nothing planned, the target must be cleared or it would keep its old pixels.
    return false;
  }
  // Wholly opaque over the whole view, the first draw leaves nothing of the
  // background to see; the rows cut from it are hidden by later opaque
  // rows.
  const RectF& band = m_Planned.front().band;
  return m_Background.a >= 1.0f && band.x <= 0.0f && band.y <= 0.0f &&
         band.x + band.w >= static_cast<float>(view.width) && band.y + band.h >= static_cast<float>(view.height);
}

}  // namespace kolva
