// The FFmpeg video module: the one function the engine looks up when it
// loads the module (VideoBackendModule), and the backend it returns.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <memory>
#include <string>

#include "platform/backend/ffmpeg/FfmpegVideoDecoder.hpp"
#include "platform/video/VideoBackend.hpp"

namespace kolva {
namespace {

class FfmpegVideoBackend final : public VideoBackend {
 public:
  FfmpegVideoBackend() : m_Name(std::string("FFmpeg (libavcodec ") + AV_STRINGIFY(LIBAVCODEC_VERSION) + ")") {}
  const char* GetName() const override { return m_Name.c_str(); }
  std::unique_ptr<VideoDecoder> CreateDecoder() const override { return std::make_unique<FfmpegVideoDecoder>(); }

 private:
  std::string m_Name;
};

}  // namespace
}  // namespace kolva

extern "C" __attribute__((visibility("default"))) const kolva::VideoBackend* KolvaVideoBackend() {
  static const kolva::FfmpegVideoBackend backend;
  return &backend;
}
