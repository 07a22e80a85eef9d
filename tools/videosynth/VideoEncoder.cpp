/*
 * Encodes packed RGB pictures as MPEG-4 video and muxes them into an MP4 file. Open must succeed
 * before AddFrame, and Finish comes last. Each picture is converted to YUV, numbered and sent to
 * the encoder, and Drain then moves whatever packets are ready into the file. The FFmpeg objects
 * live in Impl, whose destructor releases them wherever a step failed.
 */
#include "VideoEncoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/backend/ffmpeg/FfmpegLog.hpp"

namespace kolva::videosynth {

struct VideoEncoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  std::int64_t nextPts = 0;

  // The stream belongs to the format context and goes with it. The file is still open here only
  // when Finish did not get as far as closing it.
  ~Impl() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format != nullptr) {
      if (format->pb != nullptr) {
        avio_closep(&format->pb);
      }
      avformat_free_context(format);
    }
  }
};

namespace {

std::string Describe(const char* what, int code) {
  return std::string(what) + ": " + FfmpegLog::Explain(code);
}

}  // namespace

VideoEncoder::VideoEncoder() {
  FfmpegLog::Install();
}

VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::Open(const std::string& path, int width, int height, int framesPerSecond, const Settings& settings,
                        std::string& error) {
  // Replaces any earlier Impl, which releases its objects. The early returns below free nothing,
  // as the new Impl owns what was allocated.
  m_Impl = std::make_unique<Impl>();
  Impl& e = *m_Impl;
  FfmpegLog::Clear();
  int rc = avformat_alloc_output_context2(&e.format, nullptr, "mp4", path.c_str());
  if (rc < 0) {
    error = Describe("no MP4 writer", rc);
    return false;
  }
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (encoder == nullptr) {
    error = "this FFmpeg has no MPEG-4 encoder";
    return false;
  }
  e.stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(encoder);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (e.stream == nullptr || e.codec == nullptr || e.frame == nullptr || e.packet == nullptr) {
    error = "out of memory";
    return false;
  }
  AVCodecContext& c = *e.codec;
  c.width = width;
  c.height = height;
  // One tick is one frame, so timestamps are plain frame numbers: at 30 fps, pts 30 is second 1.
  c.time_base = AVRational{1, framesPerSecond};
  c.framerate = AVRational{framesPerSecond, 1};
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.gop_size = 600;  // one key frame: the clip is only ever played from its start
  c.max_b_frames = 2;
  c.flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_4MV;
  // The encoder takes quality in lambda units, with FF_QP2LAMBDA being 118: Quality 3 gives 354.
  // It is heeded because AV_CODEC_FLAG_QSCALE is set.
  c.global_quality = FF_QP2LAMBDA * settings.Quality;
  c.thread_count = 1;  // the same bytes every run
  // MP4 keeps the codec headers once, in the file's index, not in the stream. The flag must be set
  // before avcodec_open2, which produces those headers.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) {
    c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  AVDictionary* options = nullptr;
  av_dict_set(&options, "mbd", "rd", 0);
  av_dict_set(&options, "trellis", "1", 0);
  FfmpegLog::Clear();
  rc = avcodec_open2(e.codec, encoder, &options);
  av_dict_free(&options);
  if (rc < 0) {
    error = Describe("the MPEG-4 encoder cannot start", rc);
    return false;
  }
  // Done after opening the encoder, so that the headers it generated are copied to the stream too.
  avcodec_parameters_from_context(e.stream->codecpar, e.codec);
  e.stream->time_base = c.time_base;
  e.frame->format = c.pix_fmt;
  e.frame->width = width;
  e.frame->height = height;
  if (av_frame_get_buffer(e.frame, 0) < 0) {
    error = "out of memory";
    return false;
  }
  e.format->flags |= AVFMT_FLAG_BITEXACT;
  FfmpegLog::Clear();
  // The file is created only now, so a failure in the encoder's setup leaves an existing file at
  // this path untouched.
  rc = avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) {
    error = Describe("cannot be written", rc);
    return false;
  }
  AVDictionary* muxing = nullptr;
  if (settings.IndexFirst) {
    av_dict_set(&muxing, "movflags", "+faststart", 0);
  }
  // The muxer may replace the stream's time base here, which is why Drain rescales every packet.
  rc = avformat_write_header(e.format, &muxing);
  av_dict_free(&muxing);
  if (rc < 0) {
    error = Describe("cannot be written", rc);
    return false;
  }
  return true;
}

bool VideoEncoder::AddFrame(const std::uint32_t* argb, int pitchBytes, std::string& error) {
  Impl& e = *m_Impl;
  // With B-frames the encoder can still hold a reference to the last picture's buffer; this gives
  // the frame a fresh one in that case, so that the picture isn't overwritten.
  if (av_frame_make_writable(e.frame) < 0) {
    error = "out of memory";
    return false;
  }
  // Built on the first frame and reused while the sizes and formats stay the same. RGB32 is the
  // native-endian 0xAARRGGBB layout; the alpha is dropped.
  e.scaler =
      sws_getCachedContext(e.scaler, e.codec->width, e.codec->height, AV_PIX_FMT_RGB32, e.codec->width, e.codec->height,
                           AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (e.scaler == nullptr) {
    error = "the frame cannot be converted";
    return false;
  }
  const std::uint8_t* planes[4] = {reinterpret_cast<const std::uint8_t*>(argb), nullptr, nullptr, nullptr};
  const int strides[4] = {pitchBytes, 0, 0, 0};
  sws_scale(e.scaler, planes, strides, 0, e.codec->height, e.frame->data, e.frame->linesize);
  e.frame->pts = e.nextPts++;
  e.frame->quality = e.codec->global_quality;  // a fixed quantiser is asked for frame by frame
  FfmpegLog::Clear();
  const int rc = avcodec_send_frame(e.codec, e.frame);
  if (rc < 0) {
    error = Describe("a frame cannot be encoded", rc);
    return false;
  }
  return Drain(false, error);
}

bool VideoEncoder::Drain(bool flush, std::string& error) {
  Impl& e = *m_Impl;
  for (;;) {
    int rc = avcodec_receive_packet(e.codec, e.packet);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
      // EAGAIN means the encoder wants more input, which is normal between frames since B-frames
      // delay output. When flushing, only EOF counts as success.
      return rc == AVERROR_EOF || !flush;
    }
    if (rc < 0) {
      error = Describe("a frame cannot be encoded", rc);
      return false;
    }
    // Every frame lasts one frame: without it the file gives the last
    // frame no time at all and players drop it.
    e.packet->duration = 1;
    // From frame ticks to the stream's: at 30 fps and a stream time base of 1/15360, a duration of
    // 1 becomes 512.
    av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
    e.packet->stream_index = e.stream->index;
    // Takes over the packet's data and leaves the packet blank, ready for the next round.
    rc = av_interleaved_write_frame(e.format, e.packet);
    if (rc < 0) {
      error = Describe("cannot be written", rc);
      return false;
    }
  }
}

bool VideoEncoder::Finish(std::string& error) {
  Impl& e = *m_Impl;
  FfmpegLog::Clear();
  // A null frame tells the encoder that no more input follows, so it releases the pictures it held
  // back for B-frames. No frame can be added afterwards.
  int rc = avcodec_send_frame(e.codec, nullptr);
  if (rc < 0 || !Drain(true, error)) {
    // Drain's own message, if it left one, is kept.
    if (error.empty()) {
      error = Describe("the last frames cannot be encoded", rc);
    }
    return false;
  }
  // The trailer completes the MP4 index, so every packet must have been written before it.
  rc = av_write_trailer(e.format);
  if (rc < 0) {
    error = Describe("cannot be finished", rc);
    return false;
  }
  // Closing flushes buffered bytes, so a write error can still surface here. It also nulls pb,
  // which keeps the destructor from closing the file twice.
  rc = avio_closep(&e.format->pb);
  if (rc < 0) {
    error = Describe("cannot be closed", rc);
    return false;
  }
  return true;
}

}  // namespace kolva::videosynth
