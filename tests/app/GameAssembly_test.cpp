/*
 * Runs the data check and a real headless start-up on the shipped data and on damaged copies of
 * it, and compares the error lines they log. DataCopy gives each case a folder of its own to
 * break, StartUpErrors builds an engine on a folder and returns what it logged, and CheckGameData
 * is called directly under a LogCapture. The large table joins the two paths: the check runs
 * first, then the start-up on the same damaged folder, and both are held to the same message.
 */
#include "app/GameAssembly.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/EngineSetup.hpp"
#include "flow/GameplayState.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/SplashScreenState.hpp"
#include "flow/TitleScreenState.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/RenderSystem.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

namespace fs = std::filesystem;

/// A copy of the shipped data folder that a test may break.
class DataCopy final {
 public:
  // The temporary folder already exists, so the contents of the data folder land directly in it,
  // not in a subfolder. A failed copy throws and so fails the test.
  DataCopy() { fs::copy(KOLVA_TEST_DATA_DIR, m_Dir.Path(), fs::copy_options::recursive); }
  std::string Path() const { return m_Dir.Path(); }
  // Replaces the whole file or makes a new one, but makes no folders, so the folder part of
  // `relative` has to exist. Binary mode keeps the bytes as given, which the case with bad UTF-8
  // relies on.
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(m_Dir.Path() + "/" + relative, std::ios::binary | std::ios::trunc) << text;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(m_Dir.Path() + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// Replaces the first `from` of the file by `to`.
  void Replace(const std::string& relative, const std::string& from, const std::string& to) const {
    // The assertion leaves only this method, before anything is written: if the shipped text no
    // longer holds `from`, the failure names the file and fragment, and the data stays undamaged.
    std::string text = Read(relative);
    ASSERT_NE(text.find(from), std::string::npos) << relative << " has no " << from;
    Write(relative, text.replace(text.find(from), from.size(), to));
  }
  void Remove(const std::string& relative) const { fs::remove(m_Dir.Path() + "/" + relative); }

 private:
  TempDir m_Dir;
};

/// The error lines of a headless start-up on `dataDir`, as the program
/// makes it: the drawing data first, the engine's systems, then the game.
std::vector<std::string> StartUpErrors(const std::string& dataDir) {
  // Declared first so that it is destroyed last, after the engine and the log capture that may
  // still use files in it.
  const TempDir home;
  const char* oldState = std::getenv("XDG_STATE_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards `oldState` is only
  // compared with null, which tells an unset variable from an empty one.
  const std::string savedState = oldState != nullptr ? oldState : "";
  setenv("XDG_STATE_HOME", home.Path().c_str(), 1);  // the analytics file and the log
  // Opened before the engine and read after the block below, so errors from setting up, stepping
  // and shutting down all count.
  LogCapture log;
  {
    // The block destroys the engine while XDG_STATE_HOME still points to the temporary folder.
    Engine engine;
    engine.AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(dataDir);
    AppOptions options;
    options.headless = true;
    options.prefsDir = home.Path() + "/prefs";
    InstallEngineSystems(engine, options, dataDir);
    // One step lets errors that appear only once the game runs be logged. When assembly fails
    // there is no game to step, and the errors logged so far are the result.
    if (AssembleGame(engine, options, dataDir)) {
      engine.Step();
    }
  }
  if (oldState != nullptr) {
    setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  return log.At(LogLevel::Error);
}

// Counts lines, not occurrences: a line that holds the fragment twice counts once.
int CountContaining(const std::vector<std::string>& lines, const std::string& fragment) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != l.npos; }));
}

// A function template, so that each instance fits the plain function pointer in the table below. A
// null state gives false, and a class derived from T gives true.
template <class T>
bool Is(const AState* state) {
  return dynamic_cast<const T*>(state) != nullptr;
}

TEST(GameAssemblyTest, EachTopLevelStateClassIsMadeUnderItsOwnId) {
  const struct {
    EState id;
    bool (*isExpectedClass)(const AState*);
  } cases[] = {
      {EState::SplashScreen, Is<SplashScreenState>},
      {EState::TitleScreen, Is<TitleScreenState>},
      {EState::Gameplay, Is<GameplayState>},
      {EState::Leaderboards, Is<LeaderboardsState>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.id));
    const std::unique_ptr<AState> state = MakeTopLevelState(c.id);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(c.isExpectedClass(state.get()));
    // The class and the id it reports are checked separately, as a state of the right class could
    // still answer with another's id.
    EXPECT_EQ(state->StateId(), static_cast<int>(c.id));
  }
  // A value with no state class behind it gives null, not some default state.
  EXPECT_EQ(MakeTopLevelState(static_cast<EState>(4)), nullptr);
}

TEST(GameAssemblyTest, ShippedDataPassesTheCheck) {
  LogCapture log;
  EXPECT_TRUE(CheckGameData(KOLVA_TEST_DATA_DIR));
  // The result alone is not enough: an error that is logged but does not fail the check is caught
  // here.
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

// Covers three depths of damage: a value of the wrong type, well-formed JSON with an unknown
// component, and text that is not JSON at all.
TEST(GameAssemblyTest, ABrokenFileFailsTheCheckWithAMessageNamingIt) {
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"physics.json", "{\"gravity\": \"down\"}"},
      {"templates/Broken.json", "{\"name\": \"Broken\", \"components\": [{\"type\": \"NoSuchComponent\"}]}"},
      {"settings/defaults.json", "{ not json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A new copy on each pass, so damage from one case does not reach the next.
    const DataCopy data;
    data.Write(c.file, c.text);
    LogCapture log;
    EXPECT_FALSE(CheckGameData(data.Path()));
    // Only the last part of the path is looked for, so templates/Broken.json is searched as
    // Broken.json.
    const std::string name = fs::path(c.file).filename().string();
    EXPECT_TRUE(log.Contains(LogLevel::Error, name)) << "no error names " << name;
  }
}

// Each kind of damage gives one clear line from --check-data, with its file
// and where in it, and the same line once from a start-up. Where the start-up
// cannot go on, the line is followed by the one saying so; where it can, the
// game starts without what is broken.
TEST(GameAssemblyTest, EachDamagedFileGivesOneMessageFromTheCheckAndTheSameAtStartUp) {
  // A valid entry that the sound cases bend in one place each. They copy it before changing it,
  // since they all hold it by reference.
  const std::string sound = R"({"EntryName": "Kolva_Jump", "SoundID": 0, "Variants": [{"Clip": "sounds/jump_1.wav"}]})";
  // `message` is a fragment expected from both the check and the start-up. `stopsTheStart` adds
  // the closing line about the game not starting, and `atStartUp` is false where only the check
  // finds the damage.
  const struct {
    const char* what;
    std::function<void(const DataCopy&)> damage;
    const char* message;
    bool stopsTheStart;
    bool atStartUp;  // false: only the check rasterises every sprite
  } cases[] = {
      {"a truncated sprite",
       [](const DataCopy& d) { d.Write("sprites/cloud.svg", d.Read("sprites/cloud.svg").substr(0, 400)); },
       "sprites/cloud.svg is not a readable SVG (the document ends inside", false, true},
      {"a sprite that draws nothing",
       [](const DataCopy& d) {
         // Well-formed SVG with nothing in it, so reading it succeeds and only rasterising shows
         // the fault.
         d.Write("sprites/cloud.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="40"></svg>)");
       },
       "sprites/cloud.svg draws nothing: it rasterises to an empty picture", false, false},
      {"a template naming a sprite that is not there",
       [](const DataCopy& d) {
         // A new template file leaves the shipped ones whole. The message gives the place as a
         // path into the JSON, here the field `sprite` of component 0.
         d.Write("templates/Extra.json", R"({"components": [{"type": "SpriteRenderer", "sprite": "nowhere"}]})");
       },
       "templates/Extra.json: /components/0/sprite: expected the name of a sprite, got \"nowhere\"", false, true},
      {"a template naming an animator controller that is not there",
       [](const DataCopy& d) {
         d.Write("templates/Extra.json", R"({"components": [{"type": "Animator", "controller": "galloper"}]})");
       },
       "templates/Extra.json: /components/0/controller: expected the name of an animator controller", false, true},
      {"a prefab row naming a template that is not there",
       [](const DataCopy& d) {
         // Put in front of the existing rows, so the bad row is number 0, as in the message. The
         // comma at its end keeps the JSON valid.
         d.Replace("prefabs.json", "\"entries\": [",
                   R"("entries": [{"PrefabID": "VarrekObject", "PrefabObject": "Varrek"},)");
       },
       "prefabs.json: /entries/0/PrefabObject: expected the name of a template", true, true},
      {"a prefab row twice",
       [](const DataCopy& d) {
         // The row itself is good; it is the second one with this id that is reported.
         d.Replace("prefabs.json", "\"entries\": [",
                   R"("entries": [{"PrefabID": "DayNightObjects", "PrefabObject": "DayNightObjects"},)");
       },
       "Prefab Database Duplicated entry: DayNightObjects", false, true},
      {"a template the game builds by name is gone", [](const DataCopy& d) { d.Remove("templates/UI.json"); },
       "expected the template UI.json, which the game builds by name", true, true},
      {"a sound entry with a wrong field",
       [&sound](const DataCopy& d) {
         std::string entry = sound;
         // The replaced "}]" closes the only variant, so the new field lands inside it: {"Clip":
         // "sounds/jump_1.wav", "Volume": 2}. The entry is then wrapped in a list, where it is
         // number 0.
         d.Write("audio/sounds.json",
                 "{\"sounds\": [" + entry.replace(entry.find("}]"), 2, ", \"Volume\": 2}]") + "]}");
       },
       "audio/sounds.json: /sounds/0/Variants/0/Volume: expected a number from 0 to 1, got 2", false, true},
      {"a sound clip that is not there",
       [&sound](const DataCopy& d) {
         std::string entry = sound;
         d.Write("audio/sounds.json", "{\"sounds\": [" + entry.replace(entry.find("jump_1"), 6, "jump_0") + "]}");
       },
       "[Audio] Cannot load sound file", false, true},
      {"a music entry with an unknown id",
       [](const DataCopy& d) { d.Replace("audio/music.json", "\"MusicID\": 0", "\"MusicID\": 9"); },
       "audio/music.json: /music/0/MusicID: expected a music id (0 to 4)", false, true},
      {"a video animation whose clip the build has not made",
       [](const DataCopy& d) { d.Write("video/Unmade.json", R"({"svg": "TarselLogo.svg", "duration": 1})"); },
       "Unmade.mp4 (made by the build from video/Unmade.json): cannot be opened: No such file or directory", false,
       false},
      {"a template naming a video clip that is not there",
       [](const DataCopy& d) {
         d.Write("templates/Extra.json", R"({"components": [{"type": "VideoPlayer", "clip": "Nowhere.mp4"}]})");
       },
       "templates/Extra.json: /components/0/clip): cannot be opened: No such file or directory", false, false},
      {"a level's obstacle kind without a template",
       [](const DataCopy& d) { d.Replace("game/gamedata.json", "\"Prefab\": \"Pit\"", "\"Prefab\": \"\""); },
       "game/gamedata.json: /Worlds/0/Obstacles/2/Prefab: expected the name of an obstacle template, but the entry "
       "has none (\"EMPTY PREFAB\")",
       true, true},
      {"a level's decoration that is not there",
       [](const DataCopy& d) { d.Replace("game/gamedata.json", "world1/prop_0", "world1/prop_9"); },
       "game/gamedata.json: /Worlds/0/Decors/0/value: expected the name of a sprite, got \"world1/prop_9\"", false,
       true},
      {"an obstacle's picture for a world that is not there",
       [](const DataCopy& d) { d.Replace("templates/Fence.json", "world3/fence", "world3/fense"); },
       "templates/Fence.json: /components/0/sprites/2: expected the name of a sprite, got \"world3/fense\"", false,
       true},
      {"an obstacle with fewer pictures than the worlds that show it",
       [](const DataCopy& d) { d.Replace("templates/Fence.json", "\"world4/fence\",", ""); },
       "templates/Fence.json: /components/0/sprites: expected a sprite for each world up to level 5 (a world shows "
       "sprite level - 1), got 4",
       false, true},
      {"a world the level cycle leaves out",
       [](const DataCopy& d) { d.Replace("game/root.json", "\"World5Object\"]", "\"World4Object\"]"); },
       "game/root.json: /LevelCycle: expected every world of the game, got none for World5Object", false, false},
      {"a world without a telemetry key",
       [](const DataCopy& d) {
         // Spans two lines of the file in order to drop the comma after world4_completed too;
         // otherwise the JSON would be broken and a different error would come. The line break and
         // indentation must match the shipped file.
         d.Replace("game/telemetry.json", "\"world4_completed\",\n    \"World5Object\": \"world5_completed\"",
                   "\"world4_completed\"");
       },
       "game/telemetry.json: /WorldTelemetryKeys: expected a key for every world of the game, got none for "
       "World5Object",
       false, false},
      {"a dictionary line without every language",
       [](const DataCopy& d) {
         // Takes two cells out, so the line ends before every language has its text.
         d.Replace("text/localization.txt", "game_pause;Paused;Pause;Pausa;", "game_pause;Paused;");
       },
       "[L10N] Dictionary line 4: key game_pause has no text for", false, true},
      {"a dictionary without a key the game shows",
       [](const DataCopy& d) { d.Replace("text/localization.txt", "game_score;", "game_scor;"); },
       "[L10N] Dictionary: there is no line for the key game_score", false, true},
      {"an animator controller named outside its folder",
       [](const DataCopy& d) {
         // From the animators folder this path leads to prefabs.json, a file that exists. The name
         // must therefore be refused for leaving the folder, not because nothing was found.
         d.Write("templates/Extra.json", R"({"components": [{"type": "Animator", "controller": "../prefabs"}]})");
       },
       "templates/Extra.json: /components/0/controller: expected the name of an animator controller (a file of", false,
       true},
      {"an animator state without frames",
       [](const DataCopy& d) {
         d.Replace("animators/raven.json",
                   R"("frames": ["creatures/raven_0", "creatures/raven_1", "creatures/raven_2", "creatures/raven_3"])",
                   R"("frames": [])");
       },
       "animators/raven.json: /layers/0/states/0/frames: expected at least one frame", false, true},
      {"a sound without variants",
       [&sound](const DataCopy& d) {
         std::string entry = sound;
         // Cuts from "[{" through "}]", both included (the + 2), and puts "[]" there. The list is
         // still present but empty, which is a different fault from a missing field.
         d.Write(
             "audio/sounds.json",
             "{\"sounds\": [" + entry.replace(entry.find("[{"), entry.find("}]") + 2 - entry.find("[{"), "[]") + "]}");
       },
       "audio/sounds.json: /sounds/0/Variants: expected at least one variant", false, true},
      {"a gravity that pulls up", [](const DataCopy& d) { d.Replace("physics.json", "-9.81", "9.81"); },
       "physics.json: /gravity: expected a gravity that pulls down (y below 0), got [0, 9.81]", false, true},
      {"a steed of scale 0",
       [](const DataCopy& d) {
         // Adds the scale after the position, which stays as it was.
         d.Replace("templates/PlayerObject.json", R"("position": [-5, -3],)",
                   R"("position": [-5, -3], "scale": [0, 0],)");
       },
       "templates/PlayerObject.json: /scale: expected a scale other than 0 on an object that is drawn or collides",
       false, true},
      {"a font size of 1e9",
       [](const DataCopy& d) {
         // The Text is the second component, hence /components/1 in the message. 1e9 is a valid
         // JSON number and fails only on the upper limit of 1000.
         d.Write("templates/Extra.json",
                 R"({"components": [{"type": "RectTransform"}, {"type": "Text", "fontSize": 1e9}]})");
       },
       "templates/Extra.json: /components/1/fontSize: expected a number above 0 and at most 1000, got 1000000000", true,
       true},
      {"spawn delays of 0",
       [](const DataCopy& d) {
         // Both ends go to 0. With the minimum left at 1 it would lie above the maximum, a
         // different fault from a delay that is always 0.
         d.Replace("game/gamedata.json", R"("m_MinimumAppleDelay": 1,)", R"("m_MinimumAppleDelay": 0,)");
         d.Replace("game/gamedata.json", R"("m_MaximumAppleDelay": 4,)", R"("m_MaximumAppleDelay": 0,)");
       },
       "game/gamedata.json: /m_MaximumAppleDelay: expected a delay above 0", true, true},
      {"a level whose obstacle kinds all have probability 0",
       [](const DataCopy& d) {
         std::string text = d.Read("game/gamedata.json");
         const std::size_t from = text.find("\"Obstacles\"");
         // Searches on from the first "Obstacles", so the cut covers the kinds of the first world
         // only and the other worlds keep theirs.
         const std::size_t to = text.find("\"SunCycle\"", from);
         // Catches either name missing: if "Obstacles" is not found, the second search starts at
         // npos and finds nothing either.
         ASSERT_NE(to, std::string::npos);
         const std::string kinds = text.substr(from, to - from);
         // Sets every probability in the cut to 0, whatever it was. Zeroing one kind would not do,
         // as a single one above 0 makes the level valid.
         text.replace(from, to - from,
                      std::regex_replace(kinds, std::regex(R"("probability": [0-9.]+)"), R"("probability": 0)"));
         d.Write("game/gamedata.json", text);
       },
       "game/gamedata.json: /Worlds/0/Obstacles: expected an obstacle kind with a probability above 0", true, true},
      {"a dictionary line that is not UTF-8",
       [](const DataCopy& d) { d.Replace("text/localization.txt", "game_pause;Paused;", "game_pause;Pa\xFFused;"); },
       "[L10N] Dictionary line 4: not UTF-8 from byte 14 on", false, true},
      {"a dictionary header naming a language twice",
       [](const DataCopy& d) { d.Replace("text/localization.txt", ";Magyar;", ";English;"); },
       "[L10N] Dictionary header: language English (cell 9) is named twice", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DataCopy data;
    c.damage(data);
    // Declared outside the block so that the lines outlast the capture, which ends before
    // StartUpErrors opens its own.
    std::vector<std::string> checked;
    {
      LogCapture log;
      EXPECT_FALSE(CheckGameData(data.Path()));
      checked = log.At(LogLevel::Error);
    }
    // A second, follow-on error is a failure as much as none. The assertion also guards the index
    // 0 below, and ends the whole test, so the cases after a failing one do not run.
    ASSERT_EQ(checked.size(), 1u) << ::testing::PrintToString(checked);
    // The fragments fix the place as well as the file. In the UTF-8 case the bad byte follows
    // "game_pause;Pa", which is 13 bytes, so the message says byte 14.
    EXPECT_NE(checked[0].find(c.message), std::string::npos) << checked[0];

    const std::vector<std::string> started = StartUpErrors(data.Path());
    EXPECT_EQ(CountContaining(started, c.message), c.atStartUp ? 1 : 0) << ::testing::PrintToString(started);
    // The total leaves no room for other errors: a prefab row without its template gives 1 + 1 = 2
    // lines, a truncated sprite 1 + 0, and an empty sprite 0 + 0 because the start-up does not
    // rasterise it.
    EXPECT_EQ(started.size(), (c.atStartUp ? 1u : 0u) + (c.stopsTheStart ? 1u : 0u))
        << ::testing::PrintToString(started);
    if (c.stopsTheStart) {
      EXPECT_EQ(CountContaining(started, "the game cannot start"), 1);
    }
  }
}

// The baseline for the table above: its exact line counts only mean something if undamaged data
// logs no error.
TEST(GameAssemblyTest, TheShippedDataStartsWithoutAnError) {
  EXPECT_TRUE(StartUpErrors(KOLVA_TEST_DATA_DIR).empty());
}

}  // namespace
}  // namespace kolva::testing
