#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/ComponentType.hpp"
#include "platform/scene/Handle.hpp"
#include "services/audio/EMusic.hpp"
#include "services/audio/ESound.hpp"
#include "services/audio/MusicDatabaseEntry.hpp"
#include "services/audio/MusicTrack.hpp"
#include "services/audio/SoundDatabaseEntry.hpp"

namespace kolva {

class AudioClip;

class SettingsManager;

/// The one entry point for sound: plays and stops sound effects by id,
/// switches the music by id with a fade, and maps the two volume levels
/// (0..10) onto the mixer parameters "SoundVol" and "MusicVol". A component
/// of the game root; Init runs once at start-up after the settings. Ids
/// without an entry are ignored. Main thread only.
class AudioManager final : public Component {
 public:
  KOLVA_COMPONENT(AudioManager, Component)

  static constexpr const char* PARAM_SOUND = "SoundVol";
  static constexpr const char* PARAM_MUSIC = "MusicVol";
  static constexpr const char* SOUND_SETTING = "soundVol";
  static constexpr const char* MUSIC_SETTING = "musicVol";
  /// Seconds of the fade when one piece of music replaces another.
  static constexpr float MUSIC_SWITCH_FADE = 1.0f;
  /// The volume levels a setting may hold; stored values outside are clamped.
  static constexpr int MIN_VOLUME_LEVEL = 0;
  static constexpr int MAX_VOLUME_LEVEL = 10;

  /// The tables, as AudioDatabaseLoader builds them (sources and tracks on
  /// child objects of this component's object).
  AudioManager(std::vector<SoundDatabaseEntry> soundEntries, std::vector<MusicDatabaseEntry> musicEntries);

  /// Builds the id maps, then reads and applies the stored "musicVol", then
  /// reads and applies "soundVol" (each clamped to 0..10 as it is read).
  /// `settings` must be initialised; it is used for this call only.
  void Init(const SettingsManager& settings);
  /// The same with the levels given (tests, tools without settings).
  void Init(int musicLevel, int soundLevel);

  /// Plays one variant, chosen at random, after stopping any variant of the
  /// same id that is still playing (a sound never overlaps itself).
  void PlaySound(ESound sound);
  /// Stops every playing variant of the id.
  void StopSound(ESound sound);
  /// Fades the current music out over 1 s, then starts `music` from its
  /// beginning (the same piece restarts). At once when nothing plays. Of two
  /// requests made during one fade, the later wins: the earlier one's piece
  /// does not start when the fade ends.
  void PlayMusic(EMusic music);
  /// Fades the current music out over `fadeTime` s, then calls
  /// `onStopCallback` (may be empty) once per source of the track (earlier,
  /// when the same track is played again before its fade has ended); when no
  /// music plays, calls it at once, before returning.
  void StopMusic(float fadeTime, std::function<void()> onStopCallback = {});
  /// There is a current track and it plays (false as soon as a stop begins).
  bool IsMusicPlaying() const;

  /// Sets "SoundVol" for volume level `lvl`.
  void ChangeSoundVolumeLevel(int lvl);
  /// Sets "MusicVol" for volume level `lvl`.
  void ChangeMusicVolumeLevel(int lvl);
  /// Level 0 is -80 dB (silence); any other L is 4 L - 40 dB. Not clamped.
  static float LevelToDecibels(int lvl);

  /// The folder the tables' clips were read from (set by whoever builds
  /// the tables; empty: none).
  void SetClipDir(std::string dir) { m_ClipDir = std::move(dir); }
  const std::string& GetClipDir() const { return m_ClipDir; }
  /// The clip `file` of that folder ("sounds/splash_sting.ogg"), for a sound
  /// a screen plays on a source of its own rather than through the tables
  /// (so it neither draws from the game's random source nor adds to what the
  /// scene holds between screens). nullptr, after one error from the audio
  /// system, when it is missing; nullptr without an audio system or folder.
  /// Load time.
  std::shared_ptr<const AudioClip> LoadClip(const std::string& file) const;

  /// The track last started by PlayMusic, or nullptr before the first. The
  /// track lives on a child object of this component's object; the pointer
  /// is for the duration of the caller's work only.
  MusicTrack* GetCurrentMusic() const { return m_CurrentMusic.Get(); }

 private:
  void SetParameter(const char* parameter, int lvl);
  void BuildMaps();

  std::vector<SoundDatabaseEntry> m_SoundEntries;
  std::vector<MusicDatabaseEntry> m_MusicEntries;
  std::map<ESound, std::vector<Handle<AudioSource>>> m_Sounds;
  std::map<EMusic, Handle<MusicTrack>> m_Music;
  Handle<MusicTrack> m_CurrentMusic;
  unsigned m_MusicRequest = 0;  // numbers PlayMusic calls; a deferred start runs only for the latest
  std::string m_ClipDir;
};

}  // namespace kolva
