/*
 * Sets up each run from the request made before it, keeps the recorder and the shadow in step
 * while it lasts, and settles the result when it ends. Begin uses up the request, chooses the
 * random state and the clock shift, and connects the steed's input to the recorder; Leave
 * disconnects it. A daily run closes a circle through one file: End stores a new best there, and
 * StartShadow reads it when a later daily run begins.
 */
#include "flow/RunRecords.hpp"

#include <filesystem>

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/DailyRun.hpp"
#include "flow/ShadowSteed.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/InputManager.hpp"
#include "player/Player.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva {

// Replaces a request not yet used: the last call before Begin decides.
void RunRecords::PlayDailyNext(const CalendarDate& date) {
  m_NextRun = NextRun::Daily;
  m_NextDailyDate = date;
}

void RunRecords::WatchNext(const RunRecording& recording) {
  m_NextRun = NextRun::Watch;
  // The caller may pass the stored recording itself, which then needs no copy.
  if (&recording != &m_ToWatch) {
    m_ToWatch = recording;
  }
}

void RunRecords::Begin(Engine& engine, GameObject* steedObject, const std::string& version) {
  // Before the world is shown: everything the run draws from the random
  // source comes after this.
  Random& random = engine.GetRandom();
  const NextRun kind = m_NextRun;
  // Cleared at once, so the run after this one is an ordinary run unless asked for again.
  m_NextRun = NextRun::AsItComes;
  m_Daily.reset();
  if (ShadowSteed* shadow = m_Shadow.Get()) {
    shadow->Stop();
  }
  const Player* steed = steedObject != nullptr ? steedObject->GetComponent<Player>() : nullptr;
  const double clock = engine.GetClock().GetTime();
  // A run played again reads the clock of the run it replays.
  const double shift = kind == NextRun::Watch ? clock - m_ToWatch.clock : 0.0;
  for (const EPrefab id : Game::LevelCycle()) {
    if (World* world = Game::Prefabs().GetInstanceComponent<World>(id)) {
      world->RunClockShift = shift;
    }
  }
  switch (kind) {
    case NextRun::Watch:
      random.SetState(m_ToWatch.randomState);
      // A watched daily run therefore counts as daily too; End returns before it could enter the
      // day's best.
      m_Daily = m_ToWatch.daily;
      m_Recorder.BeginPlayback(m_ToWatch);
      Log::Info("Watching a run again ({0} points)", m_ToWatch.points);
      break;
    case NextRun::Daily: {
      const std::uint64_t seed = DailyRun::SeedFor(m_NextDailyDate);
      random.Seed(seed);
      m_Daily = m_NextDailyDate;
      // The state is taken after seeding, so playback can restore it directly without going
      // through the seed.
      m_Recorder.BeginRecording(random.GetState(), clock, m_Daily, seed, version);
      Log::Info("Today's run, {0}", m_NextDailyDate.ToString());
      StartShadow(m_NextDailyDate, steed, version);
      break;
    }
    case NextRun::AsItComes:
      m_Recorder.BeginRecording(random.GetState(), clock, std::nullopt, 0, version);
      break;
  }
  // The input manager is given a pointer to this object's recorder, so the recorder must outlive
  // that link, which Leave cuts.
  if (InputManager* input = steedObject != nullptr ? steedObject->GetComponent<InputManager>() : nullptr) {
    input->SetPresses(&m_Recorder);
  }
}

void RunRecords::Step(float deltaTime, const Player* steed) {
  // The recorder goes first, because the shadow's step is read from it just below.
  m_Recorder.Step(deltaTime, steed);
  if (ShadowSteed* shadow = m_Shadow.Get()) {
    shadow->Step(m_Recorder.GetRunStep(), steed != nullptr && !steed->IsDead());
  }
}

void RunRecords::Leave() {
  if (ShadowSteed* shadow = m_Shadow.Get()) {
    shadow->Stop();
  }
  if (InputManager* input = Game::Prefabs().GetInstanceComponent<InputManager>(EPrefab::PlayerObject)) {
    input->SetPresses(nullptr);
  }
}

std::string RunRecords::BestDailyRunPath() {
  const std::filesystem::path settings(Game::Platform().GetPreferenceStore().GetPath());
  return (settings.parent_path() / BEST_DAILY_RUN_FILE).string();
}

// Each early return leaves the run without a shadow, as Begin has already stopped the previous
// one.
void RunRecords::StartShadow(const CalendarDate& date, const Player* steed, const std::string& version) {
  if (Game::Settings().LoadSetting(SHADOW_SETTING) == "0" || UI::ReducedMotionNow()) {
    return;  // hidden by the player's choice
  }
  RunRecording best;
  std::string error;
  const std::string path = BestDailyRunPath();
  // Checked apart from Load so that having no best run yet is logged as information, not as an
  // error.
  if (!std::filesystem::exists(path)) {
    Log::Info("[DAILY] No shadow: no best daily run is stored yet");
    return;
  }
  if (!RunRecording::Load(path, best, error)) {
    Log::Error("[DAILY] No shadow: the stored best daily run {0} cannot be read ({1}); it is ignored", path, error);
    return;
  }
  if (best.version != version) {
    Log::Info("[DAILY] No shadow: the stored best daily run is of another version of the game ({0})", best.version);
    return;
  }
  // The day is tested for presence before it is compared, as a stored run may have none.
  if (!best.daily || *best.daily != date) {
    Log::Info("[DAILY] No shadow: the stored best daily run is of another day ({0})",
              best.daily ? best.daily->ToString() : std::string("none"));
    return;
  }
  GameObject* object = Game::Prefabs().TryGetInstance(EPrefab::ShadowSteedObject);
  m_Shadow = Handle<ShadowSteed>(object != nullptr ? object->GetComponent<ShadowSteed>() : nullptr);
  if (ShadowSteed* shadow = m_Shadow.Get()) {
    shadow->Play(best.presses, best.inPlay, best.endStep, steed != nullptr ? steed->GetJumpRules() : JumpRules{});
    Log::Info("[DAILY] The shadow of today's best run ({0} points) runs beside the steed", best.points);
  }
}

ShadowSteed* RunRecords::GetShadow() const {
  return m_Shadow.Get();
}

void RunRecords::End(int points) {
  // A second call for the same run, or one with no run going, changes nothing.
  if (!m_Recorder.IsRunning()) {
    return;
  }
  // Closes the recording first: both the comparison and the file below use the finished one.
  m_Recorder.End(points);
  m_HasEndedRun = true;
  if (ShadowSteed* shadow = m_Shadow.Get()) {
    shadow->Stop();
  }
  if (m_Recorder.IsPlayingBack()) {
    if (m_Recorder.MatchesRecording()) {
      Log::Info("The watched run came out as it was played ({0} points)", points);
    } else {
      Log::Error("The watched run came out otherwise than it was played ({0} points, not {1})", points,
                 m_Recorder.GetRecording().points);
    }
    return;
  }
  // Record is called for each daily run played, and only when it returns true is the file
  // replaced.
  if (m_Daily && DailyRun::Record(Game::Settings(), *m_Daily, points)) {
    KeepBestDailyRun();
  }
}

void RunRecords::KeepBestDailyRun() const {
  std::string error;
  const std::string path = BestDailyRunPath();
  // A failed write is only logged; the run's end goes on as usual.
  if (!m_Recorder.GetRecording().Save(path, error)) {
    Log::Error("[DAILY] Cannot store today's best run in {0}: {1}", path, error);
  }
}

}  // namespace kolva
