#include "app/DifficultyRun.hpp"

#include "app/HeadlessGame.hpp"
#include "app/PlaytestSession.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "core/RunJournal.hpp"
#include "devtools/AutoplayBot.hpp"
#include "devtools/DifficultyReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/AtomicFile.hpp"
#include "platform/io/Log.hpp"
#include "player/Player.hpp"

namespace kolva {

namespace {

/// Plays one run of the report's table `table`; false when the game cannot
/// start.
bool PlayRun(const AppOptions& options, const std::string& dataDir, int table, DifficultyReport& out) {
  const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, dataDir);
  if (game == nullptr) {
    return false;
  }
  Engine& engine = game->GetEngine();
  const AutoplayBot& bot = *game->GetSession().GetBot();
  const RunJournal* journal = engine.FindSystem<RunJournal>();
  out.BeginRun(table, options.seed);
  const int budget = options.frames > 0 ? options.frames : MAX_RUN_STEPS;
  AutoplayBot::Counters seen = bot.GetCounters();
  int points = 0;
  bool inLevel = false;
  std::pair<int, int> level{0, 0};
  for (int i = 0; i < budget; ++i) {
    engine.Step();
    RunSnapshot run;
    const bool inRun = journal != nullptr && journal->TakeSnapshot(run);
    if (inRun || options.world > 0) {
      // The preview plays one level with no run around it.
      const std::pair<int, int> now =
          inRun ? std::make_pair(run.Loop, run.Level) : std::make_pair(options.loop, options.world);
      if (inLevel && now != level) {
        out.EndLevel(points);
      }
      if (!inLevel || now != level) {
        out.Enter(now.first, now.second);
        level = now;
        inLevel = true;
      }
      if (inRun) {
        points = run.Points;
      }
    }
    const AutoplayBot::Counters& c = bot.GetCounters();
    out.Count(static_cast<int>(c.obstaclesSeen - seen.obstaclesSeen),
              static_cast<int>(c.pickupsSeen - seen.pickupsSeen));
    const bool died = c.deaths > seen.deaths;
    seen = c;
    if (died) {
      const Player* player = Game::Instance() != nullptr ? Game::Player() : nullptr;
      out.Died(points, player != nullptr ? player->GetKilledBy() : std::string());
      return true;
    }
  }
  out.Stopped(points);
  return true;
}

}  // namespace

bool PlayDifficultyRuns(const AppOptions& options, const std::string& dataDir, DifficultyReport& out) {
  const int tables[2] = {out.AddTable("The bot, reacting at once", options.autoplayDelay),
                         out.AddTable("A human-like player: the bot reacting 3 steps late", HUMAN_DELAY)};
  const int delays[2] = {options.autoplayDelay, HUMAN_DELAY};
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < options.runs; ++r) {
      AppOptions run = options;
      run.headless = true;
      run.autoplay = true;
      run.autoplayDelay = delays[t];
      run.seed = options.seed + static_cast<std::uint64_t>(r);
      run.recordFile.clear();
      run.reportFile.clear();
      run.shots.clear();
      run.screenshot.clear();
      if (!PlayRun(run, dataDir, tables[t], out)) {
        return false;
      }
    }
  }
  return true;
}

int WriteDifficultyReport(const AppOptions& options, const std::string& dataDir) {
  DifficultyReport report;
  if (!PlayDifficultyRuns(options, dataDir, report)) {
    return 1;
  }
  const std::string caption =
      "Each table sums up the same runs, one row per level they reached: how many runs got there, how many died "
      "there and to what, how many were still in it when the step budget ran out, the median score when the runs "
      "left it, and how many obstacles and pickups came into play there. Runs that reached a level = deaths in it + "
      "runs still in it + runs that reached the next. See the README, \"Play-testing\".";
  std::string error;
  if (!AtomicFile::Write(options.difficultyReport, report.ToMarkdown(caption), error)) {
    Log::Error("Cannot write the difficulty report {0}: {1}", options.difficultyReport, error);
    return 1;
  }
  Log::Info("Difficulty report written to {0}", options.difficultyReport);
  return 0;
}

}  // namespace kolva
