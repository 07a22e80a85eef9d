#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/engine/EngineSystem.hpp"

namespace kolva {

class AudioDevice;
class ClipDecoder;

/// The engine's sound: owns the Mixer, the clip cache and the mixer groups,
/// and hands voices to AudioSource components. Added once to the Engine (in
/// StepPhase::EndOfStep) and lives as long as it; game code reaches it with
/// engine.FindSystem<AudioSystem>(). Every method is for the main thread.
///
/// Output is either a sound device (AttachDevice; a backend makes it), whose
/// callback runs the mixer on the device's thread, or offline rendering, in which OnStep renders exactly
/// the frames of one fixed step (800 at 48 kHz and 60 steps a second) so that
/// the audio clock runs in step with the simulation (headless runs, tests).
/// Either way, what the game asks for (play, stop, volume, group values)
/// travels through the mixer's lock-free command queue and takes effect at
/// the start of the next rendered block; booked starts land on their frame.
///
/// Groups: "Master" (parameter "MasterVol"), "Sound" ("SoundVol") and
/// "Music" ("MusicVol") exist from the start; every group feeds Master.
/// Parameters are volumes in decibels: -80 dB or less is silence, 0 dB unity.
class AudioSystem final : public EngineSystem {
 public:
  enum class Output : std::uint8_t {
    Offline,  ///< rendered in OnStep, in step with the simulation
    Device,   ///< a sound device plays the mixer
    Silent,   ///< SDL's dummy driver runs the mixer (no sound device)
  };

  /// Frames OnStep renders in offline mode.
  static constexpr int OFFLINE_STEP_FRAMES = AUDIO_SAMPLE_RATE / 60;
  /// Frames per device callback a backend should ask for (a power of two:
  /// SDL's dummy driver needs it).
  static constexpr int DEVICE_BUFFER_FRAMES = 1024;

  /// Offline output (what CreateOffline gives).
  AudioSystem();
  /// Offline output, for headless runs and tests.
  static std::unique_ptr<AudioSystem> CreateOffline();

  /// Closes the device (the callback has stopped when this returns).
  ~AudioSystem() override;

  /// The mixer a device renders; lives as long as this system. For backends
  /// opening a device (its callback calls Mixer::Render).
  Mixer& GetMixer() { return *m_Mixer; }
  /// Hands output to `device`, made to render GetMixer() and still paused
  /// (Device: a sound card; Silent: a driver nobody hears), and starts it.
  /// Between steps, on the main thread: offline rendering stops here.
  void AttachDevice(std::unique_ptr<AudioDevice> device, Output output);
  /// A device is being opened and will be attached (a backend opening it in
  /// the background): clips that play meanwhile are decoded for it.
  void SetDeviceExpected(bool expected) { m_DeviceExpected = expected; }

  /// Offline output: renders OFFLINE_STEP_FRAMES frames. Nothing otherwise.
  void OnStep(Engine& engine) override;

  Output GetOutput() const { return m_Output; }

  /// The audio clock: frames rendered ÷ AUDIO_SAMPLE_RATE, in seconds. It
  /// advances with the samples actually rendered, not with the frame clock.
  double GetAudioTime() const { return AudioFrameToTime(m_Mixer->GetFramesRendered()); }
  std::uint64_t GetFramesRendered() const { return m_Mixer->GetFramesRendered(); }

  /// Sets the group volume exposed as `parameter` ("SoundVol") to `decibels`,
  /// smoothed over the next rendered block. Unknown names log an error and
  /// return false.
  bool SetGroupParameter(std::string_view parameter, float decibels);
  /// The last value set for `parameter` (0 dB at first); false when unknown.
  bool GetGroupParameter(std::string_view parameter, float& decibels) const;
  /// Adds a group fed into Master whose volume is exposed as `parameter`.
  /// Returns its index, or -1 (logged) when the name is taken or the mixer
  /// has no group left. Set up before sources name the group.
  int AddGroup(std::string name, std::string parameter);
  /// Index of the group called `name`, or -1.
  int FindGroup(std::string_view name) const;

  /// The clip of the WAV file at `path`, one per path (the cache shares it).
  /// Reads the header only: a file that is missing or broken is reported
  /// once and gives nullptr from then on; the frames are decoded when the
  /// clip plays (PrepareToPlay). Load time.
  std::shared_ptr<const AudioClip> LoadClip(const std::string& path);
  /// Gets `clip` ready to play now: opens its file the first time, and when
  /// somebody can hear it starts decoding it (offline with a block listener:
  /// whole, at once, so the rendering stays in step; through a sound device:
  /// on the decoding thread, a block ahead of the mixer). Nothing is decoded
  /// where nobody listens (SDL's dummy driver, offline without a listener):
  /// the clip then plays silently for its length. False when it cannot play.
  bool PrepareToPlay(const std::shared_ptr<const AudioClip>& clip);
  /// Whether what the mixer renders reaches anyone (a sound device, or a
  /// block listener offline).
  bool IsAudible() const {
    return m_Output == Output::Device || (m_Output == Output::Offline && (m_Listener || m_DeviceExpected));
  }
  /// Waits until the decoding thread has caught up (tests).
  void WaitForDecoding();
  /// Clips longer than this many frames give back their decoded frames when
  /// no voice plays them any more (music; short sounds stay decoded).
  static constexpr std::uint32_t LONG_CLIP_FRAMES = AUDIO_SAMPLE_RATE * 5;

  /// Offline output: called after every rendered block with its interleaved
  /// stereo samples, frame count and the frame number of its first frame.
  /// The samples are valid during the call. Tests capture output with it.
  using BlockListener = std::function<void(const float* samples, int frames, std::uint64_t firstFrame)>;
  void SetBlockListener(BlockListener listener) { m_Listener = std::move(listener); }

  // --- voices, for AudioSource ------------------------------------------------
  /// A free voice index, or -1 (logged once) when all are taken.
  int AcquireVoice();
  /// Stops the voice and makes it free again.
  void ReleaseVoice(int voice);
  /// A new play number, never 0.
  std::uint32_t NextSequence() { return ++m_Sequence; }
  /// Queues `command`; `clip` (may be null) is kept alive for the mixer
  /// until the voice's last play has ended or been stopped, then let go.
  /// When the mixer's queue is full the command waits, in order, behind the
  /// others and is handed over in later steps: none is lost, so a stop always
  /// stops and a booked start always lands (late only if its frame passed).
  void Submit(const MixerCommand& command, const std::shared_ptr<const AudioClip>& clip = nullptr);
  /// True once the play numbered `sequence` on `voice` has ended or stopped.
  bool HasEnded(int voice, std::uint32_t sequence) const { return m_Mixer->GetEndedSequence(voice) == sequence; }

 private:
  /// Hands waiting commands to the mixer, oldest first, while it takes them.
  void FlushBacklog();

  struct Group {
    std::string name;
    std::string parameter;
    float decibels = 0.0f;
  };

  /// Whether any voice still holds `clip`.
  bool IsHeld(const AudioClip& clip) const;

  std::unique_ptr<Mixer> m_Mixer;
  std::unique_ptr<AudioDevice> m_Device;
  std::unique_ptr<ClipDecoder> m_Decoder;  // made when a clip first needs it
  Output m_Output = Output::Offline;
  std::vector<Group> m_Groups;
  std::vector<int> m_FreeVoices;
  std::uint32_t m_Sequence = 0;
  /// The clips a voice's mixer state may still read: those of its plays
  /// since its last play ended, kept alive until the mixer reports that end.
  struct VoiceClips {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::uint32_t lastSequence = 0;
  };
  /// Lets go of the clips of voices whose last play has ended.
  void ReleaseEndedClips();

  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> m_Clips;
  std::vector<VoiceClips> m_VoiceClips;   // per voice
  std::vector<int> m_VoicesHoldingClips;  // voices with clips to release, unordered
  std::vector<float> m_Scratch;
  std::vector<MixerCommand> m_Backlog;  // commands the full queue refused, oldest first
  std::size_t m_BacklogHead = 0;        // first of m_Backlog not yet handed over
  BlockListener m_Listener;
  bool m_DeviceExpected = false;
  bool m_ReportedNoVoice = false;
  bool m_ReportedQueueFull = false;
};

}  // namespace kolva
