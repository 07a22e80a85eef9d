#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/render/PixelImage.hpp"
#include "platform/render/RenderSystem.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {

/// A flat-coloured rectangle as SVG, `w` × `h` SVG units (100 per world unit).
inline std::string SolidSvg(int w, int h, const char* color) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
         color + "\"/></svg>";
}

/// A square whose left half is red and right half blue.
inline std::string SplitSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
         "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
         "<rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"#0000ff\"/></svg>";
}

/// Whether `p` is within `tolerance` levels of (r, g, b) on every channel.
inline ::testing::AssertionResult Near(Rgba8 p, int r, int g, int b, int tolerance = 6) {
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                                       << ") is not near (" << r << ", " << g << ", " << b << ")";
}

/// A headless engine with a RenderSystem and an offscreen output of 434×244
/// pixels: 20 pixels per world unit, the origin at pixel (217, 122).
class RenderFixture : public EngineFixture {
 protected:
  static constexpr int WIDTH = 434;
  static constexpr int HEIGHT = 244;

  RenderFixture() {
    m_Offscreen = OffscreenRenderer::Create(WIDTH, HEIGHT);
    m_System = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    m_System->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
  }

  RenderSystem& System() { return *m_System; }
  Renderer& Output() { return m_Offscreen->GetRenderer(); }

  /// Renders a frame and reads it back.
  PixelImage Frame() {
    m_System->RenderFrame(Output());
    PixelImage image;
    EXPECT_TRUE(m_Offscreen->Capture(image));
    return image;
  }

  void TearDown() override {
    m_System->ReleaseRenderResources();
    EngineFixture::TearDown();
  }

  std::unique_ptr<OffscreenRenderer> m_Offscreen;  // outlives the engine
  RenderSystem* m_System = nullptr;
};

}  // namespace kolva::testing
