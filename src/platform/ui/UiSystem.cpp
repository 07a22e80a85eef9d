/*
 * Keeps the enabled canvases in a list sorted by sort order and walks it both ways: forwards to
 * draw, so higher orders land on top, and backwards to hit-test, so the topmost canvas answers
 * first. A step sorts the list and then lets the event system process the input against it; a draw
 * takes the screen size from the renderer, sorts again and draws. Install adds the system to an
 * engine and hooks it to the render system, and the destructor undoes that hook. A separate path
 * asks for image rasters before they are drawn, from live objects or from template data.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/data/DataValue.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/math/NumberText.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/Template.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/FontCache.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kolva {

namespace {

/// Topmost hit below `object` (children are drawn above their parent, later
/// siblings above earlier ones), `point` in canvas units.
GameObject* HitObject(GameObject& object, const UiRect& parentRect, Vec2 point, const Canvas& canvas) {
  // An inactive object hides its whole subtree from the hit test, because the children are never
  // reached.
  if (!object.IsActiveSelf()) {
    return nullptr;
  }
  UiRect rect = parentRect;
  // The canvas's own object takes its rectangle from the canvas, so the parent rectangle passed in
  // does not matter there. An object with neither a Canvas nor a RectTransform hands its parent's
  // rectangle on to its children.
  if (&object == &canvas.GetGameObject()) {
    rect = canvas.GetCanvasRect();
  } else if (object.GetComponent<Canvas>() != nullptr) {
    return nullptr;  // hit-tested as a canvas of its own
  } else if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
    rect = rt->ComputeRect(parentRect);
  }
  // Children are tried before this object's own rectangle is checked, so a child that sticks out
  // of its parent can still be hit.
  const auto& children = object.GetChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (GameObject* hit = HitObject(**it, rect, point, canvas)) {
      return hit;
    }
  }
  if (!rect.Contains(point)) {
    return nullptr;
  }
  const Graphic* graphic = object.GetComponent<Graphic>();
  if (graphic != nullptr && graphic->IsEnabled() && graphic->IsRaycastTarget()) {
    return &object;
  }
  // A graphic that is disabled or not a raycast target does not settle the matter: an enabled
  // button on the same object still catches the press.
  const Button* button = object.GetComponent<Button>();
  if (button != nullptr && button->IsEnabled()) {
    return &object;
  }
  return nullptr;
}

}  // namespace

// m_Events gets this object before m_Canvases and the members declared after it are constructed,
// so the EventSystem constructor must not use them.
UiSystem::UiSystem(Engine& engine) : m_Engine(engine), m_Fonts(std::make_unique<FontCache>()), m_Events(*this) {}

UiSystem::~UiSystem() {
  if (m_Overlay) {
    if (RenderSystem* render = GetRenderSystem()) {
      render->RemoveOverlay(*this);
    }
  }
}

UiSystem& UiSystem::Install(Engine& engine, std::string_view safeAreaOption) {
  // This comes before the option is read, so the margins of a second call have no effect.
  if (UiSystem* existing = engine.FindSystem<UiSystem>()) {
    return *existing;  // one per engine
  }
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(engine), StepPhase::Physics);
  if (!safeAreaOption.empty()) {
    UiMargins margins;
    if (ParseSafeArea(safeAreaOption, margins)) {
      ui.SetSafeAreaMargins(margins);
    } else {
      Log::Error("--safe-area '{0}': expected four pixel margins L,T,R,B such as 0,40,0,20; using none",
                 std::string(safeAreaOption));
    }
  }
  // Only a render system already in the engine is found, so it has to be added before this call
  // for the overlay to be hooked up.
  if (RenderSystem* render = engine.FindSystem<RenderSystem>()) {
    render->AddOverlay(ui);
    ui.m_Overlay = true;
  }
  return ui;
}

// Numbers are gathered in a local array and copied to `out` only at the end, which keeps `out`
// intact on failure. "0, 40,0,20" gives left 0, top 40, right 0, bottom 20, as spaces around a
// number are trimmed.
bool UiSystem::ParseSafeArea(std::string_view text, UiMargins& out) {
  float values[4] = {};
  int count = 0;
  std::size_t pos = 0;
  while (true) {
    const std::size_t comma = text.find(',', pos);
    std::string_view part = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    while (!part.empty() && part.front() == ' ') {
      part.remove_prefix(1);
    }
    while (!part.empty() && part.back() == ' ') {
      part.remove_suffix(1);
    }
    float v = 0.0f;
    // Testing the count first stops a fifth number from being written past the array. The empty
    // test refuses "1,,2,3" and a trailing comma, and isfinite is what catches NaN, which the
    // comparison with zero would let through.
    if (count == 4 || part.empty() || !NumberText::ReadWhole(part, v) || !std::isfinite(v) || v < 0.0f) {
      return false;
    }
    values[count++] = v;
    if (comma == std::string_view::npos) {
      break;
    }
    pos = comma + 1;
  }
  if (count != 4) {
    return false;
  }
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

bool UiSystem::MarginsLeaveRoom(const UiMargins& margins, int width, int height) {
  // The comparison is strict: margins of 640 and 640 on a width of 1280 leave no room.
  return margins.left + margins.right < static_cast<float>(width) &&
         margins.top + margins.bottom < static_cast<float>(height);
}

void UiSystem::SetScreenSize(Vec2 size) {
  if (size.x > 0.0f && size.y > 0.0f) {
    m_ScreenSize = size;
  }
}

EventSystem* UiSystem::FindEventSystem(const Engine& engine) {
  UiSystem* ui = engine.FindSystem<UiSystem>();
  return ui != nullptr ? &ui->m_Events : nullptr;
}

RectF UiSystem::GetSafeAreaRect() const {
  // Clamped so that oversized margins give an empty area and not a negative one: 700 and 700 on a
  // width of 1280 give 0, not -120.
  const float w = std::max(0.0f, m_ScreenSize.x - m_SafeArea.left - m_SafeArea.right);
  const float h = std::max(0.0f, m_ScreenSize.y - m_SafeArea.top - m_SafeArea.bottom);
  return {m_SafeArea.left, m_SafeArea.top, w, h};
}

RenderSystem* UiSystem::GetRenderSystem() const {
  return m_Engine.FindSystem<RenderSystem>();
}

void UiSystem::PrepareImages(GameObject& root) {
  if (Image* image = root.GetComponent<Image>()) {
    image->PrepareRaster(*this);
  }
  for (GameObject* child : root.GetChildren()) {
    PrepareImages(*child);
  }
}

namespace {

/// The pair of numbers at `key` of `value`, when there is one.
bool ReadPair(const DataValue& value, std::string_view key, Vec2& out) {
  const DataValue* pair = value.Find(key);
  // `out` is written only for an array of exactly two numbers, so a caller's defaults survive a
  // missing or malformed pair.
  if (pair == nullptr || pair->GetType() != DataType::Array || pair->Size() != 2 ||
      pair->At(0).GetType() != DataType::Number || pair->At(1).GetType() != DataType::Number) {
    return false;
  }
  out = {static_cast<float>(pair->At(0).GetNumber()), static_cast<float>(pair->At(1).GetNumber())};
  return true;
}

/// The size a RectTransform of the template gives its object on its own
/// (one anchor point, a sizeDelta), or false when its parent sizes it.
bool OwnSize(const DataValue& rect, Vec2& size) {
  const DataValue* stretch = rect.Find("stretch");
  if (stretch != nullptr && stretch->GetType() == DataType::Bool && stretch->GetBool()) {
    return false;
  }
  // A missing anchor counts as the centre. With only a sizeDelta both anchors are equal and the
  // size stands; with anchorMin [0, 0] alone they differ and the result is false.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  ReadPair(rect, "anchorMin", anchorMin);
  ReadPair(rect, "anchorMax", anchorMax);
  return anchorMin.x == anchorMax.x && anchorMin.y == anchorMax.y && ReadPair(rect, "sizeDelta", size) &&
         size.x > 0.0f && size.y > 0.0f;
}

void PrepareNodeImages(const Template::Node& node, const TemplateLibrary& library, SpriteAtlas& atlas, float scale,
                       int depth) {
  constexpr int MAX_DEPTH = 16;  // a template that instantiates itself is reported elsewhere
  // Depth grows with child nesting as well as with nested templates. Nodes past the limit are
  // merely not prepared ahead.
  if (depth > MAX_DEPTH) {
    return;
  }
  if (!node.templateName.empty()) {
    if (const Template* inner = library.Find(node.templateName)) {
      PrepareNodeImages(inner->GetRoot(), library, atlas, scale, depth + 1);
    }
  }
  const DataValue* rect = nullptr;
  const DataValue* image = nullptr;
  for (const Template::ComponentSpec& component : node.components) {
    if (component.value != nullptr && component.type == "RectTransform") {
      rect = component.value;
    } else if (component.value != nullptr && component.type == "Image") {
      image = component.value;
    }
  }
  const DataValue* spriteName = image != nullptr ? image->Find("sprite") : nullptr;
  const Sprite* sprite = spriteName != nullptr && spriteName->GetType() == DataType::String
                             ? atlas.Find(spriteName->GetString())
                             : nullptr;
  Vec2 size;
  // Nothing is requested unless the sprite is known and the size is the node's own. A sizeDelta of
  // 200 × 80 at scale 1.5 passes 300 and 120 to WholePixels.
  if (sprite != nullptr && rect != nullptr && OwnSize(*rect, size)) {
    atlas.PrepareLater(*sprite, Image::WholePixels(size.x * scale), Image::WholePixels(size.y * scale));
  }
  for (const Template::Node& child : node.children) {
    PrepareNodeImages(child, library, atlas, scale, depth + 1);
  }
}

}  // namespace

void UiSystem::PrepareTemplateImages(const Template& tmpl, const TemplateLibrary& library, float scale) {
  if (SpriteAtlas* atlas = GetSpriteAtlas(); atlas != nullptr && scale > 0.0f) {
    PrepareNodeImages(tmpl.GetRoot(), library, *atlas, scale, 0);
  }
}

SpriteAtlas* UiSystem::GetSpriteAtlas() const {
  RenderSystem* render = GetRenderSystem();
  return render != nullptr ? &render->GetSprites() : nullptr;
}

GameObject* UiSystem::Raycast(Vec2 screenPosition) const {
  for (auto it = m_Canvases.rbegin(); it != m_Canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    if (!canvas.IsActiveAndEnabled()) {
      continue;
    }
    // The screen point is converted anew for each canvas. The empty parent rectangle is never
    // used, since the walk starts at the canvas's own object.
    const Vec2 point = canvas.ScreenToCanvas(screenPosition);
    if (GameObject* hit = HitObject(canvas.GetGameObject(), {}, point, canvas)) {
      return hit;
    }
  }
  return nullptr;
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
  // Registering twice must not list a canvas twice, or it would be drawn twice. The list holds
  // plain pointers, so a canvas has to be unregistered before it is destroyed.
  if (std::find(m_Canvases.begin(), m_Canvases.end(), &canvas) != m_Canvases.end()) {
    return;
  }
  // upper_bound places the canvas after those of equal order, so the one enabled later is on top:
  // 5 added to 0, 5, 8 goes just before the 8.
  const auto at = std::upper_bound(m_Canvases.begin(), m_Canvases.end(), canvas.GetSortOrder(),
                                   [](int order, const Canvas* c) { return order < c->GetSortOrder(); });
  m_Canvases.insert(at, &canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
  const auto it = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
  if (it != m_Canvases.end()) {
    m_Canvases.erase(it);
  }
}

void UiSystem::OnStep(Engine& engine) {
  // Sorting first lets this step's hit tests see sort orders changed since the last one.
  SortCanvases();
  m_Events.Process(engine.GetInput(), *this);
}

void UiSystem::DrawOverlay(Renderer& renderer) {
  // The size is set before any canvas draws, because canvases lay out against it.
  SetScreenSize({static_cast<float>(renderer.GetTargetWidth()), static_cast<float>(renderer.GetTargetHeight())});
  SortCanvases();
  // Registering or unregistering a canvas from within Draw would invalidate this loop's iterators.
  for (Canvas* canvas : m_Canvases) {
    canvas->Draw(renderer, *this);
  }
}

void UiSystem::SortCanvases() {
  // Sort orders may have been changed since the canvases were enabled: a
  // stable insertion sort (a handful of canvases, no allocation per frame).
  for (std::size_t i = 1; i < m_Canvases.size(); ++i) {
    Canvas* canvas = m_Canvases[i];
    std::size_t j = i;
    // Shifts only canvases of strictly greater order, which keeps equal ones in their order of
    // enabling. With orders 0, 2, 1 the last is held, the 2 moves right and the 1 drops into the
    // gap.
    for (; j > 0 && m_Canvases[j - 1]->GetSortOrder() > canvas->GetSortOrder(); --j) {
      m_Canvases[j] = m_Canvases[j - 1];
    }
    m_Canvases[j] = canvas;
  }
}

}  // namespace kolva
