#include "services/audio/AudioDatabaseLoader.hpp"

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
#define KOLVA_GENERATED_AUDIO_DIR "generated/audio"
#endif

namespace kolva {
namespace {

std::shared_ptr<const AudioClip> LoadClip(AudioSystem* system, const std::string& audioDir, const std::string& clip) {
  return system != nullptr ? system->LoadClip(audioDir + "/" + clip) : nullptr;
}

// A clip name is a relative path inside the audio folder: no way out of it.
bool CheckClipName(const DataNode& node, const std::string& clip) {
  const bool bad = clip.empty() || clip[0] == '/' || clip.find("..") != std::string::npos;
  if (bad && node.GetReport() != nullptr) {
    node.GetReport()->AddError(node.GetFileName(), node.GetPath() + "/Clip",
                               "expected a file name inside the audio folder");
  }
  return !bad;
}

void LoadSounds(GameObject& parent, AudioSystem* system, const std::string& path, const std::string& audioDir,
                DataReport& report, std::vector<SoundDatabaseEntry>& out) {
  DataFile file;
  if (!file.Load(path, report)) {
    return;
  }
  const DataNode root = file.GetRoot(report);
  DataNode sounds;
  if (!root.GetArray("sounds", sounds)) {
    return;
  }
  for (std::size_t i = 0; i < sounds.Size(); ++i) {
    const DataNode node = sounds.At(i);
    SoundDatabaseEntry entry;
    int id = -1;
    bool loop = false;
    DataNode variants;
    // Every field is read, so one pass reports all of an entry's problems.
    bool fields = node.GetString("EntryName", entry.EntryName);
    fields = node.GetInt("SoundID", id) && fields;
    fields = (!node.Has("Loop") || node.GetBool("Loop", loop)) && fields;
    fields = node.GetArray("Variants", variants) && fields;
    const auto sound = ESoundFromInt(id);
    if (fields && (!sound || *sound == ESound::EMPTYORINVALID)) {
      report.AddError(node.GetFileName(), node.GetPath() + "/SoundID", "expected a sound id (0 to 21, 100 to 102)");
    }
    if (!fields || !sound || *sound == ESound::EMPTYORINVALID) {
      continue;
    }
    entry.SoundID = *sound;
    for (std::size_t v = 0; v < variants.Size(); ++v) {
      const DataNode variant = variants.At(v);
      std::string clip;
      float volume = 1.0f;
      if (!variant.GetString("Clip", clip) ||
          (variant.Has("Volume") && !variant.GetFloatInRange("Volume", 0.0f, 1.0f, volume)) ||
          !CheckClipName(variant, clip)) {
        continue;
      }
      GameObject& object = parent.GetScene().CreateObject(entry.EntryName + " " + std::to_string(v + 1), &parent);
      AudioSource& source = object.AddComponent<AudioSource>();
      source.SetOutputGroup("Sound");
      source.SetVolume(volume);
      source.SetLoop(loop);
      source.SetClip(LoadClip(system, audioDir, clip));
      entry.AudioSourceVariants.emplace_back(source);
    }
    out.push_back(std::move(entry));
  }
}

void LoadMusic(GameObject& parent, AudioSystem* system, const std::string& path, const std::string& audioDir,
               DataReport& report, std::vector<MusicDatabaseEntry>& out) {
  DataFile file;
  if (!file.Load(path, report)) {
    return;
  }
  const DataNode root = file.GetRoot(report);
  DataNode pieces;
  if (!root.GetArray("music", pieces)) {
    return;
  }
  for (std::size_t i = 0; i < pieces.Size(); ++i) {
    const DataNode node = pieces.At(i);
    MusicDatabaseEntry entry;
    int id = -1, bpm = 0, beats = 0;
    float volume = 1.0f;
    std::string clip;
    bool fields = node.GetString("EntryName", entry.EntryName);
    fields = node.GetInt("MusicID", id) && fields;
    fields = node.GetString("Clip", clip) && fields;
    fields = node.GetIntInRange("BPM", 1, 1000, bpm) && fields;
    fields = node.GetIntInRange("BeatsPerSegment", 1, 1024, beats) && fields;
    fields = (!node.Has("Volume") || node.GetFloatInRange("Volume", 0.0f, 1.0f, volume)) && fields;
    const auto music = EMusicFromInt(id);
    if (fields && !music) {
      report.AddError(node.GetFileName(), node.GetPath() + "/MusicID", "expected a music id (0 to 4)");
    }
    if (!fields || !music || !CheckClipName(node, clip)) {
      continue;
    }
    entry.MusicID = *music;
    GameObject& object = parent.GetScene().CreateObject(entry.EntryName, &parent);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetOutputGroup("Music");
    source.SetVolume(volume);
    source.SetClip(LoadClip(system, audioDir, clip));
    entry.Track = Handle<MusicTrack>(object.AddComponent<MusicTrack>(Handle<AudioSource>(source), bpm, beats));
    out.push_back(std::move(entry));
  }
}

}  // namespace

std::string AudioDatabaseLoader::DefaultAudioDir() {
  return KOLVA_GENERATED_AUDIO_DIR;
}

AudioDatabaseLoader::Tables AudioDatabaseLoader::Load(GameObject& parent, const std::string& dataDir,
                                                      const std::string& audioDir, DataReport& report) {
  Tables tables;
  AudioSystem* system = parent.GetScene().GetEngine().FindSystem<AudioSystem>();
  LoadSounds(parent, system, dataDir + "/audio/sounds.json", audioDir, report, tables.Sounds);
  LoadMusic(parent, system, dataDir + "/audio/music.json", audioDir, report, tables.Music);
  return tables;
}

}  // namespace kolva
