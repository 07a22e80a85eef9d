#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/ClipSamples.hpp"

namespace kolva {

class SoundFileDecoder;

/// A sound as the mixer plays it: interleaved stereo frames at
/// AUDIO_SAMPLE_RATE. Shared by the sources that play it and kept alive by
/// the AudioSystem while the mixer may read it.
///
/// A clip made from samples is whole at once. A clip of a sound file (Ogg
/// Vorbis or WAV; FromFile) holds no frame until it plays: its header is read and checked
/// once (Open, at load: a bad file is one error then), and its frames are
/// decoded as 16-bit integers, each written once, only where someone can
/// hear them: by the AudioSystem's decoding thread ahead of the mixer, or at
/// once (Load) when the mixer renders offline for a listener. A long clip
/// nobody plays any more can give its frames back (Unload) and is decoded
/// again when it next plays.
///
/// Threads: everything but DecodeBlock is for the main thread; DecodeBlock
/// runs on one decoding thread at a time; the mixer reads GetData().
class AudioClip final {
 public:
  /// How far a file clip has got.
  enum class State : std::uint8_t {
    Unopened,  ///< nothing read yet
    Opened,    ///< header read: the length is known, no frame decoded
    Decoding,  ///< storage made; frames being decoded (GetData().framesReady grows)
    Decoded,   ///< every frame there
    Failed,    ///< the file is missing or broken (reported once, when first needed)
  };

  /// A whole clip of `interleavedStereo` (left, right, left, right...) at
  /// 48 kHz, for generated sounds and tests. An odd trailing sample is dropped.
  AudioClip(std::string name, std::vector<float> interleavedStereo);
  /// A clip of the sound file at `path`, nothing read yet (see the class).
  static std::shared_ptr<AudioClip> FromFile(std::string path);
  /// Opens and decodes the sound file at `path` now: Ogg Vorbis (".ogg",
  /// VorbisDecoder) or WAV (what WavDecoder reads: 16-bit PCM stereo at
  /// 48 kHz, as the generated clips are written).
  /// A missing, malformed, truncated or unsupported file logs one error
  /// naming the file and returns nullptr. Main thread (reads the file).
  static std::shared_ptr<const AudioClip> LoadFile(const std::string& path);
  /// Checks the sound file at `path` as the data check does: it opens and
  /// decodes to its end. False with `error` saying why (without the path).
  /// Keeps nothing; any thread.
  static bool CheckFile(const std::string& path, std::string& error);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The file path, or the name given at construction.
  const std::string& GetName() const { return m_Name; }
  State GetState() const { return m_State.load(std::memory_order_acquire); }
  /// Frames of the whole clip: 0 until the file is opened.
  std::uint32_t GetFrameCount() const { return m_Data.frameCount; }
  /// Length in seconds (0 until opened).
  double GetLength() const;
  /// Sample `index` of the interleaved frames (2 × GetFrameCount() of
  /// them) as a float in -1..1; 0 where nothing is decoded.
  float GetSample(std::uint32_t index) const;
  /// What the mixer reads; lives as long as the clip.
  const ClipSamples& GetData() const { return m_Data; }
  /// Bytes of decoded frames held (0 for a clip not decoded).
  std::size_t GetDecodedBytes() const;

  /// Reads the file's header, once, and closes the file: the length is
  /// known from then on.
  /// False (after one error naming the file, the first time) when it is
  /// missing or broken. True at once for a clip made from samples.
  bool Open() const;
  /// Makes the storage for the frames and hands the clip to a decoder:
  /// true when the caller is now to decode it (DecodeBlock until done);
  /// false when it is decoding or decoded already, or cannot open.
  bool BeginDecoding() const;
  /// Decodes up to `frames` more frames; false when nothing is left (or
  /// the file failed part-way, after one error). Decoding thread.
  bool DecodeBlock(std::uint32_t frames) const;
  /// Opens and decodes every frame now. False after one error.
  bool Load() const;
  /// Gives back the decoded frames of a decoded file clip (nobody may be
  /// playing it). Nothing for clips made from samples.
  void Unload() const;

 private:
  AudioClip(std::string path, bool fromFile);
  void Fail(const std::string& reason) const;

  std::string m_Name;
  bool m_FromFile = false;
  std::vector<float> m_Floats;  // a clip made from samples
  mutable ClipSamples m_Data;
  mutable std::unique_ptr<std::int16_t[]> m_Decoded;    // a file clip's frames
  mutable std::unique_ptr<SoundFileDecoder> m_Decoder;  // while the file is open
  mutable std::atomic<State> m_State{State::Unopened};
  mutable std::mutex m_ReportLock;  // the one error, from either thread
  mutable bool m_Reported = false;
};

}  // namespace kolva
