#pragma once

#include <cstdint>
#include <string>

namespace kolva {

/// What a clip is, read from its header when it is opened.
struct VideoInfo final {
  /// Size of a frame in pixels.
  int Width = 0;
  int Height = 0;
  /// Frames per second.
  double FrameRate = 0.0;
  std::int64_t FrameCount = 0;
  /// Seconds from the start of the first frame to the end of the last.
  double Length = 0.0;
};

/// Where one decoded frame stands in the clip.
struct VideoFrameTime final {
  /// 0 for the first frame, in the order frames are shown.
  std::int64_t Index = 0;
  /// Seconds from the start of the clip: the frame is shown from Start until End.
  double Start = 0.0;
  double End = 0.0;
};

/// Reads one clip frame by frame, in the order the frames are shown: the seam
/// between the engine and the library that decodes video (made by a
/// VideoBackend). Used by one thread at a time; it may be handed from one
/// thread to another between calls. Messages say what failed, without the
/// file's name (the caller adds it).
class VideoDecoder {
 public:
  VideoDecoder() = default;
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;
  virtual ~VideoDecoder() = default;

  /// Opens the clip at `path` and reads its header: one video stream of a
  /// known size, frame rate and number of frames, whose frames are all in the
  /// file. False, with `error` set, when it cannot be played.
  virtual bool Open(const std::string& path, std::string& error) = 0;
  /// The clip's facts; valid after a successful Open.
  virtual const VideoInfo& GetInfo() const = 0;

  /// Decodes the next frame, which becomes the current one. False at the end
  /// of the clip (`error` left empty; the last frame stays current) or when a
  /// frame cannot be read or decoded (`error` says which and why).
  virtual bool ReadFrame(VideoFrameTime& time, std::string& error) = 0;
  /// Converts the current frame to opaque 0xAARRGGBB pixels of GetInfo()'s
  /// size, rows `pitchBytes` apart, into `argb`: `GetInfo().Width` pixels of
  /// each row, nothing before, between or after them. Needs a current frame.
  virtual bool ConvertFrame(std::uint32_t* argb, int pitchBytes, std::string& error) = 0;
  /// Goes back to before the first frame: the next ReadFrame gives frame 0.
  virtual bool Rewind(std::string& error) = 0;
};

}  // namespace kolva
