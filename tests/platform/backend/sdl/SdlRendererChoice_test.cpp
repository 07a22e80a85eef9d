/*
 * Checks that the renderer name reported by OpenGL is enough to tell drawing on the CPU from
 * drawing on a GPU.
 */
#include "platform/backend/sdl/SdlRendererChoice.hpp"

#include <gtest/gtest.h>

namespace kolva {
namespace {

TEST(SdlRendererChoice, TellsGlOnTheCpuFromAGpu) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // One of the GPU names contains "LLVM" just as the llvmpipe one does, so that word alone must
  // not decide.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"virgl (Mesa 22.3.6)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlRendererChoice::IsSoftwareGl(c.renderer), c.software) << c.renderer;
  }
}

}  // namespace
}  // namespace kolva
