/*
 * Turns the sound and music tables into playable scene objects in two passes. Read walks each file
 * with ForEachEntry, checks every entry and collects plain rows; bad entries and variants are
 * reported and left out there. Build takes the rows as they are, creates the child objects and
 * returns tables of handles to them. File order is kept through both passes, and variant numbers
 * in object names follow from it.
 */
#include "services/audio/AudioDatabaseLoader.hpp"

#include <filesystem>
#include <memory>

#include "platform/audio/AudioSystem.hpp"
#include "platform/data/DataFile.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "services/audio/MusicTrack.hpp"

#ifndef KOLVA_GENERATED_AUDIO_DIR
// Used only when the build does not define the folder itself.
#define KOLVA_GENERATED_AUDIO_DIR "generated/audio"
#endif

namespace kolva {
namespace {

using ClipRow = AudioDatabaseLoader::ClipRow;

/// Calls `read` with each element of the array `key` of the table `file`
/// (relative to `dataDir`); a file that cannot be read or has no such array
/// is reported.
template <class ReadEntry>
void ForEachEntry(const std::string& dataDir, const char* file, const char* key, DataReport& report, ReadEntry read) {
  DataFile table;
  // A file that fails to load ends this table only; Read still goes on to the other one.
  if (!table.Load((std::filesystem::path(dataDir) / file).string(), report, file)) {
    return;
  }
  DataNode entries;
  if (!table.GetRoot(report).GetArray(key, entries)) {
    return;
  }
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    read(entries.At(i));
  }
}

/// The "Clip" and optional "Volume" of `node`. A clip name is a relative
/// path inside the audio folder: no way out of it.
bool ReadClip(const DataNode& node, ClipRow& out) {
  // The JSON path travels with the row, so a later check can still point at the place in the file.
  out.Path = node.GetPath();
  bool ok = node.GetString("Clip", out.Clip);
  // The read stands left of &&, so a bad Clip does not keep Volume from being checked. Without a
  // Volume the row keeps its default of 1.0.
  ok = (!node.Has("Volume") || node.GetFloatInRange("Volume", 0.0f, 1.0f, out.Volume)) && ok;
  // Two dots anywhere are refused, not just as a folder step, so a name like "a..b.wav" is
  // rejected too.
  if (ok && (out.Clip.empty() || out.Clip[0] == '/' || out.Clip.find("..") != std::string::npos)) {
    node.Child("Clip").Error("expected a file name inside the audio folder");
    return false;
  }
  return ok;
}

std::shared_ptr<const AudioClip> LoadClip(AudioSystem* system, const std::string& audioDir, const std::string& clip) {
  return system != nullptr ? system->LoadClip(audioDir + "/" + clip) : nullptr;
}

// Common setup for sounds and music. A null clip is still set and the source still returned, so a
// missing file does not change how many sources an entry has.
AudioSource& AddSource(GameObject& object, const char* group, const ClipRow& clip, AudioSystem* system,
                       const std::string& audioDir) {
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetOutputGroup(group);
  source.SetVolume(clip.Volume);
  source.SetClip(LoadClip(system, audioDir, clip.Clip));
  return source;
}

}  // namespace

std::string AudioDatabaseLoader::DefaultAudioDir() {
  return KOLVA_GENERATED_AUDIO_DIR;
}

AudioDatabaseLoader::Rows AudioDatabaseLoader::Read(const std::string& dataDir, DataReport& report) {
  Rows rows;
  ForEachEntry(dataDir, SOUNDS_FILE, "sounds", report, [&rows, &report](const DataNode& node) {
    SoundRow row;
    int id = -1;
    DataNode variants;
    // Every field is read, so one pass reports all of an entry's problems.
    bool fields = node.GetString("EntryName", row.EntryName);
    fields = node.GetInt("SoundID", id) && fields;
    fields = (!node.Has("Loop") || node.GetBool("Loop", row.Loop)) && fields;
    fields = node.GetArray("Variants", variants) && fields;
    const auto sound = ESoundFromInt(id);
    // The id is judged only when all fields were read, so an id that is missing or not a number
    // gets one error instead of two. An id of 50 beside a malformed Loop is reported once Loop is
    // right.
    if (fields && (!sound || *sound == ESound::EMPTYORINVALID)) {
      report.AddError(node.GetFileName(), node.GetPath() + "/SoundID", "expected a sound id (0 to 21, 100 to 102)");
    }
    if (!fields || !sound || *sound == ESound::EMPTYORINVALID) {
      return;
    }
    row.SoundID = *sound;
    // The entry is still added after this error, with an empty list; AudioManager::PlaySound
    // returns early for such a list.
    if (variants.Size() == 0) {
      // Played, it would be silent with nothing said.
      variants.Error("expected at least one variant (a clip to play), got an empty array");
    }
    for (std::size_t v = 0; v < variants.Size(); ++v) {
      // A fresh row for each variant, so a volume never carries over from the one before. A
      // refused variant leaves no gap: of three with the second refused, the third becomes
      // "<EntryName> 2" in Build.
      ClipRow clip;
      if (ReadClip(variants.At(v), clip)) {
        row.Variants.push_back(std::move(clip));
      }
    }
    rows.Sounds.push_back(std::move(row));
  });
  ForEachEntry(dataDir, MUSIC_FILE, "music", report, [&rows, &report](const DataNode& node) {
    MusicRow row;
    int id = -1;
    bool fields = node.GetString("EntryName", row.EntryName);
    fields = node.GetInt("MusicID", id) && fields;
    // A piece has one clip, so Clip and Volume sit on the entry itself rather than in a Variants
    // array.
    fields = ReadClip(node, row.Clip) && fields;
    fields = node.GetIntInRange("BPM", 1, 1000, row.BPM) && fields;
    fields = node.GetIntInRange("BeatsPerSegment", 1, 1024, row.BeatsPerSegment) && fields;
    const auto music = EMusicFromInt(id);
    if (fields && !music) {
      report.AddError(node.GetFileName(), node.GetPath() + "/MusicID", "expected a music id (0 to 4)");
    }
    if (!fields || !music) {
      return;
    }
    row.MusicID = *music;
    rows.Music.push_back(std::move(row));
  });
  return rows;
}

AudioDatabaseLoader::Tables AudioDatabaseLoader::Build(GameObject& parent, const Rows& rows,
                                                       const std::string& audioDir) {
  Tables tables;
  // May be null; the objects and sources are then still created, with no clip.
  AudioSystem* system = parent.GetScene().GetEngine().FindSystem<AudioSystem>();
  Scene& scene = parent.GetScene();
  for (const SoundRow& row : rows.Sounds) {
    SoundDatabaseEntry entry;
    entry.EntryName = row.EntryName;
    entry.SoundID = row.SoundID;
    for (std::size_t v = 0; v < row.Variants.size(); ++v) {
      GameObject& object = scene.CreateObject(row.EntryName + " " + std::to_string(v + 1), &parent);
      AudioSource& source = AddSource(object, "Sound", row.Variants[v], system, audioDir);
      source.SetLoop(row.Loop);
      // The table holds a handle to the source, which stays a component of the child object.
      entry.AudioSourceVariants.emplace_back(source);
    }
    tables.Sounds.push_back(std::move(entry));
  }
  for (const MusicRow& row : rows.Music) {
    MusicDatabaseEntry entry;
    entry.EntryName = row.EntryName;
    entry.MusicID = row.MusicID;
    GameObject& object = scene.CreateObject(row.EntryName, &parent);
    AudioSource& source = AddSource(object, "Music", row.Clip, system, audioDir);
    // The track goes on the same object as its base source and is added after it, because it takes
    // a handle to that source.
    entry.Track =
        Handle<MusicTrack>(object.AddComponent<MusicTrack>(Handle<AudioSource>(source), row.BPM, row.BeatsPerSegment));
    tables.Music.push_back(std::move(entry));
  }
  return tables;
}

AudioDatabaseLoader::Tables AudioDatabaseLoader::Load(GameObject& parent, const std::string& dataDir,
                                                      const std::string& audioDir, DataReport& report) {
  // Problems found by Read do not stop Build: the rows that passed are built, and the caller
  // learns of the rest only from the report.
  return Build(parent, Read(dataDir, report), audioDir);
}

}  // namespace kolva
