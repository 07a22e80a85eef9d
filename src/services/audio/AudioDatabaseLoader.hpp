#pragma once

#include <string>
#include <vector>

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
class AudioDatabaseLoader final {
 public:
  /// What Load builds, ready for AudioManager's constructor.
  struct Tables {
    std::vector<SoundDatabaseEntry> Sounds;
    std::vector<MusicDatabaseEntry> Music;
  };

  /// Where the build put the generated WAV files (the build tree).
  static std::string DefaultAudioDir();

  /// Reads the tables under `dataDir` and creates the objects under `parent`.
  /// Clips are read from `audioDir` through the engine's AudioSystem (none
  /// loaded without one). A table field that is wrong goes to `report`
  /// (file, JSON path, what was expected) and its entry is left out. A clip
  /// that is missing or broken gives one error naming the file (from the
  /// AudioSystem) and its source stays silent.
  static Tables Load(GameObject& parent, const std::string& dataDir, const std::string& audioDir, DataReport& report);
};

}  // namespace kolva
