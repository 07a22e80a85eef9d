#pragma once

#include <atomic>
#include <cstdint>

namespace kolva {

/// What the mixer reads of a clip: interleaved stereo frames at 48 kHz,
/// either floats or 16-bit integers (or neither: a clip that is not decoded
/// in a run nobody hears, which plays silently for its length). The frames
/// are written once, in order, by whoever decodes the clip, and published by
/// `framesReady`: the mixer reads only frames below it and plays silence for
/// the rest (a decoder running late). Owned by its AudioClip.
struct ClipSamples final {
  const float* f32 = nullptr;
  const std::int16_t* s16 = nullptr;
  std::uint32_t frameCount = 0;
  std::atomic<std::uint32_t> framesReady{0};
};

}  // namespace kolva
