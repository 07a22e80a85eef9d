#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VideoEncoder.hpp"

namespace kolva::testing {

/// Small clips for the video tests, written with the tool that makes the
/// game's clips (link kolva_videosynth). Every frame is one flat colour whose
/// red level tells its index, so a decoded pixel says which frame it is.
struct TestClip final {
  static constexpr int WIDTH = 64;
  static constexpr int HEIGHT = 48;
  static constexpr int RED_STEP = 20;

  /// The colour of frame `index` (0xAARRGGBB).
  static std::uint32_t ColorOf(int index) {
    return 0xFF000000u | static_cast<std::uint32_t>(16 + RED_STEP * index) << 16 | 0x5000u | 0xA0u;
  }
  /// The frame index a decoded 0xAARRGGBB pixel shows (-1: none of them).
  static int IndexOf(std::uint32_t pixel) {
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int index = static_cast<int>(std::lround((red - 16) / static_cast<double>(RED_STEP)));
    return index >= 0 && std::abs(red - (16 + RED_STEP * index)) <= 5 ? index : -1;
  }

  /// Writes `frames` frames at `framesPerSecond` to `path` (at most 11, so
  /// the red levels stay apart). False, with `error`, on failure.
  static bool Write(const std::string& path, int frames, int framesPerSecond, std::string& error,
                    bool indexFirst = false) {
    return WriteSized(path, WIDTH, HEIGHT, frames, framesPerSecond, error, indexFirst);
  }
  /// Write, for frames of `width` × `height` (even sizes).
  static bool WriteSized(const std::string& path, int width, int height, int frames, int framesPerSecond,
                         std::string& error, bool indexFirst = false) {
    videosynth::VideoEncoder encoder;
    videosynth::VideoEncoder::Settings settings;
    settings.IndexFirst = indexFirst;
    if (!encoder.Open(path, width, height, framesPerSecond, settings, error)) {
      return false;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int i = 0; i < frames; ++i) {
      pixels.assign(pixels.size(), ColorOf(i));
      if (!encoder.AddFrame(pixels.data(), width * 4, error)) {
        return false;
      }
    }
    return encoder.Finish(error);
  }

  /// The bytes of `path`.
  static std::vector<char> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// Writes `bytes` to `path`.
  static void Save(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

}  // namespace kolva::testing
