/*
 * Gathers the engine's step count, clock and state hash, the journal's snapshot and ended runs,
 * and the stored settings into one JSON text, which Write hands to the atomic file writer. The
 * helpers that take a pointer give null or an empty container when it is null, so a report can be
 * built without a game root or a journal. The ordered JSON type keeps members in the order they
 * are added.
 */
#include "devtools/RunReport.hpp"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/EState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "core/RunJournal.hpp"
#include "devtools/StateHash.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/AtomicFile.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/math/NumberText.hpp"
#include "services/PlatformManager.hpp"

namespace kolva {

namespace {

using Json = nlohmann::ordered_json;

/// The double whose shortest text is the float's ("12.5", "0.1", not
/// "0.10000000149011612").
double Tidy(float value) {
  // The detour through text matters because the JSON library prints the shortest digits of a
  // double, and a float merely widened is a different double from the one its own digits name.
  char text[32];
  const char* end = NumberText::WriteShortest(text, text + sizeof text, value);
  double tidy = 0.0;
  NumberText::Read(text, end, tidy);
  return tidy;
}

Json StateOf(const Game* root) {
  // The order matters: each test guards the dereference in the next.
  if (root == nullptr || root->States == nullptr || root->States->CurrentStateId() == AState::INVALID) {
    return nullptr;
  }
  return ToString(static_cast<EState>(root->States->CurrentStateId()));
}

Json RunOf(const RunSnapshot& run) {
  return Json{{"points", run.Points}, {"level", run.Level},       {"loop", run.Loop},
              {"world", run.World},   {"speed", Tidy(run.Speed)}, {"levelTime", Tidy(run.LevelTime)}};
}

Json PlayerOf(const PlayerSnapshot& player) {
  return Json{{"alive", player.Alive},
              {"x", Tidy(player.X)},
              {"y", Tidy(player.Y)},
              {"jumpCount", player.JumpCount},
              {"invincible", player.Invincible},
              {"powerup", player.Powerup}};
}

Json RunsOf(const RunJournal* journal) {
  // Made an array up front: a default JSON value would print as null, not [], when no run has
  // ended.
  Json runs = Json::array();
  if (journal == nullptr) {
    return runs;
  }
  for (const RunResult& run : journal->GetEndedRuns()) {
    runs.push_back(Json{{"points", run.Points},
                        {"level", run.Level},
                        {"loop", run.Loop},
                        {"seconds", Tidy(run.Seconds)},
                        {"killedBy", run.KilledBy}});
  }
  return runs;
}

Json SettingsOf(const Game* root) {
  Json settings = Json::object();
  if (root == nullptr) {
    return settings;
  }
  // The store's keys are unique and in order: appended as they come, where
  // settings[key] would look each one up among those before it (a store of
  // 200,000 keys took minutes).
  const std::map<std::string, std::string>& values = Game::Platform().GetPreferenceStore().GetAll();
  // Relies on settings having been created as an object, since get_ref throws on a type mismatch.
  auto& members = settings.get_ref<Json::object_t&>();
  members.reserve(values.size());
  for (const auto& [key, value] : values) {
    members.emplace_back(key, value);
  }
  return settings;
}

}  // namespace

std::string RunReport::Build(Engine& engine, const Header& header) {
  const Game* root = Game::Instance();
  const auto* journal = engine.FindSystem<RunJournal>();
  RunSnapshot run;
  // The snapshot counts only when TakeSnapshot returned true, so inRun decides between its values
  // and null for subState, run and player.
  const bool inRun = journal != nullptr && journal->TakeSnapshot(run);
  Json report{
      {"version", header.Version},
      {"seed", header.Seed},
      {"steps", engine.GetStepCount()},
      {"state", StateOf(root)},
      {"subState", inRun ? Json(ToString(run.SubState)) : Json(nullptr)},
      {"paused", root != nullptr && Game::IsPaused()},
      {"timeScale", Tidy(engine.GetClock().GetTimeScale())},
      {"run", inRun ? RunOf(run) : Json(nullptr)},
      {"player", inRun ? PlayerOf(run.Player) : Json(nullptr)},
      {"runs", RunsOf(journal)},
      {"settings", SettingsOf(root)},
      {"hash", StateHash::ToHex(StateHash::Compute(engine))},
  };
  // Settings are the player's text: never let a stray byte stop the report.
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool RunReport::Write(Engine& engine, const Header& header, const std::string& path, std::string& error) {
  // Build finishes before the file writer is called, so an exception while building leaves the
  // file at path as it was.
  return AtomicFile::Write(path, Build(engine, header), error);
}

}  // namespace kolva
