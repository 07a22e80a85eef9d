/*
 * Checks the game's sound and music tables together with the generated clips they name. Tables
 * come in through the loader, which sends problems to a data report and the log and still returns
 * the entries it could use. The first tests compare tables with ids and scores, one feeds in
 * broken files of its own, and the last two read the samples: sounds must fade before their clip
 * ends, and looped music must match a sum computed from the clip. Samples are interleaved stereo,
 * so frame i lies at 2 * i and 2 * i + 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "AudioTestScene.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioFormat.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"
#include "services/audio/AudioManager.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

class AudioTablesTest : public AudioTestScene {
 protected:
  AudioDatabaseLoader::Tables LoadGameTables(DataReport& report) {
    GameObject& root = GetScene().CreateObject("audio");
    return AudioDatabaseLoader::Load(root, KOLVA_TEST_DATA_DIR, KOLVA_GENERATED_AUDIO_DIR, report);
  }

  // The value of line `key <value>` of a score.
  static double ScoreValue(const std::string& path, const std::string& key) {
    // The first line whose first word is the key and whose second is a number wins, so tempo 120
    // gives 120. A missing file, a missing key or a value that is no number ends in -1, which
    // matches no real tempo or beat count.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string first;
      double value = 0.0;
      if (words >> first && first == key && words >> value) {
        return value;
      }
    }
    return -1.0;
  }
};

TEST_F(AudioTablesTest, EverySoundAndMusicIdHasAnEntryWithClips) {
  DataReport report;
  LogCapture log;
  const auto tables = LoadGameTables(report);
  EXPECT_FALSE(report.HasErrors()) << report.ToString();
  EXPECT_TRUE(log.At(LogLevel::Error).empty());

  std::map<ESound, const SoundDatabaseEntry*> sounds;
  for (const auto& entry : tables.Sounds) {
    EXPECT_EQ(entry.EntryName, ToString(entry.SoundID));
    EXPECT_TRUE(sounds.emplace(entry.SoundID, &entry).second) << "twice: " << entry.EntryName;
    for (const auto& variant : entry.AudioSourceVariants) {
      ASSERT_NE(variant->GetClip(), nullptr) << entry.EntryName;
      EXPECT_GT(variant->GetClip()->GetFrameCount(), 0u);
      EXPECT_EQ(variant->GetOutputGroup(), "Sound");
    }
  }
  // The ids have gaps; numbers without a sound convert to an empty value and are skipped.
  for (int id = 0; id <= 102; ++id) {
    const auto sound = ESoundFromInt(id);
    if (!sound) {
      continue;
    }
    // Has to stop the test on failure: operator[] below would insert a null pointer for a missing
    // id, and the next line reads through it.
    ASSERT_EQ(sounds.count(*sound), 1u) << ToString(*sound);
    EXPECT_FALSE(sounds[*sound]->AudioSourceVariants.empty()) << ToString(*sound);
  }
  for (ESound frequent : {ESound::Kolva_Jump, ESound::Kolva_DoubleJump, ESound::Kolva_Point}) {
    EXPECT_GE(sounds[frequent]->AudioSourceVariants.size(), 2u) << ToString(frequent);
  }
  for (ESound looped : {ESound::Kolva_Powerup_Loop, ESound::Kolva_Glitch_Loop}) {
    EXPECT_TRUE(sounds[looped]->AudioSourceVariants[0]->GetLoop()) << ToString(looped);
  }

  ASSERT_EQ(tables.Music.size(), 5u);
  for (int id = 0; id < 5; ++id) {
    const auto& entry = tables.Music[static_cast<size_t>(id)];
    EXPECT_EQ(static_cast<int>(entry.MusicID), id);
    ASSERT_NE(entry.Track.Get(), nullptr);
    EXPECT_NE(entry.Track->GetGameObject().GetComponent<AudioSource>()->GetClip(), nullptr);
  }
}

TEST_F(AudioTablesTest, MusicTableMatchesItsScoresAndTailsStayWithinOneSegment) {
  DataReport report;
  const auto tables = LoadGameTables(report);
  for (const auto& entry : tables.Music) {
    const MusicTrack& track = *entry.Track.Get();
    const std::string score = std::string(KOLVA_TEST_DATA_DIR) + "/audio/music/" + entry.EntryName + ".score";
    EXPECT_EQ(ScoreValue(score, "tempo"), track.GetBPM()) << score;
    EXPECT_EQ(ScoreValue(score, "beats"), track.GetBeatsPerSegment()) << score;
    const double length = track.GetGameObject().GetComponent<AudioSource>()->GetClip()->GetLength();
    // A segment's tail sounds on while the next one plays. Kept within two segments, a tail is
    // over before a third begins, so no more than two overlap; with 32 beats at 120 a minute a
    // segment is 16 s and the clip must be longer than 16 s and at most 32 s.
    EXPECT_GT(length, track.GetSegmentLength()) << entry.EntryName << " has no tail";
    EXPECT_LE(length, 2.0 * track.GetSegmentLength()) << entry.EntryName << " rings longer than a segment";
  }
}

TEST_F(AudioTablesTest, ABrokenEntryIsReportedOnceAndStaysSilent) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/data/audio");
  std::filesystem::create_directories(dir.Path() + "/wav");
  std::ofstream(dir.Path() + "/wav/broken.wav") << "RIFF....WAVEnot really";
  // Four kinds of trouble in order: a file that is not there, one that is no valid WAV, an id
  // without a sound, and a path that leads out of the clip folder.
  std::ofstream(dir.Path() + "/data/audio/sounds.json") << R"({"sounds": [
    {"EntryName": "Kolva_Jump", "SoundID": 0, "Variants": [{"Clip": "missing.wav"}]},
    {"EntryName": "Kolva_Point", "SoundID": 2, "Variants": [{"Clip": "broken.wav"}]},
    {"EntryName": "Nonsense", "SoundID": 57, "Variants": [{"Clip": "broken.wav"}]},
    {"EntryName": "Escape", "SoundID": 17, "Variants": [{"Clip": "../../etc/passwd"}]}
  ]})";
  std::ofstream(dir.Path() + "/data/audio/music.json") << R"({"music": [
    {"EntryName": "Brannoch", "MusicID": 0, "Clip": "gone.wav", "BPM": "fast", "BeatsPerSegment": 32}
  ]})";

  LogCapture log;
  DataReport report;
  GameObject& root = GetScene().CreateObject("audio");
  const auto tables = AudioDatabaseLoader::Load(root, dir.Path() + "/data", dir.Path() + "/wav", report);

  const auto errors = log.At(LogLevel::Error);
  auto mentions = [&errors](const std::string& text) {
    return std::count_if(errors.begin(), errors.end(),
                         [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_EQ(mentions("missing.wav"), 1);
  EXPECT_EQ(mentions("broken.wav"), 1) << "one error, though two entries name the file";
  const std::string messages = report.ToString();
  EXPECT_NE(messages.find("/sounds/2/SoundID"), std::string::npos) << messages;
  EXPECT_NE(messages.find("/sounds/3/Variants/0/Clip"), std::string::npos) << messages;
  EXPECT_NE(messages.find("/music/0/BPM"), std::string::npos) << messages;

  ASSERT_EQ(tables.Sounds.size(), 3u);  // the unknown id is left out
  EXPECT_EQ(tables.Sounds[0].AudioSourceVariants[0]->GetClip(), nullptr);
  EXPECT_EQ(tables.Sounds[1].AudioSourceVariants[0]->GetClip(), nullptr);
  // The refused path leaves its entry in place but without a variant, whereas a file that fails to
  // load above leaves a variant with a null clip.
  EXPECT_TRUE(tables.Sounds[2].AudioSourceVariants.empty());
  EXPECT_TRUE(tables.Music.empty());

  AudioManager& manager = root.AddComponent<AudioManager>(tables.Sounds, tables.Music);
  manager.Init(10, 10);
  manager.PlaySound(ESound::Kolva_Jump);
  manager.PlaySound(ESound::UI_Click);
  manager.PlayMusic(EMusic::Brannoch);
  RunSteps(10);
  EXPECT_TRUE(marks.empty());
}

// A sound that does not loop ends in its own decay: nothing of it is still
// sounding when the clip runs out (a note or phrase cut off by the clip's end
// is heard as a chopped ending). Each 10 ms of the last 50 ms stays 26 dB
// below the clip's peak.
TEST_F(AudioTablesTest, SoundsThatDoNotLoopDieAwayBeforeTheirClipEnds) {
  DataReport report;
  const auto tables = LoadGameTables(report);
  ASSERT_FALSE(tables.Sounds.empty());
  constexpr std::int64_t WINDOW = AUDIO_SAMPLE_RATE / 100;
  for (const auto& entry : tables.Sounds) {
    for (const auto& variant : entry.AudioSourceVariants) {
      if (variant->GetLoop()) {
        continue;
      }
      const AudioClip& clip = *variant->GetClip();
      // Brings the frames in before they are read; the clip may have given them back while nobody
      // played it.
      ASSERT_TRUE(clip.Load()) << clip.GetName();
      const auto c = [&clip](std::int64_t i) { return clip.GetSample(static_cast<std::uint32_t>(i)); };
      const std::int64_t frames = clip.GetFrameCount();
      float peak = 0.0f;
      for (std::int64_t i = 0; i < 2 * frames; ++i) {
        peak = std::max(peak, std::fabs(c(i)));
      }
      float loudestEnd = 0.0f;
      // Walks the last five windows of 10 ms. A clip shorter than 50 ms starts at 0, and a window
      // that would run past the end is left out.
      for (std::int64_t from = std::max<std::int64_t>(0, frames - 5 * WINDOW); from + WINDOW <= frames;
           from += WINDOW) {
        double sum = 0.0;
        for (std::int64_t i = 2 * from; i < 2 * (from + WINDOW); ++i) {
          sum += static_cast<double>(c(i)) * c(i);
        }
        loudestEnd = std::max(loudestEnd, static_cast<float>(std::sqrt(sum / (2.0 * WINDOW))));
      }
      // 0.05 of the peak is 20 * log10(0.05), about -26 dB. The comparison is strict, so a clip of
      // pure silence fails too.
      EXPECT_LT(loudestEnd, 0.05f * peak) << clip.GetName() << " is cut off at its end";
    }
  }
}

// Each generated piece, looped by its track across three seams, sums the
// tail of one segment and the head of the next sample for sample, and no
// step between two samples near a seam is larger than the clip's own largest.
TEST_F(AudioTablesTest, LoopedMusicHasNoClickAtTheSeams) {
  DataReport report;
  const auto tables = LoadGameTables(report);
  ASSERT_FALSE(tables.Music.empty());
  for (const auto& entry : tables.Music) {
    MusicTrack& track = *entry.Track.Get();
    const AudioClip& clip = *track.GetGameObject().GetComponent<AudioSource>()->GetClip();
    ASSERT_TRUE(clip.Load()) << clip.GetName();
    const auto c = [&clip](std::int64_t i) { return clip.GetSample(static_cast<std::uint32_t>(i)); };
    const std::int64_t clipFrames = clip.GetFrameCount();
    // The largest jump between neighbouring frames of the same channel, which serves as the limit
    // for the jumps at the seams.
    float clipStep = 0.0f;
    for (std::int64_t i = 1; i < clipFrames; ++i) {
      for (int ch = 0; ch < 2; ++ch) {
        clipStep = std::max(clipStep, std::fabs(c(2 * i + ch) - c(2 * (i - 1) + ch)));
      }
    }
    {
      // The render starts and ends at rest; read from the master the build
      // encodes the played file from (a lossy codec rings a little there).
      std::string master = clip.GetName();
      master.replace(master.size() - 4, 4, ".wav");
      const std::shared_ptr<const AudioClip> wav = AudioClip::LoadFile(master);
      ASSERT_NE(wav, nullptr) << master;
      const std::int64_t wavFrames = wav->GetFrameCount();
      const auto w = [&wav](std::int64_t i) { return wav->GetSample(static_cast<std::uint32_t>(i)); };
      EXPECT_LT(std::fabs(w(0)) + std::fabs(w(1)), 1e-3f) << entry.EntryName << " starts on a step";
      EXPECT_LT(std::fabs(w(2 * wavFrames - 1)), 1e-3f) << entry.EntryName << " ends on a step";
    }

    std::vector<float> heard;
    audio.SetBlockListener(
        [&heard](const float* s, int frames, std::uint64_t) { heard.insert(heard.end(), s, s + 2 * frames); });
    RunSteps(1);
    // The step before this lets the track start; clearing afterwards puts the first frame heard at
    // the start of the first segment.
    heard.clear();
    track.Play();
    const float segment = track.GetSegmentLength();
    RunSeconds(segment * 3.0f + 1.0f);
    track.Stop(0.0f, {});
    RunSteps(2);
    // The listener writes into heard, which ends with this pass of the loop, so it must be taken
    // off here.
    audio.SetBlockListener({});
    ASSERT_TRUE(clip.Load()) << "a piece nobody plays gives its frames back; read it again";

    const double needed = 3.0 * segment + 0.2;
    // The last seam is read up to 4800 frames past its position; the spare 0.2 s covers this at 48
    // kHz (0.1 s) and keeps the indexing inside heard.
    ASSERT_GT(heard.size(), static_cast<size_t>(2 * AudioTimeToFrame(needed)));
    double start = 0.0;
    for (int seam = 1; seam <= 3; ++seam) {
      const std::int64_t prev = AudioTimeToFrame(start);
      // Adds up in seconds as a double and converts the sum, so rounding to frames does not pile
      // up from seam to seam.
      start += static_cast<double>(segment);
      const std::int64_t at = AudioTimeToFrame(start);
      float seamStep = 0.0f;
      float worstError = 0.0f;
      for (std::int64_t i = at - 4800; i < at + 4800; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
          const std::int64_t o = 2 * i + ch;
          // Before the seam only the earlier segment counts; from it on, its tail and the new head
          // are added. At 100 frames past the seam that is the clip at segment length + 100 plus
          // the clip at 100. Frames beyond the clip count as zero.
          const float expected = (i - prev < clipFrames ? c(2 * (i - prev) + ch) : 0.0f) +
                                 (i >= at && i - at < clipFrames ? c(2 * (i - at) + ch) : 0.0f);
          worstError = std::max(worstError, std::fabs(heard[static_cast<size_t>(o)] - expected));
          seamStep = std::max(seamStep, std::fabs(heard[static_cast<size_t>(o)] - heard[static_cast<size_t>(o - 2)]));
        }
      }
      EXPECT_LT(worstError, 1e-4f) << entry.EntryName << " seam " << seam << " is not sample-exact";
      EXPECT_LE(seamStep, clipStep + 1e-4f) << entry.EntryName << " clicks at seam " << seam;
    }
  }
}

}  // namespace
}  // namespace kolva::testing
