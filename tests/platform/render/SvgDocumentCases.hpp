#pragma once

#include <vector>

namespace kolva::testing {

/// SVG roots and the size SDL_image's loader gives them (measured): the
/// document reader must agree, and the SDL backend's test checks it does.
struct SvgSizeCase {
  const char* svg;
  int width;
  int height;
};

inline std::vector<SvgSizeCase> SvgSizeCases() {
  return {
      {"<svg width=\"200\" height=\"150\"></svg>", 200, 150},
      {"<svg width=\"200.5\" height=\"150.4\"></svg>", 201, 151},
      {"<svg viewBox=\"0 0 120.5 80.2\"></svg>", 121, 81},
      {"<svg viewBox=\"10,20,70,30\"></svg>", 70, 30},
      {"<svg width=\"10mm\" height=\"1in\"></svg>", 38, 96},
      {"<svg width=\"72pt\" height=\"6pc\"></svg>", 96, 96},
      {"<svg width=\"2cm\" height=\"30px\"></svg>", 76, 30},
      {"<svg width=\"50%\" height=\"50%\" viewBox=\"0 0 100 40\"></svg>", 100, 40},
      {"<svg width=\"300\" viewBox=\"0 0 100 50\"></svg>", 300, 50},
      {"<svg width=\"300\" height=\"100\" viewBox=\"0 0 100 50\"></svg>", 300, 100},
      {"<svg\nwidth='64'\theight='32'></svg>", 64, 32},
      {"<svg width=\"1e2\" height=\"5E1\"></svg>", 100, 50},
      {"<svg width=\"0.4\" height=\"0.6\"></svg>", 1, 1},
  };
}

}  // namespace kolva::testing
