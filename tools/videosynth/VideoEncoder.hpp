#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kolva::videosynth {

/// Writes frames to a video file with FFmpeg's own encoder (no other
/// library): MPEG-4 Part 2 video in an MP4 file, at a fixed quality, one
/// key frame at the start, the same bytes for the same frames on every run.
/// Opaque frames only: the video has no alpha.
class VideoEncoder final {
 public:
  VideoEncoder();
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  struct Settings {
    /// The encoder's quantiser, 1 (best, largest) to 31.
    int Quality = 3;
    /// The file's index before its frames instead of after them (what a
    /// stream over a network wants; the game does not need it).
    bool IndexFirst = false;
  };

  /// Creates `path` for `width` × `height` frames (even sizes) at
  /// `framesPerSecond`. False, with `error`, on failure.
  bool Open(const std::string& path, int width, int height, int framesPerSecond, const Settings& settings,
            std::string& error);
  /// Adds the next frame: 0xAARRGGBB pixels, rows `pitchBytes` apart.
  bool AddFrame(const std::uint32_t* argb, int pitchBytes, std::string& error);
  /// Writes the frames still held and closes the file.
  bool Finish(std::string& error);

 private:
  struct Impl;
  bool Drain(bool flush, std::string& error);
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace kolva::videosynth
