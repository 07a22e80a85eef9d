/*
 * Builds a software SDL renderer over a surface in memory and puts the engine's drawing layer on
 * top. Create makes the three in that order inside an Impl and hands it over only when all of them
 * exist. A failure on the way is logged and returns nullptr, and the Impl frees what was already
 * made.
 */
#include "platform/backend/headless/OffscreenRenderer.hpp"

#include <SDL.h>

#include "platform/backend/sdl/Screenshot.hpp"
#include "platform/backend/sdl/SdlRenderer.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

struct OffscreenRenderer::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> renderer;

  // Undoes Create in reverse. The reset is explicit because members are destroyed only after this
  // body, when the SDL renderer and surface they use would be gone.
  ~Impl() {
    renderer.reset();
    if (sdlRenderer != nullptr) {
      SDL_DestroyRenderer(sdlRenderer);
    }
    if (surface != nullptr) {
      SDL_FreeSurface(surface);
    }
  }
};

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Offscreen renderer: the size {0}x{1} is empty", width, height);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // 32-bit XRGB, as a window's surface is: the same drawing paths, the
  // same pixels.
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (impl->surface == nullptr) {
    Log::Error("Offscreen renderer: no {0}x{1} surface: {2}", width, height, SDL_GetError());
    return nullptr;
  }
  impl->sdlRenderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (impl->sdlRenderer == nullptr) {
    Log::Error("Offscreen renderer: no software renderer: {0}", SDL_GetError());
    return nullptr;
  }
  impl->renderer = std::make_unique<SdlRenderer>(impl->sdlRenderer, impl->surface);
  return std::make_unique<OffscreenRenderer>(std::move(impl));
}

OffscreenRenderer::OffscreenRenderer(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

Renderer& OffscreenRenderer::GetRenderer() {
  return *m_Impl->renderer;
}

bool OffscreenRenderer::Capture(PixelImage& out) {
  return Screenshot::Capture(*m_Impl->renderer, out);
}

}  // namespace kolva
