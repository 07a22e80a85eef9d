#include "platform/backend/sdl/SdlRendererChoice.hpp"

#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/io/Log.hpp"

#if defined(KOLVA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define KOLVA_ASK_X_SERVER 1
#endif

namespace kolva {

namespace {

constexpr Uint32 GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

/// False when the window's display certainly cannot give GL in hardware:
/// an X server that offers no direct rendering (no DRI2, DRI3 or NVIDIA's
/// GLX) only draws GL on the CPU, however the machine is equipped (a
/// virtual display, a remote one). True otherwise, or when it cannot tell:
/// then the GL renderer made is asked what it is.
bool MayHaveHardwareGl(SDL_Window* window) {
#ifdef KOLVA_ASK_X_SERVER
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr) {
    return true;
  }
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error) != 0) {
      return true;
    }
  }
  return false;
#else
  (void)window;
  return true;
#endif
}

/// The GL_RENDERER of the GL context current on this thread ("" when it
/// cannot be read).
std::string CurrentGlRenderer() {
  using GetString = const unsigned char* (*)(Uint32);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(GL_RENDERER_NAME) : nullptr;
  return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

SDL_Renderer* CreateSoftware(SDL_Window* window) {
  // SDL would otherwise put the framebuffer in a GL texture of its own when
  // it thinks GL is fast; here it is not.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

void SdlRendererChoice::PrepareGlAttributes() {
  // Sprites and text need neither; without them a software GL also skips
  // whatever a later opaque draw hides, and the buffers cost no memory.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

bool SdlRendererChoice::IsSoftwareGl(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "software", "swiftshader", "swrast", "gdi generic"}) {
    if (lower.find(name) != std::string::npos) {
      return true;
    }
  }
  return false;
}

SDL_Renderer* SdlRendererChoice::Create(SDL_Window* window, bool vsync, std::string& why) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked != nullptr && *asked != '\0') {
    why = std::string("asked for by SDL_RENDER_DRIVER=") + asked;
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    return SDL_CreateRenderer(window, -1, flags);
  }
  if (!MayHaveHardwareGl(window)) {
    why = "the display draws GL only on the CPU";
    if (SDL_Renderer* renderer = CreateSoftware(window)) {
      return renderer;
    }
  }
  const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsyncFlag);
  if (renderer == nullptr) {
    why = std::string("no accelerated renderer: ") + SDL_GetError();
    return CreateSoftware(window);
  }
  SDL_RendererInfo info;
  const bool gl = SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0;
  const std::string glRenderer = gl ? CurrentGlRenderer() : std::string();
  if (gl && IsSoftwareGl(glRenderer)) {
    SDL_DestroyRenderer(renderer);
    why = "GL is " + glRenderer + ", which draws on the CPU";
    if (SDL_Renderer* software = CreateSoftware(window)) {
      return software;
    }
    Log::Info("No software renderer ({0}); drawing with {1}", SDL_GetError(), glRenderer);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsyncFlag);
  }
  why = glRenderer.empty() ? std::string("the display's accelerated renderer") : "GL is " + glRenderer;
  return renderer;
}

}  // namespace kolva
