// videosynth: renders one logo animation of data/video (a base SVG and the
// JSON that moves and fades its parts) into a video clip the game plays.
//
//   videosynth --animation <file.json> --out <file.mp4> [--quality 1..31]
//              [--preview <folder>] [--preview-frames 0,20,40] [--verbose 1]
//
// --preview decodes the written clip again, as the game does, and saves the
// chosen frames (default: five across the clip) as PNG files in <folder>.
// The output depends only on the animation and its SVG, so every build
// writes the same bytes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LogoAnimation.hpp"
#include "SvgRaster.hpp"
#include "VideoEncoder.hpp"
#include "platform/backend/ffmpeg/FfmpegVideoDecoder.hpp"

namespace {

using namespace kolva::videosynth;

/// Rasterises the animation's frames on every core, a window of frames
/// ahead of the encoder, which takes them in order.
bool Render(const LogoAnimation& animation, VideoEncoder& encoder, std::string& error) {
  struct Frame {
    std::vector<std::uint32_t> Pixels;
    std::string Error;
  };
  const int width = animation.GetWidth();
  const int height = animation.GetHeight();
  const int count = animation.GetFrameCount();
  const int window = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
  const auto rasterise = [&animation, width, height](int index) {
    Frame frame;
    if (!RasteriseSvg(animation.FrameSvg(index), width, height, frame.Pixels, frame.Error)) {
      frame.Error = "frame " + std::to_string(index) + ": " + frame.Error;
    }
    return frame;
  };
  std::deque<std::future<Frame>> ahead;
  int next = 0;
  for (int i = 0; i < count; ++i) {
    while (next < count && next < i + window) {
      ahead.push_back(std::async(std::launch::async, rasterise, next++));
    }
    Frame frame = ahead.front().get();
    ahead.pop_front();
    if (!frame.Error.empty()) {
      error = frame.Error;
      return false;  // the futures still running finish before they are dropped
    }
    if (!encoder.AddFrame(frame.Pixels.data(), width * 4, error)) {
      return false;
    }
  }
  return encoder.Finish(error);
}

/// Decodes `clip` and saves the frames `wanted` as <folder>/frame_NNN.png.
bool Preview(const std::string& clip, const std::string& folder, std::vector<int> wanted, std::string& error) {
  kolva::FfmpegVideoDecoder decoder;
  if (!decoder.Open(clip, error)) {
    error = clip + " " + error;
    return false;
  }
  const kolva::VideoInfo& info = decoder.GetInfo();
  if (wanted.empty()) {
    const auto last = static_cast<int>(info.FrameCount - 1);
    wanted = {0, last / 4, last / 2, last * 3 / 4, last};
  }
  std::filesystem::create_directories(folder);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(info.Width) * static_cast<std::size_t>(info.Height));
  kolva::VideoFrameTime time;
  while (decoder.ReadFrame(time, error)) {
    if (std::find(wanted.begin(), wanted.end(), static_cast<int>(time.Index)) == wanted.end()) {
      continue;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%03d.png", static_cast<int>(time.Index));
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!decoder.ConvertFrame(argb.data(), info.Width * 4, error) ||
        !SavePng(path, argb, info.Width, info.Height, error)) {
      return false;
    }
    std::printf("%s (%.3f s)\n", path.c_str(), time.Start);
  }
  if (!error.empty()) {
    error = clip + " " + error;
    return false;
  }
  return true;
}

std::vector<int> ParseList(const std::string& text) {
  std::vector<int> values;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    values.push_back(std::atoi(item.c_str()));
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  std::string animationPath, outPath, previewDir, previewFrames;
  // Quantiser 3: the soft gradients stay smooth, and the logo about 300 KB.
  int quality = VideoEncoder::Settings{}.Quality;
  bool verbose = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--animation")
      animationPath = argv[i + 1];
    else if (flag == "--out")
      outPath = argv[i + 1];
    else if (flag == "--quality")
      quality = std::atoi(argv[i + 1]);
    else if (flag == "--preview")
      previewDir = argv[i + 1];
    else if (flag == "--preview-frames")
      previewFrames = argv[i + 1];
    else if (flag == "--verbose")
      verbose = std::string(argv[i + 1]) != "0";
  }
  if (animationPath.empty() || outPath.empty() || quality < 1 || quality > 31) {
    std::fprintf(stderr,
                 "usage: videosynth --animation <file.json> --out <file.mp4> [--quality 1..31] "
                 "[--preview <folder>] [--preview-frames 0,20,40]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  LogoAnimation animation;
  std::string error;
  if (!animation.Load(animationPath, error)) {
    std::fprintf(stderr, "videosynth: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  const std::filesystem::path outFolder = std::filesystem::path(outPath).parent_path();
  if (!outFolder.empty()) {
    std::filesystem::create_directories(outFolder, ec);
  }
  VideoEncoder encoder;
  VideoEncoder::Settings settings;
  settings.Quality = quality;
  if (!encoder.Open(outPath, animation.GetWidth(), animation.GetHeight(), animation.GetFramesPerSecond(), settings,
                    error) ||
      !Render(animation, encoder, error)) {
    std::fprintf(stderr, "videosynth: %s: %s\n", outPath.c_str(), error.c_str());
    std::filesystem::remove(outPath, ec);  // no half-written clip for the game to find
    return 1;
  }
  if (verbose) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %d frames of %dx%d at %d fps, %ju bytes, %.2f s\n", outPath.c_str(), animation.GetFrameCount(),
                animation.GetWidth(), animation.GetHeight(), animation.GetFramesPerSecond(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(outPath, ec)), seconds);
  }
  if (!previewDir.empty() && !Preview(outPath, previewDir, ParseList(previewFrames), error)) {
    std::fprintf(stderr, "videosynth: preview: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
