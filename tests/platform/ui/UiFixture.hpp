#pragma once

#include <memory>
#include <string>

#include "platform/backend/headless/NullRenderer.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {

/// A headless engine with a UiSystem on a 1280 × 720 screen, and helpers to
/// build small UI trees.
class UiFixture : public EngineFixture {
 protected:
  UiFixture() { UiSystem::Install(GetEngine(), "").SetScreenSize({1280.0f, 720.0f}); }

  /// The engine's UiSystem (after ResetEngine: the one installed since).
  UiSystem& Ui() { return GetEngine().GetSystem<UiSystem>(); }

  /// A canvas object; with ConstantPixelSize one unit is one pixel.
  GameObject& MakeCanvas(CanvasScaleMode mode = CanvasScaleMode::ConstantPixelSize) {
    GameObject& root = GetScene().CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().SetScaleMode(mode);
    return root;
  }

  /// A child rectangle with point anchors at `anchor`, the pivot at its
  /// bottom-left corner, placed at `position` with size `size`.
  GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = GetScene().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.0f, 0.0f});
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
  }

  /// An offscreen software renderer of the screen's size (made once).
  Renderer& Offscreen() {
    if (!m_Offscreen) {
      m_Offscreen =
          OffscreenRenderer::Create(static_cast<int>(Ui().GetScreenSize().x), static_cast<int>(Ui().GetScreenSize().y));
    }
    return m_Offscreen->GetRenderer();
  }

  /// Draws the UI through a renderer without pixels (tests that count, not look).
  NullRenderer& DrawUiWithoutPixels() {
    if (!m_Null) {
      m_Null = std::make_unique<NullRenderer>(static_cast<int>(Ui().GetScreenSize().x),
                                              static_cast<int>(Ui().GetScreenSize().y));
    }
    Ui().DrawOverlay(*m_Null);
    return *m_Null;
  }

  /// Clears the offscreen output to `background`, draws the UI and reads it back.
  PixelImage DrawUi(Color background = Color::Black()) {
    Renderer& r = Offscreen();
    r.Clear(background);
    Ui().DrawOverlay(r);
    PixelImage image;
    r.ReadPixels(image);
    return image;
  }

 private:
  // Declared before the engine goes (TearDown), destroyed after it: every
  // texture the UI made is freed with the scene first.
  std::unique_ptr<OffscreenRenderer> m_Offscreen;
  std::unique_ptr<NullRenderer> m_Null;
};

}  // namespace kolva::testing
