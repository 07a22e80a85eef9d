#include "ui/UI.hpp"

#include <algorithm>
#include <cmath>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTween.hpp"
#include "services/SettingsManager.hpp"
#include "ui/AUIPanel.hpp"

namespace kolva {

namespace {

constexpr Color CLEAR_BLACK{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color OPAQUE_BLACK{0.0f, 0.0f, 0.0f, 1.0f};

void Show(GameObject* object, bool shown) {
  if (object != nullptr) {
    object->SetActive(shown);
  }
}

void SetBorderSprite(GameObject* border, const std::string& sprite) {
  // An empty sprite name leaves the border's current picture in place, so a setting may change the
  // visibility alone.
  if (border == nullptr || sprite.empty()) {
    return;
  }
  if (Image* image = border->GetComponent<Image>()) {
    image->SetSpriteName(sprite);
  }
}

/// Centres a border's full-height rectangle `x` canvas units right of the middle.
void PlaceBorder(GameObject* border, float x) {
  auto* rect = border != nullptr ? border->GetComponent<RectTransform>() : nullptr;
  if (rect != nullptr) {
    // With both x anchors at the middle, size delta x is the border's own width and is kept; y
    // anchors at 0 and 1 with size delta 0 give the parent's full height.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({x, 0.0f});
    rect->SetSizeDelta({rect->GetSizeDelta().x, 0.0f});
  }
}

}  // namespace

void UI::Register(ComponentRegistry& registry) {
  registry.Register<UI>("UI", [](UI& ui, ComponentData& data) {
    const DataNode& node = data.GetNode();
    data.GetComponentRef("m_MainCanvas", ui.m_MainCanvas, Presence::Optional);
    data.GetComponentRef("m_SafeArea", ui.m_SafeArea, Presence::Optional);
    data.GetComponentRef("m_SafeAreaOverlay", ui.m_SafeAreaOverlay, Presence::Optional);
    data.GetComponentRef("m_FadeOutImage", ui.m_FadeOutImage, Presence::Optional);
    data.GetComponentRef("m_FullScreenFadeOutImage", ui.m_FullScreenFadeOutImage, Presence::Optional);
    node.GetFloatInRange("m_FadeOutDuration", 0.0f, 60.0f, ui.m_FadeOutDuration, Presence::Optional);
    data.GetComponentRef("m_SafeAreaFadeOutImage", ui.m_SafeAreaFadeOutImage, Presence::Optional);
    node.GetFloatInRange("m_SafeAreaFadeOutDuration", 0.0f, 60.0f, ui.m_SafeAreaFadeOutDuration, Presence::Optional);
    data.GetComponentRef("m_UIBackground", ui.m_UIBackground, Presence::Optional);
    data.GetObjectRef("m_LeftBorder", ui.m_LeftBorder, Presence::Optional);
    data.GetObjectRef("m_RightBorder", ui.m_RightBorder, Presence::Optional);
    data.GetObjectRef("m_HoursLaterPanel", ui.m_HoursLaterPanel, Presence::Optional);
    data.GetComponentRef("m_GameImage", ui.m_GameImage, Presence::Optional);
    node.GetFloatInRange("m_AspectRatioLimit", 0.1f, 10.0f, ui.m_AspectRatioLimit, Presence::Optional);
    node.GetFloatInRange("m_AspectRatioError", 0.0f, 1.0f, ui.m_AspectRatioError, Presence::Optional);
  });
}

void UI::SetPanels(std::vector<UIPrefabDatabaseEntry> panels) {
  m_Panels = std::move(panels);
  for (UIPrefabDatabaseEntry& row : m_Panels) {
    row.EntryName = ToString(row.PrefabID);
  }
}

void UI::Init() {
  // 1. The panel map.
  m_Objects.clear();
  for (const UIPrefabDatabaseEntry& row : m_Panels) {
    const int id = static_cast<int>(row.PrefabID);
    if (m_Objects.contains(id)) {
      Log::Error("UI Prefab Database Duplicated entry: {0}", ToString(row.PrefabID));
    }
    m_Objects.insert_or_assign(id, ObjectDatabaseEntry(row.PrefabObject));
  }
  // 2-3. The settings this screen's shape offers, once for the whole run.
  const float aspect = GetEngine().GetDevice().GetAspectRatio();
  m_AvailableBorderSettings.clear();
  for (const UIBorderSetting& setting : m_BorderSettings) {
    const float d = std::fabs(m_AspectRatioLimit - aspect);
    if (d <= m_AspectRatioError) {
      if (setting.UsableIn169) {
        m_AvailableBorderSettings.push_back(setting);
      }
    } else if (aspect > m_AspectRatioLimit) {
      m_AvailableBorderSettings.push_back(setting);
    }
  }
  // The player's motion choice, before anything moves.
  s_GameUI = this;
  if (const SettingsManager* settings = m_Settings.Get()) {
    m_ReducedMotion = settings->LoadIntSetting(REDUCED_MOTION_SETTING, 0, 1) == 1;
  }
  // 4. The chosen one. A stored text that is no number reads as the default
  // (the settings store reports it); an index out of range changes nothing.
  if (m_AvailableBorderSettings.empty()) {
    SetupBorders(nullptr);
    return;
  }
  const SettingsManager* settings = m_Settings.Get();
  SetupBorders(settings != nullptr ? settings->LoadIntSetting(BORDER_SETTING) : 1);
}

AUIPanel* UI::InstantiatePanel(EUIPanel panel, bool withinSafeArea) {
  GameObject* parent = nullptr;
  if (withinSafeArea) {
    parent = m_SafeArea ? &m_SafeArea->GetGameObject() : nullptr;
  } else {
    parent = m_MainCanvas ? &m_MainCanvas->GetGameObject() : nullptr;
  }
  GameObject* object = InstantiatePrefab(static_cast<int>(panel), parent);
  if (object == nullptr) {
    return nullptr;
  }
  if (!withinSafeArea && parent != nullptr) {
    // Above the game frame (place 0), below the safe area, card and fades.
    object->SetSiblingIndex(1);
  }
  RebuildSafeArea();
  return object->GetComponent<AUIPanel>();
}

void UI::SetPanelVisibility(EUIPanel panel, bool isVisible) {
  GameObject* instance = GetInstance(static_cast<int>(panel));
  if (instance != nullptr && instance->GetComponent<AUIPanel>() != nullptr) {
    instance->SetActive(isVisible);
  }
}

void UI::DestroyPanel(EUIPanel panel) {
  DestroyInstance(static_cast<int>(panel));
}

void UI::RebuildSafeArea() {
  // Offsets are set before the layout pass, so panels are laid out in the safe area's current size
  // and not the last step's.
  FrameGame();
  if (RectTransform* safeArea = m_SafeArea.Get()) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(safeArea->GetGameObject());
  }
}

void UI::SetupBorders(int i) {
  if (i >= 1 && i <= BorderSettingsCount()) {
    SetupBorders(&m_AvailableBorderSettings[static_cast<std::size_t>(i - 1)]);
  }
}

void UI::SetupBorders(const UIBorderSetting* settings) {
  Image* background = m_UIBackground.Get();
  GameObject* left = m_LeftBorder.Get();
  GameObject* right = m_RightBorder.Get();
  if (settings == nullptr) {
    Show(background != nullptr ? &background->GetGameObject() : nullptr, false);
    Show(left, false);
    Show(right, false);
    m_Framed = false;
  } else {
    if (background != nullptr) {
      // An empty background name hides the picture, yet the borders can still be shown, in which
      // case the game stays framed.
      if (settings->Background.empty()) {
        background->GetGameObject().SetActive(false);
      } else {
        background->SetSpriteName(settings->Background);
        background->GetGameObject().SetActive(true);
      }
    }
    SetBorderSprite(left, settings->LeftBorder);
    SetBorderSprite(right, settings->RightBorder);
    Show(left, settings->BordersVisible);
    Show(right, settings->BordersVisible);
    m_Framed = !settings->Background.empty() || settings->BordersVisible;
  }
  // Runs last because it reads both m_Framed and whether the left border is active, and so must
  // see the new setting.
  FrameGame();
}

void UI::LateUpdate() {
  // The screen may have been resized or its safe area changed: a handful of
  // rectangles, laid out again every step.
  FrameGame();
}

void UI::FrameGame() {
  const Canvas* canvas = m_MainCanvas.Get();
  if (canvas == nullptr) {
    return;
  }
  const UiRect screen = canvas->GetCanvasRect();
  // A framed game keeps the reference shape in the middle of a wider screen.
  const bool wider = screen.height > 0.0f && screen.width / screen.height > m_AspectRatioLimit;
  const float gameWidth = m_Framed && wider ? screen.height * m_AspectRatioLimit : screen.width;
  // The safe area: the device's, and never beyond the game's frame, so that
  // no panel lies over the borders.
  const UiSystem* system = GetEngine().FindSystem<UiSystem>();
  const UiMargins device = system != nullptr ? system->GetSafeAreaMargins() : UiMargins{};
  Vec2 offsetMin;
  Vec2 offsetMax;
  SafeArea::OffsetsFor(device, canvas->GetScaleFactor(), offsetMin, offsetMax);
  float frame = (screen.width - gameWidth) * 0.5f;
  if (const GameObject* left = m_LeftBorder.Get(); left != nullptr && left->IsActiveSelf() && frame > 0.0f) {
    if (const auto* rect = left->GetComponent<RectTransform>()) {
      frame += rect->GetSizeDelta().x * 0.5f;  // the inner half of a border lies over the game
    }
  }
  offsetMin.x = std::max(offsetMin.x, frame);
  offsetMax.x = std::min(offsetMax.x, -frame);
  if (RectTransform* area = m_SafeArea.Get()) {
    area->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    area->SetOffsets(offsetMin, offsetMax);
  }
  // What covers the screen (the fade, the wipe, the hours-later card) covers
  // all of the game's picture, up to the screen's edges: a notch's margins
  // would otherwise show the world beside a black screen. Only its buttons
  // and texts keep to the safe area (the card's caption has a SafeArea).
  if (RectTransform* overlay = m_SafeAreaOverlay.Get()) {
    const float side = (screen.width - gameWidth) * 0.5f;
    overlay->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    overlay->SetOffsets({side, 0.0f}, {-side, 0.0f});
  }
  if (RawImage* image = m_GameImage.Get()) {
    if (auto* rect = image->GetGameObject().GetComponent<RectTransform>()) {
      rect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
      rect->SetPivot({0.5f, 0.5f});
      rect->SetAnchoredPosition({0.0f, 0.0f});
      rect->SetSizeDelta({gameWidth, 0.0f});
    }
    // The centre of the world picture, unscaled: the world keeps its size.
    const float shown = screen.width > 0.0f ? gameWidth / screen.width : 1.0f;
    image->SetUvRect({(1.0f - shown) * 0.5f, 0.0f, shown, 1.0f});
  }
  // Each border is centred on an edge of the game, covering the seam.
  const float edge = gameWidth * 0.5f;
  PlaceBorder(m_LeftBorder.Get(), -edge);
  PlaceBorder(m_RightBorder.Get(), edge);
}

void UI::FadeOut(Callback callback) {
  TargetFadeOut(m_FadeOutImage.Get(), std::move(callback));
}

void UI::FadeIn(Callback callback) {
  TargetFadeIn(m_FadeOutImage.Get(), std::move(callback));
}

void UI::FullScreenFadeOut(Callback callback) {
  TargetFadeOut(m_FullScreenFadeOutImage.Get(), std::move(callback));
}

void UI::FullScreenFadeIn(Callback callback) {
  TargetFadeIn(m_FullScreenFadeOutImage.Get(), std::move(callback));
}

TweenHandle* UI::FadeOn(const Image* target) {
  if (target != nullptr && target == m_FadeOutImage.Get()) {
    return &m_Fade;
  }
  if (target != nullptr && target == m_FullScreenFadeOutImage.Get()) {
    return &m_FullScreenFade;
  }
  return nullptr;
}

void UI::TargetFadeOut(Image* target, Callback callback) {
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  TweenHandle* running = FadeOn(target);
  // A fade that takes over from one still running on the image (a quick
  // retry during the results' fade-in) goes on from where that one stands,
  // in the time left; the one it replaces never calls back.
  const bool takesOver = tweens != nullptr && running != nullptr && running->IsActive();
  float duration = m_FadeOutDuration;
  if (takesOver) {
    running->Kill();
    duration *= 1.0f - std::clamp(target->GetColor().a, 0.0f, 1.0f);
  }
  if (target != nullptr) {
    target->GetGameObject().SetActive(true);
    if (!takesOver) {
      target->SetColor(tweens != nullptr ? CLEAR_BLACK : OPAQUE_BLACK);
    }
  }
  if (target == nullptr || tweens == nullptr) {
    if (callback) {
      callback();  // nothing to animate
    }
    return;
  }
  TweenHandle fade = UiTween::Color(*tweens, *target, OPAQUE_BLACK, duration);
  if (running != nullptr) {
    *running = fade;
  }
  // The slot is emptied before the callback, which may start the next fade.
  fade.OnComplete([running, callback = std::move(callback)]() {
    if (running != nullptr) {
      *running = TweenHandle();
    }
    if (callback) {
      callback();
    }
  });
}

void UI::TargetFadeIn(Image* target, Callback callback) {
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  if (target == nullptr || tweens == nullptr) {
    if (target != nullptr) {
      target->SetColor(CLEAR_BLACK);
      target->GetGameObject().SetActive(false);
    }
    if (callback) {
      callback();
    }
    return;
  }
  TweenHandle* running = FadeOn(target);
  float duration = m_FadeOutDuration;
  if (running != nullptr && running->IsActive()) {
    running->Kill();
    duration *= std::clamp(target->GetColor().a, 0.0f, 1.0f);
  } else {
    target->SetColor(OPAQUE_BLACK);
  }
  TweenHandle fade = UiTween::Color(*tweens, *target, CLEAR_BLACK, duration);
  if (running != nullptr) {
    *running = fade;
  }
  fade.OnComplete([running, image = Handle<Image>(target), callback = std::move(callback)]() {
    if (running != nullptr) {
      *running = TweenHandle();
    }
    if (Image* faded = image.Get()) {
      faded->GetGameObject().SetActive(false);
    }
    if (callback) {
      callback();
    }
  });
}

UI* UI::s_GameUI = nullptr;

bool UI::ReducedMotionNow() {
  return s_GameUI != nullptr && s_GameUI->IsReducedMotion();
}

void UI::OnDestroy() {
  if (s_GameUI == this) {
    s_GameUI = nullptr;
  }
}

void UI::WipeOut(Callback callback) {
  Wipe(true, std::move(callback));
}

void UI::WipeIn(Callback callback) {
  Wipe(false, std::move(callback));
}

void UI::Wipe(bool covering, Callback callback) {
  RectTransform* wipe = m_SafeAreaFadeOutImage.Get();
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  if (wipe == nullptr || tweens == nullptr) {
    if (callback) {
      callback();
    }
    return;
  }
  // Covering grows from the left edge; uncovering shrinks towards the right
  // edge, so both sweep from left to right. With size delta (0, 0) the wipe
  // is exactly as wide as its parent.
  wipe->GetGameObject().SetActive(true);
  wipe->SetPivot(covering ? Vec2{0.0f, 0.5f} : Vec2{1.0f, 0.5f});
  wipe->SetSizeDelta({0.0f, 0.0f});
  // Reduced motion: covered whole from the start to the end, so nothing moves.
  const Vec2 narrow = m_ReducedMotion ? Vec2{0.0f, 0.0f} : Vec2{-wipe->GetCurrentWidth(), 0.0f};
  wipe->SetSizeDelta(covering ? narrow : Vec2{0.0f, 0.0f});
  UiTween::SizeDelta(*tweens, *wipe, covering ? Vec2{0.0f, 0.0f} : narrow, m_SafeAreaFadeOutDuration)
      .SetEase(Ease::Linear)
      .OnComplete([rect = Handle<RectTransform>(wipe), callback = std::move(callback)]() {
        if (RectTransform* done = rect.Get()) {
          done->GetGameObject().SetActive(false);
          done->SetPivot({0.0f, 0.5f});
          done->SetSizeDelta({0.0f, 0.0f});
        }
        if (callback) {
          callback();
        }
      });
}

void UI::PrepareHoursLater() {
  GameObject* card = m_HoursLaterPanel.Get();
  if (UiSystem* ui = card != nullptr ? GetEngine().FindSystem<UiSystem>() : nullptr) {
    ui->PrepareImages(*card);
  }
}

void UI::PreparePanel(EUIPanel panel) {
  const TemplateLibrary* library = GetTemplateLibrary();
  const Template* tmpl = library != nullptr ? library->Find(GetTemplateName(static_cast<int>(panel))) : nullptr;
  UiSystem* ui = GetEngine().FindSystem<UiSystem>();
  const Canvas* canvas = m_MainCanvas.Get();
  if (tmpl != nullptr && ui != nullptr && canvas != nullptr) {
    ui->PrepareTemplateImages(*tmpl, *library, canvas->GetScaleFactor());
  }
}

void UI::SetHoursLaterVisible(bool val) {
  Show(m_HoursLaterPanel.Get(), val);
}

// FrameGame rewrites the image's rectangle and UV rectangle but not its colour, so a tint set
// through this pointer lasts.
RawImage* UI::GameImage() const {
  return m_GameImage.Get();
}

// May be null; TargetFadeOut and TargetFadeIn accept that and still run their callback.
Image* UI::GetFadeOutImage() const {
  return m_FadeOutImage.Get();
}

Image* UI::GetFullScreenFadeOutImage() const {
  return m_FullScreenFadeOutImage.Get();
}

// Anchors and offsets set on this from outside last only until the next FrameGame.
RectTransform* UI::GetSafeArea() const {
  return m_SafeArea.Get();
}

// While this is null, FrameGame returns early, so image, borders and safe area keep the layout
// they have.
Canvas* UI::GetMainCanvas() const {
  return m_MainCanvas.Get();
}

}  // namespace kolva
