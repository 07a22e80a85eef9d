#pragma once

#include <string>
#include <vector>

#include "services/audio/EMusic.hpp"
#include "services/audio/ESound.hpp"
#include "services/audio/MusicDatabaseEntry.hpp"
#include "services/audio/SoundDatabaseEntry.hpp"

namespace kolva {

class DataReport;
class GameObject;

/// Builds the sound and music tables from `audio/sounds.json` and
/// `audio/music.json` of the data folder: one child object per sound variant
/// (named "<EntryName> <n>") with its prepared AudioSource in group "Sound",
/// and one child object per piece (named after it) with its base source in
/// group "Music" and its MusicTrack. Load time only (reads files).
///
/// Reading (Read) and building (Build) are apart so that the data check can
/// read and check the tables without a scene.
class AudioDatabaseLoader final {
 public:
  /// What Load builds, ready for AudioManager's constructor.
  struct Tables {
    std::vector<SoundDatabaseEntry> Sounds;
    std::vector<MusicDatabaseEntry> Music;
  };

  /// One clip a table names: its file inside the audio folder, its volume,
  /// and the JSON path of the object naming it ("/sounds/3/Variants/0").
  struct ClipRow {
    std::string Clip;
    float Volume = 1.0f;
    std::string Path;
  };
  /// A sound entry as the table gives it.
  struct SoundRow {
    std::string EntryName;
    ESound SoundID = ESound::EMPTYORINVALID;
    bool Loop = false;
    std::vector<ClipRow> Variants;
  };
  /// A music entry as the table gives it.
  struct MusicRow {
    std::string EntryName;
    EMusic MusicID = EMusic::Brannoch;
    ClipRow Clip;
    int BPM = 0;
    int BeatsPerSegment = 0;
  };
  /// Both tables as read; every row is complete and valid.
  struct Rows {
    std::vector<SoundRow> Sounds;
    std::vector<MusicRow> Music;
  };

  /// The file names messages use, relative to the data folder.
  static constexpr const char* SOUNDS_FILE = "audio/sounds.json";
  static constexpr const char* MUSIC_FILE = "audio/music.json";

  /// Where the build put the generated WAV files (the build tree).
  static std::string DefaultAudioDir();

  /// Reads both tables under `dataDir`. A field that is wrong goes to
  /// `report` (file, JSON path, what was expected) and its entry, or its
  /// variant, is left out.
  static Rows Read(const std::string& dataDir, DataReport& report);

  /// Creates the objects of `rows` under `parent`. Clips are read from
  /// `audioDir` through the engine's AudioSystem (none loaded without one);
  /// a clip that is missing or broken gives one error naming the file (from
  /// the AudioSystem) and its source stays silent.
  static Tables Build(GameObject& parent, const Rows& rows, const std::string& audioDir);

  /// Read, then Build.
  static Tables Load(GameObject& parent, const std::string& dataDir, const std::string& audioDir, DataReport& report);
};

}  // namespace kolva
