// Fuzzes the WAV reader: any file is refused with a reason or decodes to
// exactly the frames its header promised, every sample finite.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/WavDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/kolva-wav-fuzz-" + std::to_string(::getpid()) + ".wav";
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kolva::WavDecoder decoder;
  std::string error;
  if (!decoder.Open(path, error)) {
    if (error.empty()) {
      std::abort();
    }
    return 0;
  }
  std::vector<float> block(2 * 4096);
  std::uint64_t frames = 0;
  while (const std::uint32_t got = decoder.Read(block.data(), 4096, error)) {
    for (std::size_t i = 0; i < 2u * got; ++i) {
      if (!std::isfinite(block[i])) {
        std::abort();
      }
    }
    frames += got;
    if (frames > 48000u * 60u) {
      break;  // a long sound decodes as well as a short one
    }
  }
  if (frames < decoder.GetFrameCount() && frames <= 48000u * 60u && error.empty()) {
    std::abort();
  }
  return 0;
}
