#pragma once

// Private to the FFmpeg backend: the engine reaches it through VideoDecoder.

#include <memory>
#include <string>

#include "platform/video/VideoDecoder.hpp"

namespace kolva {

/// Decodes a clip with FFmpeg: libavformat reads the container, libavcodec
/// decodes the one video stream, libswscale converts frames to 0xAARRGGBB.
/// Any container and codec the system's FFmpeg reads; the game's clips are
/// MPEG-4 Part 2 in MP4.
class FfmpegVideoDecoder final : public VideoDecoder {
 public:
  FfmpegVideoDecoder();
  ~FfmpegVideoDecoder() override;

  bool Open(const std::string& path, std::string& error) override;
  const VideoInfo& GetInfo() const override { return m_Info; }
  bool ReadFrame(VideoFrameTime& time, std::string& error) override;
  bool ConvertFrame(std::uint32_t* argb, int pitchBytes, std::string& error) override;
  bool Rewind(std::string& error) override;

 private:
  struct Impl;
  bool ReadInfo(std::string& error);

  std::unique_ptr<Impl> m_Impl;
  VideoInfo m_Info;
};

}  // namespace kolva
