/*
 * Draws 2D textures and rectangles through an SDL renderer, and on a software renderer writes many
 * pictures straight into the output surface's pixels. Drawing goes to the current render target,
 * or to the output when none is set. A clear is only remembered at first: it runs before the next
 * operation that needs it, or is dropped when a texture draw paints over the whole target.
 * DrawTexture sorts a draw into pixel for pixel, stretched column or general, and uses the
 * texture's coverage to copy opaque pieces without blending. Direct pixel writes first flush SDL's
 * queue, so that they land in drawing order.
 */
#include "platform/backend/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/backend/sdl/SurfaceBlit.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

namespace {

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in the byte, and rounds to
// nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
Uint8 ToByte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The tolerance absorbs the small errors of float layout sums: 12.0004 counts as whole, 12.01 does
// not.
bool IsWhole(float value) {
  return std::fabs(value - std::round(value)) < 1e-3f;
}

}  // namespace

// Takes ownership of `texture`. `readable` says that its texels can be locked and read back, which
// DrawOnOutput requires.
SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, bool renderTarget, bool readable)
    : Texture(width, height, renderTarget), m_Texture(texture), m_Readable(readable) {}

// SDL frees a renderer's textures along with the renderer, so this object must go before the
// renderer does.
SdlTexture::~SdlTexture() {
  SDL_DestroyTexture(m_Texture);
}

// Keeps the remembered mode in step with SDL's. UseScaleMode compares against it, so a change made
// past this method would leave a draw with the wrong filter.
void SdlTexture::SetScaleMode(SDL_ScaleMode mode) const {
  SDL_SetTextureScaleMode(m_Texture, mode);
  m_ScaleMode = mode;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* outputSurface)
    : m_Renderer(renderer), m_OutputSurface(outputSurface), m_Software(false) {
  SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // Stays false when SDL cannot describe the renderer, which then takes the ordinary SDL paths:
  // static textures and no direct access to a window's pixels.
  m_Software = SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The pixels behind the output, or nullptr when they cannot be reached or are not four bytes each;
// the callers' pointer arithmetic relies on that size. A surface given at construction wins over
// the window's, which is asked for anew on each call and so must not be kept.
SDL_Surface* SdlRenderer::GetOutputSurface() const {
  SDL_Surface* surface = m_OutputSurface;
  if (surface == nullptr && m_Software) {
    // A resize makes the window a new surface; the renderer draws on that one.
    SDL_Window* window = SDL_RenderGetWindow(m_Renderer);
    surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  }
  return surface != nullptr && surface->format->BytesPerPixel == 4 ? surface : nullptr;
}

bool SdlRenderer::CanMultiplyOutput() const {
  return m_Software && m_Target == nullptr && GetOutputSurface() != nullptr;
}

// Multiplies the output's red, green and blue by `color` in place, within the clip rect; the
// colour's own alpha is not used. Does nothing while a render target is set or the output's pixels
// cannot be reached.
void SdlRenderer::MultiplyOutput(Color color) {
  SDL_Surface* surface = m_Target == nullptr ? GetOutputSurface() : nullptr;
  if (surface == nullptr) {
    return;
  }
  // A remembered clear has to reach the pixels before they are multiplied, or it would later wipe
  // out the result.
  FlushClear();
  SDL_RenderFlush(m_Renderer);  // the draws queued so far land on the pixels first
  SDL_Rect area{0, 0, surface->w, surface->h};
  if (SDL_RenderIsClipEnabled(m_Renderer) == SDL_TRUE) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(m_Renderer, &clip);
    if (SDL_IntersectRect(&area, &clip, &area) != SDL_TRUE) {
      return;
    }
  }
  // A factor per byte of a pixel, alpha or padding by 255 (unchanged), in a
  // pattern four pixels long so the loop below runs in vector registers.
  const SDL_PixelFormat& format = *surface->format;
  std::uint16_t factors[16];
  for (int i = 0; i < 4; ++i) {
    // The bit shift of the channel stored in byte i of a pixel. With blue at shift 0, green at 8
    // and red at 16 on a little-endian machine, bytes 0, 1 and 2 take the blue, green and red
    // factors and byte 3 takes 255.
    const int shift = 8 * (SDL_BYTEORDER == SDL_LIL_ENDIAN ? i : 3 - i);
    const Uint8 factor = format.Rshift == shift   ? ToByte(color.r)
                         : format.Gshift == shift ? ToByte(color.g)
                         : format.Bshift == shift ? ToByte(color.b)
                                                  : Uint8{255};
    for (int p = 0; p < 4; ++p) {
      factors[p * 4 + i] = factor;
    }
  }
  // Remembers whether a lock was really taken, so that the unlock below matches it.
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  const int bytes = area.w * 4;
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch + area.x * 4;
    int x = 0;
    // v * f / 255, rounded: t = v * f + 128, (t + t / 256) / 256.
    for (; x + 16 <= bytes; x += 16) {
      for (int j = 0; j < 16; ++j) {
        // The largest sum, 255 * 255 + 128 = 65153, still fits 16 bits. For v = 200 and f = 128, t
        // is 25728, t >> 8 is 100, and (25728 + 100) >> 8 gives 100, the rounded value of 100.39.
        const auto t = static_cast<std::uint16_t>(row[x + j] * factors[j] + 128);
        row[x + j] = static_cast<Uint8>((t + (t >> 8)) >> 8);
      }
    }
    // The last one to three pixels of a row whose width is no multiple of four. x goes on from a
    // multiple of 16, so x % 16 still picks the factor of the right channel.
    for (; x < bytes; ++x) {
      const auto t = static_cast<std::uint16_t>(row[x] * factors[x % 16] + 128);
      row[x] = static_cast<Uint8>((t + (t >> 8)) >> 8);
    }
  }
  if (locked) {
    SDL_UnlockSurface(surface);
  }
  ++m_Stats.drawCalls;
}

int SdlRenderer::GetOutputWidth() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(m_Renderer, &w, &h);
  return w;
}

int SdlRenderer::GetOutputHeight() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(m_Renderer, &w, &h);
  return h;
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(const std::uint32_t* argb, int width, int height, int pitchBytes) {
  // Checked here as well as in CreateMeasuredTexture, because measuring the coverage comes first
  // and needs the pixels.
  if (argb == nullptr || width <= 0 || height <= 0) {
    Log::Error("CreateTexture: no pixels or an empty size ({0}x{1})", width, height);
    return nullptr;
  }
  return CreateMeasuredTexture(argb, width, height, pitchBytes,
                               TextureCoverage::Measure(argb, width, height, pitchBytes));
}

// Whether the output stores red, green and blue in the same bits as our ARGB8888 textures, with
// the top byte unused. Only then can texels go to the output without converting their channels.
bool SdlRenderer::OutputIsXrgb() const {
  const SDL_Surface* output = GetOutputSurface();
  return m_Software && output != nullptr && output->format->Amask == 0 && output->format->Rmask == 0x00FF0000u &&
         output->format->Gmask == 0x0000FF00u && output->format->Bmask == 0x000000FFu;
}

// `coverage` must describe these very pixels: DrawTexture copies the pieces it calls opaque
// without looking at their alpha.
std::unique_ptr<Texture> SdlRenderer::CreateMeasuredTexture(const std::uint32_t* argb, int width, int height,
                                                            int pitchBytes, TextureCoverage coverage) {
  if (argb == nullptr || width <= 0 || height <= 0) {
    Log::Error("CreateTexture: no pixels or an empty size ({0}x{1})", width, height);
    return nullptr;
  }
  // On failure the cause is already logged, and the nullptr is passed on.
  std::unique_ptr<Texture> result = CreateTextureForRows(width, height, std::move(coverage));
  if (result != nullptr) {
    SDL_UpdateTexture(static_cast<SdlTexture&>(*result).GetNative(), nullptr, argb, pitchBytes);
  }
  return result;
}

// Makes the texture without filling it: its pixels are undefined until WriteTextureRows or an
// upload has written every row. The coverage is taken now, so it must already match the pixels to
// come.
std::unique_ptr<Texture> SdlRenderer::CreateTextureForRows(int width, int height, TextureCoverage coverage) {
  if (width <= 0 || height <= 0) {
    Log::Error("CreateTextureForRows: an empty size ({0}x{1})", width, height);
    return nullptr;
  }
  // On the software renderer a streaming texture is a surface like any
  // other, whose pixels can be read back (locked) for our own copies.
  SDL_Texture* texture =
      SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                        m_Software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) {
    Log::Error("Cannot create a {0}x{1} texture: {2}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++m_Stats.texturesCreated;
  auto result = std::make_unique<SdlTexture>(texture, width, height, false, m_Software);
  result->AdoptCoverage(std::move(coverage));
  return result;
}

// Uploads one band of rows. `argb` points at row 0 of the whole picture, not at the band: with
// firstRow 64, rows 32 and a pitch of 1024 bytes, reading starts at byte 65536 and rows 64 to 95
// are written. A band that runs past the last row is refused whole.
bool SdlRenderer::WriteTextureRows(Texture& texture, const std::uint32_t* argb, int pitchBytes, int firstRow,
                                   int rows) {
  if (argb == nullptr || firstRow < 0 || rows <= 0 || firstRow + rows > texture.GetHeight()) {
    return false;
  }
  const SDL_Rect band{0, firstRow, texture.GetWidth(), rows};
  const auto* first = reinterpret_cast<const std::uint8_t*>(argb) + static_cast<std::ptrdiff_t>(firstRow) * pitchBytes;
  if (SDL_UpdateTexture(static_cast<SdlTexture&>(texture).GetNative(), &band, first, pitchBytes) != 0) {
    Log::Error("Cannot write rows {0} to {1} of a {2}x{3} texture: {4}", firstRow, firstRow + rows - 1,
               texture.GetWidth(), texture.GetHeight(), SDL_GetError());
    return false;
  }
  return true;
}

std::unique_ptr<Texture> SdlRenderer::CreateRenderTarget(int width, int height) {
  // Unlike the other create methods, an empty or negative size is raised to one pixel rather than
  // refused.
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_Texture* texture =
      SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture == nullptr) {
    Log::Error("Cannot create a {0}x{1} render target: {2}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++m_Stats.texturesCreated;
  auto result = std::make_unique<SdlTexture>(texture, width, height, true, false);
  // Clear only remembers its colour; switching back to the previous target is what runs it, while
  // the new texture is still the target. The first switch likewise runs a clear still waiting for
  // the previous target.
  Texture* previous = m_Target;
  SetRenderTarget(result.get());
  Clear(Color::Clear());
  SetRenderTarget(previous);
  return result;
}

std::unique_ptr<Texture> SdlRenderer::CreateStreamingTexture(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("CreateStreamingTexture: an empty size ({0}x{1})", width, height);
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) {
    Log::Error("Cannot create a {0}x{1} streaming texture: {2}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++m_Stats.texturesCreated;
  // Not marked readable and given no coverage, since its content changes with each update. It is
  // therefore drawn through SDL with a single copy.
  auto result = std::make_unique<SdlTexture>(texture, width, height, false, false);
  // Opaque black until the first update, whatever the driver leaves in it.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < height; ++y) {
      // Rows are found by SDL's pitch, which may be wider than width * 4.
      Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
      std::fill(row, row + width, 0xFF000000u);
    }
    SDL_UnlockTexture(texture);
  }
  return result;
}

// Replaces the whole content of a texture that SDL can lock, such as one from
// CreateStreamingTexture; for others the lock fails, which is logged, and the result is false.
bool SdlRenderer::UpdateTexture(Texture& texture, const std::uint32_t* argb, int pitchBytes) {
  SDL_Texture* native = static_cast<SdlTexture&>(texture).GetNative();
  void* pixels = nullptr;
  int pitch = 0;
  if (argb == nullptr || SDL_LockTexture(native, nullptr, &pixels, &pitch) != 0) {
    Log::Error("Cannot update a {0}x{1} texture: {2}", texture.GetWidth(), texture.GetHeight(),
               argb == nullptr ? "no pixels" : SDL_GetError());
    return false;
  }
  // Only the visible part of a row is copied, because the source's pitch and the texture's may
  // differ.
  const std::size_t rowBytes = static_cast<std::size_t>(texture.GetWidth()) * 4;
  for (int y = 0; y < texture.GetHeight(); ++y) {
    std::memcpy(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                reinterpret_cast<const Uint8*>(argb) + static_cast<std::ptrdiff_t>(y) * pitchBytes, rowBytes);
  }
  SDL_UnlockTexture(native);
  return true;
}

// nullptr selects the output. A texture that is no render target also selects the output, rather
// than leaving the previous target in place.
void SdlRenderer::SetRenderTarget(Texture* target) {
  if (target != nullptr && !target->IsRenderTarget()) {
    Log::Error("SetRenderTarget: the texture is not a render target; drawing goes to the output");
    target = nullptr;
  }
  // A waiting clear belongs to the target being left, so it must run before the switch.
  FlushClear();
  m_Target = target;
  SDL_SetRenderTarget(m_Renderer, target != nullptr ? static_cast<SdlTexture*>(target)->GetNative() : nullptr);
}

// Nothing is drawn yet. A second clear before any draw simply replaces the first one's colour.
void SdlRenderer::Clear(Color color) {
  m_ClearColor = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  m_ClearPending = true;
}

// Must run before anything that draws, reads pixels, or changes the target or the clip. It leaves
// its own draw colour set in SDL, which is why FillRect sets the colour after calling it.
void SdlRenderer::FlushClear() {
  if (!m_ClearPending) {
    return;
  }
  m_ClearPending = false;
  SDL_SetRenderDrawColor(m_Renderer, m_ClearColor.r, m_ClearColor.g, m_ClearColor.b, m_ClearColor.a);
  SDL_RenderClear(m_Renderer);
}

// Whether this draw leaves none of the cleared colour visible, so that the clear can be skipped. A
// wrong true would show stale pixels, while a wrong false only costs time, so doubtful cases
// answer false: rotation, any clip rect, fading, filtered scaling with blending, or unknown
// coverage.
bool SdlRenderer::CoversTarget(const SdlTexture& texture, const RectF& source, const RectF& to, const TextureDraw& draw,
                               bool pixelForPixel, bool column, Uint8 alpha) const {
  const auto width = static_cast<float>(GetTargetWidth());
  const auto height = static_cast<float>(GetTargetHeight());
  if (draw.rotation != 0.0f || SDL_RenderIsClipEnabled(m_Renderer) == SDL_TRUE || to.x > 0.0f || to.y > 0.0f ||
      to.x + to.w < width || to.y + to.h < height) {
    return false;
  }
  if (!draw.blend) {
    return true;  // copied whole, whatever its alpha
  }
  const TextureCoverage* coverage = texture.GetCoverage();
  if (!(pixelForPixel || column) || alpha != 255 || coverage == nullptr) {
    return false;
  }
  // The opaque pieces, cut to the target, must add up to all of it (a
  // column's pieces are as wide as the draw).
  const RectF bounds{0.0f, 0.0f, width, height};
  // A column is measured as a strip one pixel wide; its real width, to.w, comes back in when the
  // areas are added up.
  const RectF whole{std::round(to.x), std::round(to.y), column ? 1.0f : std::round(to.w), std::round(to.h)};
  const RectF inside = column ? RectF{whole.x, 0.0f, 1.0f, height} : bounds;
  float opaqueArea = 0.0f;
  coverage->ForEachPiece(source, whole, draw.flip, inside, [&](const RectF&, const RectF& at, bool opaque) {
    if (opaque) {
      const float w = std::fmin(at.x + (column ? to.w : at.w), width) - std::fmax(at.x, 0.0f);
      const float h = std::fmin(at.y + at.h, height) - std::fmax(at.y, 0.0f);
      opaqueArea += std::fmax(w, 0.0f) * std::fmax(h, 0.0f);
    }
  });
  // The half pixel allows for float error in the sum yet still catches one missing pixel: for
  // 320x180 the limit is 57599.5, and 57599 opaque pixels fail it.
  return opaqueArea >= width * height - 0.5f;
}

// Opacity is judged on the rounded byte: an alpha of 0.999 becomes 255 and is drawn without
// blending. An empty rect or an alpha of zero or less leaves even a waiting clear untouched.
void SdlRenderer::FillRect(const RectF& rect, Color color) {
  if (rect.IsEmpty() || color.a <= 0.0f) {
    return;
  }
  FlushClear();
  SDL_SetRenderDrawColor(m_Renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  // An opaque colour replaces what is below whether blended or not.
  SDL_SetRenderDrawBlendMode(m_Renderer, ToByte(color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(m_Renderer, &r);
  ++m_Stats.drawCalls;
}

// Each flush breaks up SDL's batch of draws, so it happens only when the filter really changes.
void SdlRenderer::UseScaleMode(const SdlTexture& texture, SDL_ScaleMode mode) {
  if (texture.GetScaleMode() != mode) {
    // SDL applies a texture's filter when its queued draws run.
    SDL_RenderFlush(m_Renderer);
    texture.SetScaleMode(mode);
  }
}

// Queues one copy. The blend mode, tint and alpha must already be set on `native`. The source is
// rounded to whole texels, as SDL takes it in integers, while the destination keeps its fractions.
void SdlRenderer::Copy(SDL_Texture* native, const RectF& source, const RectF& destination, const TextureDraw& draw) {
  const SDL_Rect from{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                      static_cast<int>(std::lround(source.w)), static_cast<int>(std::lround(source.h))};
  const SDL_FRect to{destination.x, destination.y, destination.w, destination.h};
  const int flip = (static_cast<int>(draw.flip) & static_cast<int>(Flip::Horizontal) ? SDL_FLIP_HORIZONTAL : 0) |
                   (static_cast<int>(draw.flip) & static_cast<int>(Flip::Vertical) ? SDL_FLIP_VERTICAL : 0);
  if (draw.rotation == 0.0f && flip == 0) {
    SDL_RenderCopyF(m_Renderer, native, &from, &to);
  } else {
    // The pivot is a fraction of the destination: 0.5 and 0.5 on a 40x20 draw turn it about (20,
    // 10).
    const SDL_FPoint center{draw.pivot.x * to.w, draw.pivot.y * to.h};
    SDL_RenderCopyExF(m_Renderer, native, &from, &to, draw.rotation, &center, static_cast<SDL_RendererFlip>(flip));
  }
  ++m_Stats.drawCalls;
}

void SdlRenderer::DrawTexture(const Texture& texture, const TextureDraw& draw) {
  if (draw.destination.IsEmpty() || draw.color.a <= 0.0f) {
    return;
  }
  const auto& sdlTexture = static_cast<const SdlTexture&>(texture);
  SDL_Texture* native = sdlTexture.GetNative();
  // Tint and alpha stay on the SDL texture after a draw, so they are set each time, even for plain
  // white.
  SDL_SetTextureColorMod(native, ToByte(draw.color.r), ToByte(draw.color.g), ToByte(draw.color.b));
  const Uint8 alpha = ToByte(draw.color.a);
  SDL_SetTextureAlphaMod(native, alpha);
  // An empty source stands for the whole texture.
  const RectF source = draw.source.IsEmpty() ? RectF{0.0f, 0.0f, static_cast<float>(texture.GetWidth()),
                                                     static_cast<float>(texture.GetHeight())}
                                             : draw.source;
  const RectF& to = draw.destination;
  // A 16x16 source drawn 16x16 at (10, 20) qualifies. The same picture at x = 10.5, or stretched
  // to 32x32, does not and is filtered.
  const bool pixelForPixel = draw.rotation == 0.0f && IsWhole(to.x) && IsWhole(to.y) && IsWhole(source.x) &&
                             IsWhole(source.y) && std::fabs(to.w - source.w) < 1e-3f &&
                             std::fabs(to.h - source.h) < 1e-3f;
  // A picture kept as one column (each row one colour: a sky's gradient)
  // drawn across whole pixels, its rows pixel for pixel: each texel
  // spread across its row.
  const bool column = !pixelForPixel && texture.GetWidth() == 1 && std::fabs(source.w - 1.0f) < 1e-3f &&
                      draw.rotation == 0.0f && IsWhole(to.x) && IsWhole(to.y) && IsWhole(to.w) && IsWhole(source.y) &&
                      std::fabs(to.h - source.h) < 1e-3f;
  // Texel centres fall on pixel centres: filtering would give the same.
  if (m_ClearPending && !CoversTarget(sdlTexture, source, to, draw, pixelForPixel, column, alpha)) {
    FlushClear();
  }
  m_ClearPending = false;  // done, or painted over by this draw
  UseScaleMode(sdlTexture, pixelForPixel || column ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const TextureCoverage* coverage = texture.GetCoverage();
  if (column && draw.blend && coverage != nullptr && m_DrawsByCoverage) {
    // The strip handed on is one pixel wide and the real width goes separately as the spread: a
    // 1x180 gradient across 320 pixels gives a 1x180 strip and a spread of 320. If the output
    // cannot be written directly, the single copy at the end stretches it instead.
    const RectF line{std::round(to.x), std::round(to.y), 1.0f, std::round(to.h)};
    const RectF bounds{line.x, 0.0f, 1.0f, static_cast<float>(GetTargetHeight())};
    if (DrawOnOutput(sdlTexture, *coverage, source, line, bounds, draw, alpha, static_cast<int>(std::round(to.w)))) {
      return;
    }
  }
  if (pixelForPixel && draw.blend && coverage != nullptr && m_DrawsByCoverage) {
    const RectF bounds{0.0f, 0.0f, static_cast<float>(GetTargetWidth()), static_cast<float>(GetTargetHeight())};
    const RectF whole{std::round(to.x), std::round(to.y), std::round(to.w), std::round(to.h)};
    if (DrawOnOutput(sdlTexture, *coverage, source, whole, bounds, draw, alpha)) {
      return;
    }
    // The opaque pieces first, then the see-through ones. Pieces never
    // overlap, so their order changes no pixel, and SDL sends a run of
    // copies of one texture in one blend mode as a single draw call: two
    // draw calls a picture, not one a piece (a GPU's, and above all a
    // browser's, cost is per call more than per pixel).
    const bool faded = alpha != 255;  // a faded picture blends its opaque pieces too
    if (!faded) {
      // SDL records the blend mode with each queued copy, so switching it between the two passes
      // needs no flush, unlike the scale mode.
      SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
      coverage->ForEachPiece(source, whole, draw.flip, bounds, [&](const RectF& from, const RectF& at, bool opaque) {
        if (opaque) {
          Copy(native, from, at, draw);
        }
      });
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    coverage->ForEachPiece(source, whole, draw.flip, bounds, [&](const RectF& from, const RectF& at, bool opaque) {
      if (faded || !opaque) {
        Copy(native, from, at, draw);
      }
    });
    return;
  }
  // Scaled or rotated draws, unblended ones and textures without coverage go out as one copy.
  SDL_SetTextureBlendMode(native, draw.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  Copy(native, source, to, draw);
}

// Draws the pieces by writing the output's pixels. True means the draw is finished, even if
// nothing of it was visible; false comes before any piece is written, so the caller can still draw
// it through SDL. A `spread` above zero is the width across which each row's single texel is
// repeated.
bool SdlRenderer::DrawOnOutput(const SdlTexture& texture, const TextureCoverage& coverage, const RectF& source,
                               const RectF& to, const RectF& bounds, const TextureDraw& draw, Uint8 alpha, int spread) {
  SDL_Surface* surface = m_Target == nullptr && texture.IsReadable() && OutputIsXrgb() ? GetOutputSurface() : nullptr;
  if (surface == nullptr) {
    return false;
  }
  void* texels = nullptr;
  int texelPitch = 0;
  FlushClear();
  SDL_RenderFlush(m_Renderer);  // what SDL has queued lands first
  if (SDL_LockTexture(texture.GetNative(), nullptr, &texels, &texelPitch) != 0) {
    return false;
  }
  // The output's pixels that may change: the clip rect, within the surface.
  SDL_Rect limit{0, 0, surface->w, surface->h};
  if (SDL_RenderIsClipEnabled(m_Renderer) == SDL_TRUE) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(m_Renderer, &clip);
    if (SDL_IntersectRect(&limit, &clip, &limit) != SDL_TRUE) {
      SDL_UnlockTexture(texture.GetNative());
      return true;  // nothing of it shows
    }
  }
  const bool mirrorX = (static_cast<int>(draw.flip) & static_cast<int>(Flip::Horizontal)) != 0;
  const bool mirrorY = (static_cast<int>(draw.flip) & static_cast<int>(Flip::Vertical)) != 0;
  const Uint8 r = ToByte(draw.color.r);
  const Uint8 g = ToByte(draw.color.g);
  const Uint8 b = ToByte(draw.color.b);
  // With no tint and no fade, opaque pieces can be copied as they are, without reading what lies
  // below.
  const bool plain = r == 255 && g == 255 && b == 255 && alpha == 255;
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  coverage.ForEachPiece(source, to, draw.flip, bounds, [&](const RectF& from, const RectF& at, bool opaque) {
    // The piece cut to the limit; the texels follow the cut, mirrored or not.
    const int left = std::max(static_cast<int>(at.x), limit.x);
    const int top = std::max(static_cast<int>(at.y), limit.y);
    const int right =
        std::min(static_cast<int>(at.x + (spread > 0 ? static_cast<float>(spread) : at.w)), limit.x + limit.w);
    const int bottom = std::min(static_cast<int>(at.y + at.h), limit.y + limit.h);
    // Leaves only this piece, which lies outside the limit; the walk goes on with the next.
    if (right <= left || bottom <= top) {
      return;
    }
    const int cutLeft = left - static_cast<int>(at.x);
    const int cutTop = top - static_cast<int>(at.y);
    // The texel that lands on the leftmost pixel drawn. Take a piece 16 wide at x = -5 with texels
    // from 32: the cut is 5, so drawing starts at texel 37, or mirrored at 32 + 16 - 1 - 5 = 42. A
    // spread row has just one texel, so the cut does not move it.
    const int texelX = spread > 0 ? static_cast<int>(from.x)
                       : mirrorX  ? static_cast<int>(from.x + from.w) - 1 - cutLeft
                                  : static_cast<int>(from.x) + cutLeft;
    const int texelY = mirrorY ? static_cast<int>(from.y + from.h) - 1 - cutTop : static_cast<int>(from.y) + cutTop;
    SurfaceBlit::Area area;
    // Pitches count bytes and a texel is four of them, hence the byte pointers.
    area.source = static_cast<const std::uint8_t*>(texels) + static_cast<std::ptrdiff_t>(texelY) * texelPitch +
                  static_cast<std::ptrdiff_t>(texelX) * 4;
    area.sourcePitch = texelPitch;
    area.target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(top) * surface->pitch +
                  static_cast<std::ptrdiff_t>(left) * 4;
    area.targetPitch = surface->pitch;
    area.width = right - left;
    area.height = bottom - top;
    area.mirrorX = mirrorX;
    area.mirrorY = mirrorY;
    if (spread > 0) {
      SurfaceBlit::Spread(area, r, g, b, alpha);
    } else if (opaque && plain) {
      SurfaceBlit::Copy(area);
    } else {
      SurfaceBlit::Blend(area, r, g, b, alpha);
    }
    // Counted per piece here, so a picture of many pieces adds more than one.
    ++m_Stats.drawCalls;
  });
  if (locked) {
    SDL_UnlockSurface(surface);
  }
  SDL_UnlockTexture(texture.GetNative());
  return true;
}

void SdlRenderer::SetClipRect(const RectF& rect) {
  FlushClear();  // a clear fills the whole target, clip or not
  // An empty rect turns clipping off; it does not hide everything.
  if (rect.IsEmpty()) {
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    return;
  }
  const SDL_Rect r{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                   static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h))};
  SDL_RenderSetClipRect(m_Renderer, &r);
}

// Reads the current target, which is the output only when no render target is set. `out` is
// written only after SDL's read has succeeded, so a failure leaves it as it was.
bool SdlRenderer::ReadPixels(PixelImage& out) {
  FlushClear();
  const int w = GetTargetWidth();
  const int h = GetTargetHeight();
  if (w <= 0 || h <= 0) {
    return false;
  }
  std::vector<Uint32> raw(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, raw.data(), w * 4) != 0) {
    Log::Error("Cannot read the frame's pixels: {0}", SDL_GetError());
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Splits the packed ARGB value into red, green, blue and alpha, in that order: 0x80FF4010
    // becomes 255, 64, 16, 128.
    const Uint32 p = raw[i];
    out.pixels[i] = {static_cast<std::uint8_t>((p >> 16) & 0xFF), static_cast<std::uint8_t>((p >> 8) & 0xFF),
                     static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>((p >> 24) & 0xFF)};
  }
  return true;
}

}  // namespace kolva
