/*
 * Plays the same seeds with the autoplay bot and with each modelled player, and gathers one trace
 * per run into a DifficultyReport. PlayDifficultyRuns lists the runs as Work, deals them out by
 * stride and forks a process for each share; a lone share, or one that gets no process, is played
 * in place. PlayRun steps one headless game and reports levels, counts and the end. A child writes
 * its traces into a temporary file, and Collect waits for it and parses them back. A final sort
 * makes their order independent of the process that played them.
 */
#include "app/DifficultyRun.hpp"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/PlaytestSession.hpp"
#include "core/Game.hpp"
#include "core/RunJournal.hpp"
#include "devtools/AutoplayBot.hpp"
#include "devtools/DifficultyReport.hpp"
#include "devtools/HumanPlayer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/AtomicFile.hpp"
#include "platform/io/Log.hpp"
#include "player/Player.hpp"

namespace kolva {

namespace {

/// One run to play: the table (0 the bot, then each skill) and the seed.
struct Work {
  int table;
  std::uint64_t seed;
};

/// A few words on the person a skill's table plays as.
std::string AboutSkill(HumanPlayer::Skill skill) {
  const HumanPlayer::Profile& p = HumanPlayer::ProfileOf(skill);
  char text[200];
  std::snprintf(text, sizeof text,
                "reaction time %.0f ms median (log-normal, sigma %.2f), presses off by %.0f ms (standard deviation), "
                "%.1f %% of decisions lapses",
                p.reactionMedian * 1000.0, p.reactionSpread, p.pressSpread * 1000.0, p.lapseRate * 100.0);
  return text;
}

/// The tables, in the order Work numbers them.
void AddTables(const AppOptions& options, DifficultyReport& out) {
  out.AddTable(options.autoplayDelay == 0 ? "The bot, reacting at once" : "The bot",
               "reaction delay " + std::to_string(options.autoplayDelay) + " steps");
  for (const HumanPlayer::Skill skill : HumanPlayer::SKILLS) {
    std::string name = HumanPlayer::ProfileOf(skill).name;
    // Capitalises by ASCII distance, so the profile's name has to begin with a small letter: 'e'
    // is 101 - 97 + 65 = 69, 'E'. The vowel test below looks for capitals only and therefore comes
    // after this.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    const bool vowel = std::string_view("AEIOU").find(name[0]) != std::string_view::npos;
    out.AddTable((vowel ? "An " : "A ") + name + " player (a model of a person)", AboutSkill(skill));
  }
}

/// Plays one run of `work`; false when the game cannot start.
bool PlayRun(const AppOptions& base, const std::string& dataDir, const Work& work, DifficultyReport& out) {
  AppOptions options = base;
  options.headless = true;
  options.autoplay = true;
  options.seed = work.seed;
  // Table 0 is the bot and gets no player name; table n takes skill n - 1, the same order
  // AddTables adds them in.
  options.player = work.table == 0 ? std::string() : HumanPlayer::ProfileOf(HumanPlayer::SKILLS[work.table - 1]).name;
  options.recordFile.clear();
  options.reportFile.clear();
  options.shots.clear();
  options.screenshot.clear();
  const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, dataDir);
  if (game == nullptr) {
    return false;
  }
  Engine& engine = game->GetEngine();
  const AutoplayBot& bot = *game->GetSession().GetBot();
  const RunJournal* journal = engine.FindSystem<RunJournal>();
  out.BeginRun(work.table, work.seed);
  // The budget counts every engine step, also those before the run begins, while runSteps counts
  // only steps in a level. Without a frame limit it is 30 * 60 * 60 = 108000 steps.
  const int budget = options.frames > 0 ? options.frames : MAX_RUN_STEPS;
  AutoplayBot::Counters seen = bot.GetCounters();
  int points = 0;
  int runSteps = 0;
  bool inLevel = false;
  std::pair<int, int> level{0, 0};
  const auto seconds = [&runSteps] { return static_cast<float>(runSteps) * Engine::FIXED_STEP; };
  for (int i = 0; i < budget; ++i) {
    engine.Step();
    RunSnapshot run;
    const bool inRun = journal != nullptr && journal->TakeSnapshot(run);
    if (inRun || options.world > 0) {
      // The preview plays one level with no run around it.
      ++runSteps;
      const std::pair<int, int> now =
          inRun ? std::make_pair(run.Loop, run.Level) : std::make_pair(options.loop, options.world);
      // Going from level 3 to 4, points still holds the score of an earlier step here, because it
      // is refreshed only further down; the level being left is closed with the score held before
      // the new one. The first level entered has nothing to close.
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
    // The bot's counters are running totals, so the report gets the difference from the step
    // before: 12 obstacles, then 14, counts 2.
    out.Count(static_cast<int>(c.obstaclesSeen - seen.obstaclesSeen),
              static_cast<int>(c.pickupsSeen - seen.pickupsSeen));
    const bool died = c.deaths > seen.deaths;
    seen = c;
    if (died) {
      const Player* player = Game::Instance() != nullptr ? Game::Player() : nullptr;
      out.Died(points, player != nullptr ? player->GetKilledBy() : std::string(), seconds());
      return true;
    }
  }
  out.Stopped(points, seconds());
  return true;
}

/// Plays work[from], work[from + every], …; false when a game cannot start.
bool PlayShare(const AppOptions& options, const std::string& dataDir, const std::vector<Work>& work, std::size_t from,
               std::size_t every, DifficultyReport& out) {
  // With 10 runs and every = 3, the share from 1 is runs 1, 4 and 7. The first game that cannot
  // start ends the share, and the runs already traced stay in out.
  for (std::size_t i = from; i < work.size(); i += every) {
    if (!PlayRun(options, dataDir, work[i], out)) {
      return false;
    }
  }
  return true;
}

/// One process playing a share, the file its traces come back in, and the
/// settings folder of its own it plays with.
struct Child {
  pid_t pid = -1;
  std::FILE* traces = nullptr;
  std::string prefsDir;
};

/// Plays a share in a process of its own, which writes each run's trace to
/// an unnamed temporary file; pid -1 when no process could be made.
Child PlayShareElsewhere(const AppOptions& options, const std::string& dataDir, const std::vector<Work>& work,
                         std::size_t from, std::size_t every) {
  Child child;
  // Processes side by side must not write one settings file.
  std::string folder = (std::filesystem::temp_directory_path() / "kolva-report-XXXXXX").string();
  child.traces = std::tmpfile();
  // mkdtemp replaces the six X in place, so folder holds the real name afterwards. On this early
  // return prefsDir stays empty, which tells the caller there is no folder to remove.
  if (child.traces == nullptr || mkdtemp(folder.data()) == nullptr) {
    return child;
  }
  child.prefsDir = folder;
  std::fflush(nullptr);  // nothing buffered is written twice
  child.pid = fork();
  // Above zero this is the parent, and -1 means no process was made; both hand the record back.
  // Only the child, which sees 0, goes on below, and it never returns.
  if (child.pid != 0) {
    return child;
  }
  AppOptions own = options;
  own.prefsDir = folder;
  DifficultyReport mine;
  AddTables(options, mine);
  const bool ok = PlayShare(own, dataDir, work, from, every, mine);
  for (const DifficultyReport::RunTrace& run : mine.GetRuns()) {
    std::fprintf(child.traces, "%s\n", run.ToLine().c_str());
  }
  // _exit does not flush stdio buffers, so the traces must reach the file here. A failed flush,
  // like a failed run, becomes exit code 1, and Collect then takes none of the traces.
  const bool written = std::fflush(child.traces) == 0;
  // Straight out: the parent's state (its log, its static objects) is the
  // parent's to close.
  _exit(ok && written ? 0 : 1);
}

/// Waits for `child` and reads its traces into `runs`; false when it failed.
bool Collect(Child& child, std::vector<DifficultyReport::RunTrace>& runs) {
  int status = 0;
  const bool exited = waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  bool read = exited;
  // The file was opened before the fork, so its position is shared with the child and stands after
  // the last line written; reading has to start from the beginning again.
  std::rewind(child.traces);
  char line[8192];
  while (read && std::fgets(line, sizeof line, child.traces) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') {
      text.pop_back();
    }
    DifficultyReport::RunTrace run;
    read = DifficultyReport::RunTrace::FromLine(text, run);
    if (read) {
      runs.push_back(std::move(run));
    }
  }
  std::fclose(child.traces);
  child.traces = nullptr;
  std::error_code ignored;
  std::filesystem::remove_all(child.prefsDir, ignored);
  return read;
}

}  // namespace

bool PlayDifficultyRuns(const AppOptions& options, const std::string& dataDir, DifficultyReport& out) {
  AddTables(options, out);
  std::vector<Work> work;
  for (int table = 0; table <= static_cast<int>(HumanPlayer::SKILLS.size()); ++table) {
    for (int r = 0; r < options.runs; ++r) {
      work.push_back({table, options.seed + static_cast<std::uint64_t>(r)});
    }
  }
  // The longest runs (the bot's, the expert's) are spread over every process.
  std::stable_sort(work.begin(), work.end(), [](const Work& a, const Work& b) { return a.seed < b.seed; });
  // Sorted by seed, the list goes through all tables for one seed, then for the next. With five
  // tables and four processes the bot's runs stand at 0, 5, 10 and 15 and go to processes 0, 1, 2
  // and 3.
  const int asked = options.jobs > 0 ? options.jobs : DEFAULT_REPORT_JOBS;
  const auto jobs = static_cast<std::size_t>(std::clamp(asked, 1, static_cast<int>(work.size())));
  if (jobs == 1) {
    return PlayShare(options, dataDir, work, 0, 1, out);
  }
  std::vector<Child> children;
  bool ok = true;
  DifficultyReport here;  // the shares no process could be made for
  AddTables(options, here);
  for (std::size_t i = 0; i < jobs; ++i) {
    Child child = PlayShareElsewhere(options, dataDir, work, i, jobs);
    if (child.pid > 0) {
      children.push_back(child);
      continue;
    }
    if (child.traces != nullptr) {
      std::fclose(child.traces);
    }
    if (!child.prefsDir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(child.prefsDir, ignored);
    }
    // PlayShare stands before && ok so that it runs even when an earlier share has failed.
    ok = PlayShare(options, dataDir, work, i, jobs, here) && ok;
  }
  std::vector<DifficultyReport::RunTrace> runs = here.GetRuns();
  // Traces go through files and not pipes, so a child that finishes early is not held up while a
  // slower one is waited for.
  for (Child& child : children) {
    if (!Collect(child, runs)) {
      Log::Error("A process of the difficulty report failed (pid {0}); its runs are missing", child.pid);
      ok = false;
    }
  }
  // No two runs share both table and seed, so this gives a single order whatever the number of
  // processes and however the shares fell.
  std::sort(runs.begin(), runs.end(), [](const DifficultyReport::RunTrace& a, const DifficultyReport::RunTrace& b) {
    return a.table != b.table ? a.table < b.table : a.seed < b.seed;
  });
  for (const DifficultyReport::RunTrace& run : runs) {
    out.AddRun(run);
  }
  return ok;
}

int WriteDifficultyReport(const AppOptions& options, const std::string& dataDir) {
  DifficultyReport report;
  if (!PlayDifficultyRuns(options, dataDir, report)) {
    return 1;
  }
  const std::string caption =
      "Each table sums up the same seeds, one row per level they reached: how many runs got there, how many died "
      "there and to what, how many were still in it when the step budget ran out, the median score when the runs "
      "left it, and how many obstacles and pickups came into play there (for a person, into view). Runs that "
      "reached a level = deaths in it + runs still in it + runs that reached the next. Under each table, its median "
      "run and the share of its runs that reached each loop. The bot plays as well as it can; the four people are "
      "a model of human players (reaction times, timing errors, lapses). See the README, \"Play-testing\".";
  std::string error;
  if (!AtomicFile::Write(options.difficultyReport, report.ToMarkdown(caption), error)) {
    Log::Error("Cannot write the difficulty report {0}: {1}", options.difficultyReport, error);
    return 1;
  }
  Log::Info("Difficulty report written to {0}", options.difficultyReport);
  return 0;
}

}  // namespace kolva
