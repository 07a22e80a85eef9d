#include "platform/backend/ffmpeg/FfmpegVideoDecoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/backend/ffmpeg/FfmpegLog.hpp"

namespace kolva {

namespace {

/// The demuxers a clip may be read with (the MP4 family's).
constexpr const char* ALLOWED_FORMATS = "mov,mp4,m4a,3gp,3g2,mj2";

// Explain uses the calling thread's last log line, so call this right after the failure, before
// another Clear.
std::string Describe(const char* what, int code) {
  return std::string(what) + ": " + FfmpegLog::Explain(code);
}

std::string FrameMessage(const char* what, std::int64_t index, int code) {
  return "frame " + std::to_string(index) + " " + what + ": " + FfmpegLog::Explain(code);
}

}  // namespace

struct FfmpegVideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;     // the current frame
  AVFrame* received = nullptr;  // what the decoder gives, before it becomes current
  SwsContext* scaler = nullptr;
  // The frame converted to 0xAARRGGBB, made on the first conversion. The
  // scaler's SIMD code writes whole blocks of pixels, up to 60 bytes past
  // the end of a row whose width is not a whole number of them (so past the
  // end of a buffer of exactly the frame's rows): it writes only into a
  // frame laid out as FFmpeg's own, rows padded to 64 bytes, whose rows are
  // then copied to the caller's pixels at exactly their width.
  AVFrame* converted = nullptr;
  int stream = -1;
  AVRational timeBase{0, 1};
  std::int64_t startTime = 0;
  std::int64_t nextIndex = 0;  // index the next decoded frame gets
  bool hasFrame = false;

  ~Impl() {
    sws_freeContext(scaler);
    av_frame_free(&converted);
    av_frame_free(&received);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

FfmpegVideoDecoder::FfmpegVideoDecoder() {
  // Done before this object makes FFmpeg calls, so that their error lines are caught for Explain.
  FfmpegLog::Install();
}

FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

bool FfmpegVideoDecoder::Open(const std::string& path, std::string& error) {
  m_Impl = std::make_unique<Impl>();
  m_Info = {};
  Impl& d = *m_Impl;
  FfmpegLog::Clear();
  // The clips are MP4 files on the disk. A file whose bytes say otherwise
  // (a playlist, a concatenation list) must not make FFmpeg open other
  // files or the network: only the MP4 family of demuxers and the file
  // protocol are allowed.
  d.format = avformat_alloc_context();
  if (d.format == nullptr) {
    error = "cannot be opened: out of memory";
    m_Impl.reset();
    return false;
  }
  d.format->format_whitelist = av_strdup(ALLOWED_FORMATS);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  int rc = avformat_open_input(&d.format, path.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) {
    error = Describe("cannot be opened", rc);
    m_Impl.reset();
    return false;
  }
  rc = avformat_find_stream_info(d.format, nullptr);
  if (rc < 0) {
    error = Describe("has no readable stream", rc);
    m_Impl.reset();
    return false;
  }
  const AVCodec* decoder = nullptr;
  FfmpegLog::Clear();
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (d.stream < 0) {
    error = d.stream == AVERROR_DECODER_NOT_FOUND ? "has a video stream that no decoder of this system reads"
                                                  : "has no video stream";
    m_Impl.reset();
    return false;
  }
  if (!ReadInfo(error)) {
    m_Impl.reset();
    return false;
  }
  const AVStream* stream = d.format->streams[d.stream];
  d.codec = avcodec_alloc_context3(decoder);
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  d.received = av_frame_alloc();
  if (d.codec == nullptr || d.packet == nullptr || d.frame == nullptr || d.received == nullptr) {
    error = "cannot be decoded: out of memory";
    m_Impl.reset();
    return false;
  }
  rc = avcodec_parameters_to_context(d.codec, stream->codecpar);
  if (rc < 0) {
    error = Describe("cannot be decoded", rc);
    m_Impl.reset();
    return false;
  }
  // One clip at a modest size: a thread of FFmpeg's own would only add
  // frames of delay to the worker that already runs beside the game.
  d.codec->thread_count = 1;
  FfmpegLog::Clear();
  rc = avcodec_open2(d.codec, decoder, nullptr);
  if (rc < 0) {
    error = Describe("cannot be decoded", rc);
    m_Impl.reset();
    return false;
  }
  return true;
}

bool FfmpegVideoDecoder::ReadInfo(std::string& error) {
  Impl& d = *m_Impl;
  AVStream* stream = d.format->streams[d.stream];
  const AVCodecParameters* params = stream->codecpar;
  // A file cut short still has its header (and, with the index at the front,
  // the whole index): every frame the index lists must lie inside the file.
  const int entries = avformat_index_get_entries_count(stream);
  const std::int64_t fileSize = d.format->pb != nullptr ? avio_size(d.format->pb) : -1;
  std::int64_t needed = 0;
  for (int i = 0; i < entries; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
    // A damaged index may place a frame anywhere, even at the end of the
    // 64-bit range, and give it a negative size (taken as none): the sum
    // saturates instead of wrapping.
    const std::int64_t size = std::max(entry->size, 0);
    const std::int64_t end = entry->pos > std::numeric_limits<std::int64_t>::max() - size
                                 ? std::numeric_limits<std::int64_t>::max()
                                 : entry->pos + size;
    needed = std::max(needed, end);
  }
  if (fileSize > 0 && needed > fileSize) {
    error =
        "is cut short: its frames need " + std::to_string(needed) + " bytes, the file has " + std::to_string(fileSize);
    return false;
  }

  if (params->width <= 0 || params->height <= 0) {
    error = "has a video stream of no size";
    return false;
  }
  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) {
    rate = stream->r_frame_rate;
  }
  if (rate.num <= 0 || rate.den <= 0) {
    error = "has a video stream of no known frame rate";
    return false;
  }
  d.timeBase = stream->time_base;
  d.startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

  const double fps = av_q2d(rate);
  std::int64_t frames = stream->nb_frames > 0 ? stream->nb_frames : entries;
  if (frames <= 0 && stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    frames = std::llround(static_cast<double>(stream->duration) * av_q2d(stream->time_base) * fps);
  }
  if (frames <= 0) {
    error = "has a video stream of no known length";
    return false;
  }
  m_Info.Width = params->width;
  m_Info.Height = params->height;
  m_Info.FrameRate = fps;
  m_Info.FrameCount = frames;
  m_Info.Length = static_cast<double>(frames) / fps;
  return true;
}

// At a complete end this returns false and leaves `error` unchanged, which is what sets the end
// apart from a failure.
bool FfmpegVideoDecoder::ReadFrame(VideoFrameTime& time, std::string& error) {
  if (m_Impl == nullptr || m_Impl->codec == nullptr) {
    error = "is not open";
    return false;
  }
  Impl& d = *m_Impl;
  for (;;) {
    FfmpegLog::Clear();
    // Asks for a frame before feeding a packet, because one packet may yield several frames or
    // none. EAGAIN means the decoder wants more input.
    int rc = avcodec_receive_frame(d.codec, d.received);
    if (rc == 0) {
      break;
    }
    if (rc == AVERROR_EOF) {
      if (d.nextIndex < m_Info.FrameCount) {
        error =
            "ends after " + std::to_string(d.nextIndex) + " of its " + std::to_string(m_Info.FrameCount) + " frames";
      }
      return false;
    }
    if (rc != AVERROR(EAGAIN)) {
      error = FrameMessage("cannot be decoded", d.nextIndex, rc);
      return false;
    }
    rc = av_read_frame(d.format, d.packet);
    if (rc == AVERROR_EOF) {
      // The null packet starts draining: the following receives return the held frames and then
      // AVERROR_EOF, which leads to the length check above.
      avcodec_send_packet(d.codec, nullptr);  // give back the frames still held
      continue;
    }
    if (rc < 0) {
      error = FrameMessage("cannot be read", d.nextIndex, rc);
      return false;
    }
    // Packets of other streams, such as sound, are released here, since av_read_frame hands over a
    // reference each time.
    if (d.packet->stream_index != d.stream) {
      av_packet_unref(d.packet);
      continue;
    }
    rc = avcodec_send_packet(d.codec, d.packet);
    av_packet_unref(d.packet);
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
      error = FrameMessage("cannot be decoded", d.nextIndex, rc);
      return false;
    }
  }
  // av_frame_move_ref does not release what its target holds, so skipping this would leak the
  // previous frame. Until this point the old frame is intact, so a failed read leaves it
  // convertible.
  av_frame_unref(d.frame);
  av_frame_move_ref(d.frame, d.received);
  const double step = 1.0 / m_Info.FrameRate;
  time.Index = d.nextIndex++;
  const std::int64_t pts = d.frame->best_effort_timestamp;
  // Times count from the stream's own start: pts 4000 with start 1000 and ticks of 1/30000 s gives
  // 0.1 s. Without a timestamp, the index times the nominal step is used.
  time.Start = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - d.startTime) * av_q2d(d.timeBase)
                                     : static_cast<double>(time.Index) * step;
  time.End = time.Start + step;
  d.hasFrame = true;
  return true;
}

bool FfmpegVideoDecoder::ConvertFrame(std::uint32_t* argb, int pitchBytes, std::string& error) {
  if (m_Impl == nullptr || !m_Impl->hasFrame) {
    error = "has no frame to convert";
    return false;
  }
  Impl& d = *m_Impl;
  const AVFrame& frame = *d.frame;
  // The renderer's texture format: 0xAARRGGBB in native order (RGB32).
  d.scaler =
      sws_getCachedContext(d.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), m_Info.Width,
                           m_Info.Height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (d.scaler == nullptr) {
    error = "has frames in a pixel format that cannot be converted";
    return false;
  }
  if (d.converted == nullptr) {
    d.converted = av_frame_alloc();
    if (d.converted == nullptr) {
      error = "cannot be converted: out of memory";
      return false;
    }
    d.converted->width = m_Info.Width;
    d.converted->height = m_Info.Height;
    d.converted->format = AV_PIX_FMT_RGB32;
    constexpr int ROW_ALIGN = 64;  // the widest block the scaler writes
    const int rc = av_frame_get_buffer(d.converted, ROW_ALIGN);
    if (rc < 0) {
      av_frame_free(&d.converted);
      error = Describe("cannot be converted", rc);
      return false;
    }
  }
  FfmpegLog::Clear();
  const int rows =
      sws_scale(d.scaler, frame.data, frame.linesize, 0, frame.height, d.converted->data, d.converted->linesize);
  if (rows <= 0) {
    error = Describe("has a frame that cannot be converted", rows < 0 ? rows : AVERROR(EINVAL));
    return false;
  }
  av_image_copy_plane(reinterpret_cast<std::uint8_t*>(argb), pitchBytes, d.converted->data[0], d.converted->linesize[0],
                      m_Info.Width * 4, m_Info.Height);
  return true;
}

bool FfmpegVideoDecoder::Rewind(std::string& error) {
  if (m_Impl == nullptr || m_Impl->codec == nullptr) {
    error = "is not open";
    return false;
  }
  Impl& d = *m_Impl;
  FfmpegLog::Clear();
  // The backward flag selects a key frame at or before the start, from which decoding can begin.
  const int rc = av_seek_frame(d.format, d.stream, d.startTime, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    error = Describe("cannot go back to its start", rc);
    return false;
  }
  // Drops frames from before the seek and ends the drained state; without it, a decoder that had
  // reached its end would keep reporting AVERROR_EOF.
  avcodec_flush_buffers(d.codec);
  d.nextIndex = 0;
  // ConvertFrame refuses to work until ReadFrame has delivered a frame again.
  d.hasFrame = false;
  return true;
}

}  // namespace kolva
