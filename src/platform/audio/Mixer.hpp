#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/ClipSamples.hpp"
#include "platform/audio/MixerCommand.hpp"
#include "platform/audio/SpscQueue.hpp"

namespace kolva {

/// The mixing core, with no device behind it: voices playing 48 kHz stereo
/// clips (float or 16-bit frames, as far as they are decoded), groups with a gain, and the count of frames rendered
/// (the audio clock). Both the SDL callback and the offline renderer call
/// Render; the game thread only pushes commands and reads the atomics.
///
/// Threads: Push, GetFramesRendered and GetEndedSequence may be called from
/// one producer thread while Render runs on another (or the same) thread.
/// Render never allocates, locks, waits or logs.
///
/// Timing: commands take effect at the start of the next rendered block. A
/// play booked for an absolute frame starts exactly on that frame, in
/// whichever block contains it; a frame already rendered starts at the
/// beginning of the block. A voice that is still playing keeps playing until
/// its booked start, then restarts from the clip's first frame.
///
/// Gain of a voice = voice volume × its group's gain × the master group's
/// gain (group 0). Changes are ramped linearly across one block, so no
/// volume change makes a click; a voice that is silent when its volume
/// changes takes the new volume at once. A stop fades the voice out across
/// the block it applies in.
class Mixer final {
 public:
  static constexpr int MAX_VOICES = 256;
  static constexpr int MAX_GROUPS = 16;
  /// Group every other group feeds.
  static constexpr int MASTER_GROUP = 0;
  static constexpr std::size_t QUEUE_CAPACITY = 4096;

  /// Every group at gain 1, every voice idle, the clock at frame 0.
  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  /// Game thread: queues a command. False when the queue is full (dropped).
  bool Push(const MixerCommand& command) { return m_Queue.TryPush(command); }

  /// Audio thread: applies queued commands, then writes `frames` interleaved
  /// stereo frames to `out` (overwritten, not added to).
  void Render(float* out, int frames);

  /// Frames rendered so far (the audio clock in frames). Any thread.
  std::uint64_t GetFramesRendered() const { return m_FramesRendered.load(std::memory_order_acquire); }
  /// The sequence number of the last play of `voice` that ended by itself or
  /// was stopped (0 before any). Any thread.
  std::uint32_t GetEndedSequence(int voice) const {
    return m_Ended[static_cast<std::size_t>(voice)].load(std::memory_order_acquire);
  }

 private:
  struct Voice {
    const ClipSamples* clip = nullptr;
    std::uint32_t frameCount = 0;
    std::uint32_t position = 0;
    const ClipSamples* pendingClip = nullptr;
    std::uint32_t pendingFrameCount = 0;
    std::int64_t pendingStart = -1;  // absolute frame of a booked start, -1: none
    std::uint32_t sequence = 0;      // of the latest play applied
    float volume = 1.0f;             // target
    float currentVolume = 1.0f;      // at the start of the block
    std::uint16_t group = MASTER_GROUP;
    bool loop = false;
    bool playing = false;
    bool stopping = false;  // fading out across this block
    bool active = false;    // playing or booked; cleared with a report
  };

  void Apply(const MixerCommand& command);
  void RenderVoice(Voice& voice, float* out, int frames, std::uint64_t blockStart);
  static void MixRange(Voice& voice, float* out, int from, int to, float gain0, float gainStep);
  void Finish(int index, Voice& voice);

  SpscQueue<MixerCommand, QUEUE_CAPACITY> m_Queue;
  std::array<Voice, MAX_VOICES> m_Voices{};
  std::array<float, MAX_GROUPS> m_GroupGain{};
  std::array<float, MAX_GROUPS> m_GroupCurrentGain{};
  std::array<std::atomic<std::uint32_t>, MAX_VOICES> m_Ended{};
  std::atomic<std::uint64_t> m_FramesRendered{0};
};

}  // namespace kolva
