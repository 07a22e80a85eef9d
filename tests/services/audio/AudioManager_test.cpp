/*
 * Drives the audio manager with tables made in code and checks volume levels, the choice of sound
 * variants and the change from one piece of music to another. Tests keep copies of the entries
 * they hand over; the copies refer to the same sources and tracks as the manager's, so what plays
 * can be read from outside. Time moves when a test runs steps or seconds, which lets it look at a
 * fade before, during and after its end. Several tests rest on music counting as not playing from
 * the moment its fade-out begins.
 */
#include "services/audio/AudioManager.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AudioTestScene.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

class AudioManagerTest : public AudioTestScene {
 protected:
  SoundDatabaseEntry MakeSound(ESound id, int variants) {
    SoundDatabaseEntry entry;
    entry.EntryName = std::string(ToString(id));
    entry.SoundID = id;
    for (int v = 0; v < variants; ++v) {
      entry.AudioSourceVariants.emplace_back(
          MakeSource(entry.EntryName + " " + std::to_string(v + 1), MarkerClip(48000)));
    }
    return entry;
  }

  MusicDatabaseEntry MakeMusic(EMusic id) {
    MusicDatabaseEntry entry;
    entry.EntryName = std::string(ToString(id));
    entry.MusicID = id;
    // Four beats at 120 a minute make a segment of 2 s, while the clip has 3 s of frames at 48
    // kHz, so the tail of one segment overlaps the start of the next and a looping track needs
    // both its sources.
    entry.Track = Handle<MusicTrack>(MakeTrack(entry.EntryName, MarkerClip(48000 * 3), 120, 4));
    return entry;
  }

  AudioManager& MakeManager(std::vector<SoundDatabaseEntry> sounds, std::vector<MusicDatabaseEntry> music,
                            int musicLevel = 10, int soundLevel = 10) {
    GameObject& root = GetScene().CreateObject("root");
    AudioManager& manager = root.AddComponent<AudioManager>(std::move(sounds), std::move(music));
    RunSteps(1);  // tracks start and make their second source
    manager.Init(musicLevel, soundLevel);
    return manager;
  }

  static int PlayingCount(const SoundDatabaseEntry& entry) {
    int playing = 0;
    for (const auto& v : entry.AudioSourceVariants) {
      playing += v->IsPlaying() ? 1 : 0;
    }
    return playing;
  }

  float Parameter(const char* name) {
    // Starts above 0 dB, the highest level in the table, so a parameter that was not read cannot
    // pass for a real one.
    float db = 1.0f;
    EXPECT_TRUE(audio.GetGroupParameter(name, db));
    return db;
  }
};

TEST_F(AudioManagerTest, VolumeLevelsMapToDecibelsOnTheirOwnParameter) {
  // From level 1 up the value is 4 * level - 40, so level 3 gives -28 and level 7 gives -12. Level
  // 0 leaves that line and drops to -80 instead of -40.
  const std::array<float, 11> table = {-80, -36, -32, -28, -24, -20, -16, -12, -8, -4, 0};
  for (int level = 0; level <= 10; ++level) {
    EXPECT_EQ(AudioManager::LevelToDecibels(level), table[static_cast<size_t>(level)]) << "level " << level;
  }
  AudioManager& manager = MakeManager({}, {}, 3, 7);
  EXPECT_EQ(Parameter("MusicVol"), -28.0f);
  EXPECT_EQ(Parameter("SoundVol"), -12.0f);
  manager.ChangeSoundVolumeLevel(0);
  manager.ChangeMusicVolumeLevel(5);
  EXPECT_EQ(Parameter("SoundVol"), -80.0f);
  EXPECT_EQ(Parameter("MusicVol"), -20.0f);
}

TEST_F(AudioManagerTest, StartUpReadsMusicThenSoundAndClampsStoredLevelsOutOfRange) {
  const TempDir dir;
  GameObject& root = GetScene().CreateObject("Game");
  auto& platform = root.AddComponent<PlatformManager>(std::make_unique<PreferenceStore>(dir.Path()));
  auto& settings = root.AddComponent<SettingsManager>(
      Handle<PlatformManager>(platform), std::vector<DefaultSettingEntry>{{"soundVol", "8"}, {"musicVol", "6"}});
  settings.Init();
  // Both values lie outside 0 to 10: 14 is clamped to 10, which is 0 dB, and -2 to 0, which is -80
  // dB. They must be saved before the manager's Init, which reads them from the settings.
  settings.SaveSetting("musicVol", "14");
  settings.SaveSetting("soundVol", "-2");
  AudioManager& manager =
      root.AddComponent<AudioManager>(std::vector<SoundDatabaseEntry>{}, std::vector<MusicDatabaseEntry>{});
  LogCapture log;
  manager.Init(settings);
  EXPECT_EQ(Parameter("MusicVol"), 0.0f);    // level 10
  EXPECT_EQ(Parameter("SoundVol"), -80.0f);  // level 0
  const auto errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("musicVol holds 14"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("soundVol holds -2"), std::string::npos) << errors[1];
  EXPECT_EQ(settings.LoadSetting("musicVol"), "14");  // the stored text is kept
}

TEST_F(AudioManagerTest, ASoundNeverOverlapsItselfButTwoSoundsDo) {
  SoundDatabaseEntry jump = MakeSound(ESound::Kolva_Jump, 3);
  SoundDatabaseEntry point = MakeSound(ESound::Kolva_Point, 1);
  AudioManager& manager = MakeManager({jump, point}, {});
  // With three variants a later play may pick another source than the one before, so the count
  // stays at 1 only if the manager stops the earlier variant.
  for (int i = 0; i < 20; ++i) {
    manager.PlaySound(ESound::Kolva_Jump);
    RunSteps(1);
    ASSERT_EQ(PlayingCount(jump), 1) << "play " << i;
  }
  manager.PlaySound(ESound::Kolva_Point);
  EXPECT_EQ(PlayingCount(jump), 1);
  EXPECT_EQ(PlayingCount(point), 1);
  manager.StopSound(ESound::Kolva_Jump);
  EXPECT_EQ(PlayingCount(jump), 0);
  EXPECT_EQ(PlayingCount(point), 1);
}

TEST_F(AudioManagerTest, VariantsAreChosenEvenly) {
  SoundDatabaseEntry jump = MakeSound(ESound::Kolva_Jump, 3);
  SoundDatabaseEntry death = MakeSound(ESound::Kolva_Death, 1);
  AudioManager& manager = MakeManager({jump, death}, {});
  std::array<int, 3> counts = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    manager.PlaySound(ESound::Kolva_Jump);
    for (size_t v = 0; v < 3; ++v) {
      counts[v] += jump.AudioSourceVariants[v]->IsPlaying() ? 1 : 0;
    }
    manager.PlaySound(ESound::Kolva_Death);
    ASSERT_TRUE(death.AudioSourceVariants[0]->IsPlaying());
  }
  for (int count : counts) {
    // An even choice gives about 1000 plays per variant. The spread of independent picks is about
    // 26 (the root of 3000 * 1/3 * 2/3), so bounds 150 away are nearly six times that and chance
    // failures are very rare.
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

TEST_F(AudioManagerTest, IdsWithoutEntryAreIgnoredQuietly) {
  AudioManager& manager = MakeManager({MakeSound(ESound::Kolva_Jump, 1)}, {MakeMusic(EMusic::Brannoch)});
  LogCapture log;
  manager.PlaySound(ESound::Raven_Spawn);
  manager.StopSound(ESound::VO_TwoHours);
  manager.PlaySound(ESound::EMPTYORINVALID);
  manager.PlayMusic(EMusic::Brannoch);
  manager.PlayMusic(EMusic::Tindravel);
  EXPECT_TRUE(manager.IsMusicPlaying()) << "an unknown piece leaves the current one playing";
  // Longer than the one-second fade, so a fade begun by the unknown piece would have ended the
  // music by now.
  RunSeconds(1.5f);
  EXPECT_TRUE(manager.IsMusicPlaying());
  EXPECT_EQ(manager.GetCurrentMusic()->GetGameObject().GetName(), "Brannoch");
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

TEST_F(AudioManagerTest, DuplicateIdsAreReportedByName) {
  LogCapture log;
  MakeManager({MakeSound(ESound::Kolva_Jump, 1), MakeSound(ESound::Kolva_Jump, 2)},
              {MakeMusic(EMusic::Harrowind), MakeMusic(EMusic::Harrowind)});
  EXPECT_EQ(log.Count(LogLevel::Error, "Sound Database Duplicated entry: Kolva_Jump"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Music Database Duplicated entry: Harrowind"), 1);
}

TEST_F(AudioManagerTest, PlayMusicStartsAtOnceWhenNothingPlays) {
  AudioManager& manager = MakeManager({}, {MakeMusic(EMusic::Brannoch), MakeMusic(EMusic::Emberdusk)});
  EXPECT_FALSE(manager.IsMusicPlaying());
  manager.PlayMusic(EMusic::Emberdusk);
  EXPECT_TRUE(manager.IsMusicPlaying());
  EXPECT_EQ(manager.GetCurrentMusic()->GetGameObject().GetName(), "Emberdusk");
}

TEST_F(AudioManagerTest, PlayMusicFadesForOneSecondThenStartsTheNewPiece) {
  AudioManager& manager = MakeManager({}, {MakeMusic(EMusic::Brannoch), MakeMusic(EMusic::Quelstead)});
  manager.PlayMusic(EMusic::Brannoch);
  MusicTrack* first = manager.GetCurrentMusic();
  RunSeconds(0.5f);
  manager.PlayMusic(EMusic::Quelstead);
  EXPECT_FALSE(manager.IsMusicPlaying()) << "false as soon as the stop begins";
  RunSeconds(0.5f);
  EXPECT_EQ(manager.GetCurrentMusic(), first);
  EXPECT_GT(first->GetAudioSource(0)->GetVolume(), 0.0f);
  EXPECT_LT(first->GetAudioSource(0)->GetVolume(), 1.0f);
  // Makes 1.05 s since the request, just past the fade of one second; the extra 0.05 s leaves room
  // for whole steps.
  RunSeconds(0.55f);
  ASSERT_TRUE(manager.IsMusicPlaying());
  EXPECT_EQ(manager.GetCurrentMusic()->GetGameObject().GetName(), "Quelstead");
  EXPECT_FALSE(first->GetAudioSource(0)->IsPlaying());
  EXPECT_FALSE(first->GetAudioSource(1)->IsPlaying());
}

TEST_F(AudioManagerTest, PlayingTheSameMusicFadesItOutAndRestartsItFromTheTop) {
  AudioManager& manager = MakeManager({}, {MakeMusic(EMusic::Harrowind)});
  manager.PlayMusic(EMusic::Harrowind);
  MusicTrack* track = manager.GetCurrentMusic();
  RunSeconds(1.2f);
  // Forgets the mark of the first start, so that the one counted at the end belongs to the
  // restart.
  marks.clear();
  manager.PlayMusic(EMusic::Harrowind);
  EXPECT_FALSE(manager.IsMusicPlaying());
  // 0.95 s is still inside the fade and the following 0.2 s takes it to 1.15 s, so the restart
  // falls between the two checks.
  RunSeconds(0.95f);
  EXPECT_FALSE(manager.IsMusicPlaying());
  RunSeconds(0.2f);
  ASSERT_TRUE(manager.IsMusicPlaying());
  EXPECT_EQ(manager.GetCurrentMusic(), track);
  EXPECT_EQ(track->GetAudioSource(0)->GetVolume(), 1.0f);
  EXPECT_EQ(track->GetAudioSource(1)->GetVolume(), 1.0f);
  EXPECT_FALSE(track->GetAudioSource(1)->IsPlaying()) << "the old segment on source 1 goes on at full volume";
  ASSERT_EQ(marks.size(), 1u) << "the clip's first frame played again";
}

TEST_F(AudioManagerTest, StopMusicCallsBackAtOnceWhenSilentAndTwiceAfterAFade) {
  AudioManager& manager = MakeManager({}, {MakeMusic(EMusic::Tindravel)});
  int calls = 0;
  manager.StopMusic(0.6f, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1) << "nothing plays: the callback runs before StopMusic returns";
  manager.StopMusic(0.6f);  // and no callback at all is fine

  manager.PlayMusic(EMusic::Tindravel);
  RunSeconds(0.3f);
  calls = 0;
  // The same callback now runs twice, once the fade of 1 s is over: none after 0.9 s, two after
  // 1.1 s. Whoever passes one must allow for a second run.
  manager.StopMusic(1.0f, [&calls] { ++calls; });
  EXPECT_FALSE(manager.IsMusicPlaying());
  RunSeconds(0.9f);
  EXPECT_EQ(calls, 0);
  RunSeconds(0.2f);
  EXPECT_EQ(calls, 2);
  MusicTrack* track = manager.GetCurrentMusic();
  ASSERT_NE(track, nullptr) << "the stopped track stays current";
  EXPECT_FALSE(track->GetAudioSource(0)->IsPlaying());
  EXPECT_FALSE(track->GetAudioSource(1)->IsPlaying());
}

// The game stops the music on retry and plays the same piece again when the
// next screen fades in, which may be before the stop's fade has ended.
TEST_F(AudioManagerTest, PlayingAPieceWhileItFadesOutKeepsItPlaying) {
  AudioManager& manager = MakeManager({}, {MakeMusic(EMusic::Emberdusk)});
  manager.PlayMusic(EMusic::Emberdusk);
  MusicTrack* track = manager.GetCurrentMusic();
  RunSeconds(0.5f);
  manager.StopMusic(1.0f);
  RunSeconds(0.3f);
  manager.PlayMusic(EMusic::Emberdusk);
  EXPECT_TRUE(manager.IsMusicPlaying()) << "nothing was playing, so it starts at once";
  // The stop's fade had 0.7 s left when the piece began again. Running 2.5 s goes past that
  // moment, and past the first segment of 2 s, so a fade left alive would have lowered the volumes
  // or stopped a source.
  RunSeconds(2.5f);
  EXPECT_TRUE(manager.IsMusicPlaying());
  EXPECT_EQ(track->GetAudioSource(0)->GetVolume(), 1.0f);
  EXPECT_EQ(track->GetAudioSource(1)->GetVolume(), 1.0f);
  EXPECT_TRUE(track->GetAudioSource(0)->IsPlaying()) << "the old fade stopped the restarted loop";
  EXPECT_TRUE(track->GetAudioSource(1)->IsPlaying());
}

TEST_F(AudioManagerTest, TheLatestMusicRequestWins) {
  const MusicDatabaseEntry quelstead = MakeMusic(EMusic::Quelstead);
  AudioManager& manager = MakeManager({}, {MakeMusic(EMusic::Brannoch), quelstead, MakeMusic(EMusic::Tindravel)});
  manager.PlayMusic(EMusic::Brannoch);
  RunSeconds(0.2f);
  manager.PlayMusic(EMusic::Quelstead);  // waits for Brannoch's fade
  RunSeconds(0.2f);
  manager.PlayMusic(EMusic::Tindravel);  // nothing plays now: starts at once
  // Brannoch's fade began at 0.2 s and would end at 1.2 s, where the waiting Quelstead would
  // start. This runs to 1.9 s, so the check shows that the request made at 0.4 s has displaced it.
  RunSeconds(1.5f);
  ASSERT_TRUE(manager.IsMusicPlaying());
  EXPECT_EQ(manager.GetCurrentMusic()->GetGameObject().GetName(), "Tindravel");
  EXPECT_FALSE(quelstead.Track->IsPlaying()) << "two pieces at once";
}

}  // namespace
}  // namespace kolva::testing
