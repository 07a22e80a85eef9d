/*
 * Answers drawing calls with counters and sizes instead of pixels. The create methods hand out
 * textures that carry only dimensions, while draws and fills that would show nothing return before
 * they are counted. Two tallies run side by side: m_Counts, which ResetCounts clears, and m_Stats.
 * SetRenderTarget's pointer is reused by DrawTexture when recording, and the SVG and font engines
 * live in Parts for as long as the renderer.
 */
#include "platform/backend/headless/NullRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/io/Log.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/render/SvgDocument.hpp"
#include "platform/render/SvgRasterizer.hpp"

namespace kolva {

namespace {

class NullTexture final : public Texture {
 public:
  NullTexture(int width, int height, bool target) : Texture(width, height, target) {}
};

class NullSvgRasterizer final : public SvgRasterizer {
 public:
  bool Rasterise(std::string_view svg, int width, int height, std::vector<std::uint32_t>& argb, int& outWidth,
                 int& outHeight) const override {
    int w = 0;
    int h = 0;
    std::string error;
    // Read must succeed on the SVG, but the w and h it gives are then dropped and the requested
    // size is used. On failure the outputs stay untouched.
    if (!SvgDocument::Read(svg, w, h, error) || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
      return false;
    }
    outWidth = width;
    outHeight = height;
    argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    return true;
  }
};

/// Every character half the pixel size wide; lines 1.2 sizes apart.
class NullFont final : public Font {
 public:
  explicit NullFont(int pixelSize) : m_Size(pixelSize) {}
  int MeasureWidth(std::string_view utf8) const override {
    // Skips UTF-8 continuation bytes (10xxxxxx), so the two bytes of "é", C3 A9, count as one
    // character.
    const auto characters = std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // At size 20, three characters measure 3 * 10 = 30; the floor of 1 keeps size 1 from measuring
    // 1 / 2 = 0.
    return static_cast<int>(characters) * std::max(1, m_Size / 2);
  }
  int GetLineSkip() const override { return static_cast<int>(std::lround(m_Size * 1.2)); }
  int GetHeight() const override { return m_Size; }
  bool HasGlyph(std::uint32_t /*codePoint*/) const override { return true; }
  bool Render(std::string_view utf8, std::vector<std::uint32_t>& argb, int& width, int& height) const override {
    width = MeasureWidth(utf8);
    height = m_Size;
    // Empty text measures 0 and fails with width and height already written but argb left as it
    // was.
    if (width <= 0) {
      return false;
    }
    argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    return true;
  }

 private:
  int m_Size;
};

class NullFontLibrary final : public FontLibrary {
 public:
  Font* Open(const std::string& /*path*/, int pixelSize, bool /*syntheticBold*/, std::string& /*error*/) override {
    // Clamped before the search, so sizes 0 and 1 share one font; GetHeight returns the size
    // itself and so works as the key.
    pixelSize = std::max(pixelSize, 1);
    for (const auto& font : m_Fonts) {
      if (font->GetHeight() == pixelSize) {
        return font.get();
      }
    }
    // The vector holds pointers, so fonts handed out earlier keep their address when it grows.
    m_Fonts.push_back(std::make_unique<NullFont>(pixelSize));
    return m_Fonts.back().get();
  }

 private:
  std::vector<std::unique_ptr<NullFont>> m_Fonts;
};

}  // namespace

struct NullRenderer::Parts {
  NullSvgRasterizer svg;
  NullFontLibrary fonts;
};

NullRenderer::NullRenderer(int width, int height)
    : m_Parts(std::make_unique<Parts>()), m_Width(std::max(width, 1)), m_Height(std::max(height, 1)) {}

NullRenderer::~NullRenderer() = default;

void NullRenderer::SetOutputSize(int width, int height) {
  m_Width = std::max(width, 1);
  m_Height = std::max(height, 1);
}

void NullRenderer::SetRecording(bool recording) {
  m_Recording = recording;
  // Turning recording on again keeps the draws already held; only turning it off drops them.
  if (!recording) {
    m_Draws.clear();
  }
}

std::unique_ptr<Texture> NullRenderer::CreateTexture(const std::uint32_t* argb, int width, int height,
                                                     int /*pitchBytes*/) {
  if (argb == nullptr || width <= 0 || height <= 0) {
    Log::Error("CreateTexture: no pixels or an empty size ({0}x{1})", width, height);
    return nullptr;
  }
  ++m_Counts.textures;
  ++m_Stats.texturesCreated;
  return std::make_unique<NullTexture>(width, height, false);
}

std::unique_ptr<Texture> NullRenderer::CreateRenderTarget(int width, int height) {
  ++m_Counts.renderTargets;
  ++m_Stats.texturesCreated;
  // Raises an empty side to 1 rather than failing: 0x50 becomes 1x50.
  return std::make_unique<NullTexture>(std::max(width, 1), std::max(height, 1), true);
}

std::unique_ptr<Texture> NullRenderer::CreateStreamingTexture(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("CreateStreamingTexture: an empty size ({0}x{1})", width, height);
    return nullptr;
  }
  ++m_Counts.textures;
  ++m_Stats.texturesCreated;
  return std::make_unique<NullTexture>(width, height, false);
}

bool NullRenderer::UpdateTexture(Texture& /*texture*/, const std::uint32_t* argb, int /*pitchBytes*/) {
  ++m_Counts.textureUpdates;
  return argb != nullptr;
}

void NullRenderer::SetRenderTarget(Texture* target) {
  // Counted before the check, so refused textures and a return to the output count as well.
  ++m_Counts.targetChanges;
  if (target != nullptr && !target->IsRenderTarget()) {
    Log::Error("SetRenderTarget: the texture is not a render target; drawing goes to the output");
    target = nullptr;
  }
  m_Target = target;
}

void NullRenderer::Clear(Color /*color*/) {
  ++m_Counts.clears;
}

void NullRenderer::FillRect(const RectF& rect, Color color) {
  if (rect.IsEmpty() || color.a <= 0.0f) {
    return;
  }
  ++m_Counts.fills;
  ++m_Stats.drawCalls;
}

void NullRenderer::DrawTexture(const Texture& texture, const TextureDraw& draw) {
  if (draw.destination.IsEmpty() || draw.color.a <= 0.0f) {
    return;
  }
  ++m_Counts.textureDraws;
  ++m_Stats.drawCalls;
  // Stores addresses, not copies of the textures, so a recorded draw can be followed only while
  // both textures exist.
  if (m_Recording) {
    m_Draws.push_back({&texture, m_Target, draw});
  }
}

// Clipping is ignored, so draws outside the clip rectangle are still counted.
void NullRenderer::SetClipRect(const RectF& /*rect*/) {}

bool NullRenderer::ReadPixels(PixelImage& out) {
  ++m_Counts.reads;
  out.width = GetTargetWidth();
  out.height = GetTargetHeight();
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), Rgba8{});
  return true;
}

const SvgRasterizer* NullRenderer::GetSvgRasterizer() const {
  return &m_Parts->svg;
}

FontLibrary* NullRenderer::GetFontLibrary() {
  return &m_Parts->fonts;
}

}  // namespace kolva
