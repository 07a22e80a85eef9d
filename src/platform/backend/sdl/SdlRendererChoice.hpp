#pragma once

// Private to the backends: includes SDL.

#include <SDL.h>

#include <string>
#include <string_view>

namespace kolva {

/// Which of SDL's renderers a window draws with. A GPU's GL (vsynced) where
/// the display has one; SDL's own software renderer on the window's
/// framebuffer where GL would only be the CPU pretending to be a GPU (Mesa's
/// llvmpipe: a machine or virtual machine without 3D, a virtual display).
/// For a 2D game, emulated GL costs several times the CPU of SDL's blitters
/// and brings a shader compiler of tens of megabytes into memory: the
/// software renderer copies opaque pixels, blends the rest and hands the
/// frame to the display as it is.
///
/// A renderer named in the environment (SDL_RENDER_DRIVER) is used as asked.
class SdlRendererChoice final {
 public:
  /// Makes the renderer for `window`; nullptr (after logging) when none
  /// can be made. `why` says which was chosen and why, for the log.
  static SDL_Renderer* Create(SDL_Window* window, bool vsync, std::string& why);

  /// Whether `glRenderer` (GL_RENDERER) names a rasteriser that runs on
  /// the CPU.
  static bool IsSoftwareGl(std::string_view glRenderer);

  /// Sets the GL attributes a 2D renderer wants (no depth or stencil
  /// buffer); call before the window is made.
  static void PrepareGlAttributes();
};

}  // namespace kolva
