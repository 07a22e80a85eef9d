// Fuzzes the video clip reader (the FFmpeg decoder behind the splash's
// clips): any file is refused with a reason, or plays a few frames, each
// converted (writing nothing outside the frame's rows), and rewinds, without
// a crash, a hang or a leak. Only files of the MP4 family are read; nothing
// is fetched.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/ffmpeg/FfmpegVideoDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/kolva-video-fuzz-" + std::to_string(::getpid()) + ".mp4";
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kolva::FfmpegVideoDecoder decoder;
  std::string error;
  if (!decoder.Open(path, error)) {
    if (error.empty()) {
      std::abort();
    }
    return 0;
  }
  const kolva::VideoInfo& info = decoder.GetInfo();
  if (info.Width <= 0 || info.Height <= 0) {
    std::abort();  // Open promises a frame size
  }
  // Frames past a small size are decoded but not converted: the point is
  // the container and the decoder, not a gigapixel buffer.
  constexpr std::int64_t MOST_PIXELS = 1024 * 1024;
  const std::int64_t pixels = static_cast<std::int64_t>(info.Width) * info.Height;
  // The conversion runs in FFmpeg's code, which the sanitizer does not
  // watch: a write past a row would only show later, as a broken heap. So
  // each row is followed by a gap, and the last by a longer tail, of guard
  // words that must stay as they are.
  constexpr std::size_t GAP = 4;
  constexpr std::size_t TAIL = 64;
  constexpr std::uint32_t GUARD = 0x5AFEF00Du;
  const std::size_t width = static_cast<std::size_t>(info.Width);
  const std::size_t height = static_cast<std::size_t>(info.Height);
  const std::size_t pitch = width + GAP;
  std::vector<std::uint32_t> argb(pixels <= MOST_PIXELS ? pitch * height + TAIL : 0, GUARD);
  const auto guardsHold = [&] {
    for (std::size_t row = 0; row < height; ++row) {
      for (std::size_t i = row * pitch + width; i < (row + 1) * pitch; ++i) {
        if (argb[i] != GUARD) {
          return false;
        }
      }
    }
    return std::all_of(argb.end() - TAIL, argb.end(), [](std::uint32_t word) { return word == GUARD; });
  };
  for (int pass = 0; pass < 2; ++pass) {
    kolva::VideoFrameTime time;
    for (int frame = 0; frame < 8 && decoder.ReadFrame(time, error); ++frame) {
      if (!argb.empty()) {
        decoder.ConvertFrame(argb.data(), static_cast<int>(pitch * 4), error);
        if (!guardsHold()) {
          std::abort();  // the conversion wrote outside the frame's rows
        }
      }
    }
    if (!decoder.Rewind(error)) {
      break;
    }
  }
  return 0;
}
