/*
 * Sets up a play-test run from the app's options and settles it at the end. Install adds the
 * journal, the scripted input, the bot and the recorder to the engine, which then owns them; the
 * session keeps plain pointers to some, so they are good only while the engine holds those
 * systems. PrepareTips comes after Install, since it writes to the recorder, and before the first
 * step. During the run TakeDueShots hands out the pictures that are due, and Finish closes the
 * recording, names the pictures not taken and writes the report.
 */
#include "app/PlaytestSession.hpp"

#include <algorithm>
#include <memory>

#include "app/BuildVersion.hpp"
#include "app/InputRecorder.hpp"
#include "core/Game.hpp"
#include "core/RunJournal.hpp"
#include "devtools/AutoplayBot.hpp"
#include "devtools/RunReport.hpp"
#include "platform/backend/headless/ScriptedInput.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "services/SettingsManager.hpp"
#include "services/TipSettings.hpp"

namespace kolva {

namespace {

/// A script position (fractions of the output) in output pixels; read back
/// from a recording it is the pixel that was recorded.
Vec2 ToPixels(const ScriptAction& action, int width, int height) {
  // Multiplied as doubles and narrowed to float once, at the end, so that little of the fraction's
  // precision is lost: 0.5 of a width of 1280 gives 640.
  return {static_cast<float>(action.x * static_cast<double>(width)),
          static_cast<float>(action.y * static_cast<double>(height))};
}

// Books the whole script ahead of the run, in the order of its lines. Positions become pixels
// here, so a later change of the output size doesn't move them.
void Schedule(ScriptedInput& input, const InputScript& script, int width, int height) {
  for (const ScriptAction& action : script.actions) {
    switch (action.kind) {
      case ScriptAction::Kind::Tap:
        input.AddPointerPress(action.step, ToPixels(action, width, height));
        break;
      case ScriptAction::Kind::PointerDown:
        input.AddPointerDown(action.step, ToPixels(action, width, height));
        break;
      case ScriptAction::Kind::PointerUp:
        input.AddPointerUp(action.step, ToPixels(action, width, height));
        break;
      case ScriptAction::Kind::Key:
        input.AddKeyPress(action.step, action.key);
        break;
      case ScriptAction::Kind::Pad:
        input.AddGamepadPress(action.step, action.button);
        break;
      case ScriptAction::Kind::Focus:
        input.AddFocus(action.step, action.focus);
        break;
    }
  }
}

}  // namespace

// TakeDueShots walks the shots from front to back and needs them in ascending order of step. The
// stable sort keeps shots of the same step in the order they were given.
PlaytestSession::PlaytestSession(const AppOptions& options) : m_Options(options), m_Shots(options.shots) {
  std::stable_sort(m_Shots.begin(), m_Shots.end(),
                   [](const AppOptions::Shot& a, const AppOptions::Shot& b) { return a.step < b.step; });
}

PlaytestSession::~PlaytestSession() = default;

// False means the recording could not be opened; the systems added before that stay in the engine.
bool PlaytestSession::Install(Engine& engine, int width, int height) {
  engine.AddSystem(std::make_unique<RunJournal>(), StepPhase::None);
  // A script with header lines but no actions adds no scripted input. Autoplay needs one even
  // without a script, as the bot plays through it.
  if (!m_Options.script.actions.empty() || m_Options.autoplay) {
    auto input = std::make_unique<ScriptedInput>();
    Schedule(*input, m_Options.script, width, height);
    if (m_Options.autoplay) {
      // Before the input it books into, so a press for this step comes in it.
      auto bot = std::make_unique<AutoplayBot>(*input);
      bot->SetReactionDelay(m_Options.autoplayDelay);
      HumanPlayer::Skill skill{};
      // When the player option names no known skill, PlayAs is not called. The seed comes from the
      // run's seed and the skill, so the same options give the player the same seed.
      if (HumanPlayer::ParseSkill(m_Options.player, skill)) {
        bot->PlayAs(HumanPlayer(skill, HumanPlayer::SeedFor(m_Options.seed, skill), Engine::FIXED_STEP));
      }
      m_Bot = &engine.AddSystem(std::move(bot), StepPhase::Input);
    }
    // Moving the unique_ptr passes on ownership but leaves the object where it is, so the input
    // handed to the bot above is still the one the engine runs.
    engine.AddSystem(std::move(input), StepPhase::Input);
  }
  if (!m_Options.recordFile.empty()) {
    std::string error;
    auto recorder =
        InputRecorder::Open(m_Options.recordFile, m_Options.seed, engine.GetDevice().GetToday(), width, height, error);
    if (recorder == nullptr) {
      Log::Error("Cannot write the recording {0}: {1}", m_Options.recordFile, error);
      return false;
    }
    m_Recorder = &engine.AddSystem(std::move(recorder), StepPhase::EndOfStep);
    Log::Info("Recording the input to {0}", m_Options.recordFile);
  }
  return true;
}

void PlaytestSession::PrepareTips() {
  if (Game::Instance() == nullptr) {
    return;  // a level preview's root, or none
  }
  SettingsManager& settings = Game::Settings();
  // `learnt` is tested for being present, not for its value: a script with "learnt none" counts as
  // scripted although its mask is 0.
  const bool scripted = !m_Options.script.actions.empty() || m_Options.script.learnt || m_Options.autoplay;
  if (scripted) {
    // A scripted run doesn't depend on the tips stored in the settings: without a learnt line it
    // starts with all of them known. In an unscripted run that isn't the first start-up, the
    // stored tips stay as they are.
    TipSettings::SetLearnt(settings, m_Options.script.learnt.value_or(TipSettings::ALL_LEARNT));
  } else if (settings.WasFirstStartUp()) {
    TipSettings::SetLearnt(settings, 0);  // a new player knows nothing yet
  }
  if (m_Recorder != nullptr) {
    // Read back from the settings after the choice above, so the recording names the tips this run
    // starts with, whichever branch set them.
    m_Recorder->WriteHeaderLine(InputScript::FormatLearnt(TipSettings::GetLearnt(settings)));
  }
}

void PlaytestSession::SetOutputSize(int width, int height) {
  if (m_Recorder != nullptr) {
    m_Recorder->SetOutputSize(width, height);
  }
}

std::vector<std::string> PlaytestSession::TakeDueShots(std::uint64_t step) {
  std::vector<std::string> files;
  // `<=` also catches shots whose step was passed between two calls, and m_NextShot moves on so
  // that each file is handed out once. With shots at 100, 100 and 250, a call for step 120 returns
  // the first two.
  while (m_NextShot < m_Shots.size() && m_Shots[m_NextShot].step <= step) {
    files.push_back(m_Shots[m_NextShot++].file);
  }
  return files;
}

// A failure in one part doesn't stop the next: the report is still tried when the recording
// failed, and the result is false if anything went wrong.
bool PlaytestSession::Finish(Engine& engine) {
  bool ok = true;
  if (m_Recorder != nullptr) {
    std::string error;
    if (m_Recorder->Close(error)) {
      Log::Info("Recording written to {0}", m_Options.recordFile);
    } else {
      Log::Error("Cannot write the recording {0}: {1}", m_Options.recordFile, error);
      ok = false;
    }
  }
  // Whatever lies from m_NextShot on was never due: a shot for step 250 is reported here when the
  // run stopped after step 200.
  for (std::size_t i = m_NextShot; i < m_Shots.size(); ++i) {
    Log::Error("No picture for --shot {0}:{1}: the run stopped after step {2}", m_Shots[i].step, m_Shots[i].file,
               engine.GetStepCount());
    ok = false;
  }
  if (!m_Options.reportFile.empty()) {
    RunReport::Header header;
    header.Version = BuildVersion();
    header.Seed = m_Options.seed;
    std::string error;
    if (RunReport::Write(engine, header, m_Options.reportFile, error)) {
      Log::Info("Report written to {0}", m_Options.reportFile);
    } else {
      Log::Error("Cannot write the report {0}: {1}", m_Options.reportFile, error);
      ok = false;
    }
  }
  return ok;
}

}  // namespace kolva
