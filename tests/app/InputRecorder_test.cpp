/*
 * Records raw input in one engine, replays the recording in a second one and compares what the two
 * latched, step by step. RawInput queues events in the Input phase, and a LatchProbe at the end of
 * the step copies what the engine's Input made of them while the recorder writes its text. Replay
 * loads that text as an InputScript and lets a PlaytestSession feed it to a fresh engine with its
 * own probe. The other tests pin down the text itself, the scaling of positions and the error for
 * an unwritable path.
 */
#include "app/InputRecorder.hpp"

#include <gtest/gtest.h>

#include <bitset>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlaytestSession.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// Both runs take this many steps, so their latch lists pair up index by index. An event meant for
// a later step would never be queued.
constexpr int STEPS = 40;

/// What a backend delivers between two steps.
struct Raw {
  enum Op { Down, Up, Move, KeyDown, KeyUp, PadDown, PadUp, Focus };
  // Compared with the engine's step count during the step, which is 1 in the first one.
  std::uint64_t step;
  Op op;
  float x = 0.0f;
  float y = 0.0f;
  // A Key or GamepadButton value for key and pad events; for Focus, 0 means lost and anything else
  // gained.
  int code = 0;
};

/// Queues raw events as a window backend would (moves, holds, several
/// events between two steps).
class RawInput final : public EngineSystem {
 public:
  explicit RawInput(std::vector<Raw> events) : m_Events(std::move(events)) {}
  void OnStep(Engine& engine) override {
    Input& input = engine.GetInput();
    // The whole list is scanned in each step, so events of different steps may stand in any order.
    // Those of one step are queued in list order, which is what tells a release and new press from
    // a press and release.
    for (const Raw& e : m_Events) {
      if (e.step != engine.GetStepCount()) {
        continue;
      }
      switch (e.op) {
        case Raw::Down:
          input.QueuePointerDown({e.x, e.y});
          break;
        case Raw::Up:
          input.QueuePointerUp({e.x, e.y});
          break;
        case Raw::Move:
          input.QueuePointerMove({e.x, e.y});
          break;
        case Raw::KeyDown:
          input.QueueKeyDown(static_cast<Key>(e.code));
          break;
        case Raw::KeyUp:
          input.QueueKeyUp(static_cast<Key>(e.code));
          break;
        case Raw::PadDown:
          input.QueueGamepadButtonDown(static_cast<GamepadButton>(e.code));
          break;
        case Raw::PadUp:
          input.QueueGamepadButtonUp(static_cast<GamepadButton>(e.code));
          break;
        case Raw::Focus:
          input.QueueFocus(e.code != 0);
          break;
      }
    }
  }

 private:
  std::vector<Raw> m_Events;
};

/// Everything of a step's input that the game can act on. Where the pointer
/// hovers without a press or release only moves the hover, so it is left out.
struct Latch {
  bool pressed = false;
  bool released = false;
  bool down = false;
  Vec2 pressAt;
  Vec2 releaseAt;
  std::bitset<static_cast<std::size_t>(Key::Count)> keys;
  std::bitset<static_cast<std::size_t>(GamepadButton::Count)> pads;
  // An ordered list instead of a flag: focus lost and regained within one step gives {false,
  // true}, which the final state alone would show as no change.
  std::vector<bool> focusChanges;
  bool operator==(const Latch&) const = default;
};

/// Notes each step's latched input (added before the recorder, in the same phase).
class LatchProbe final : public EngineSystem {
 public:
  std::vector<Latch> steps;
  void OnStep(Engine& engine) override {
    const Input& input = engine.GetInput();
    Latch l;
    l.pressed = input.WasPointerPressed();
    l.released = input.WasPointerReleased();
    l.down = input.IsPointerDown();
    // Left at zero without a press; otherwise a leftover position could make two steps differ that
    // the game would treat alike.
    l.pressAt = l.pressed ? input.GetPressPosition() : Vec2{};
    l.releaseAt = l.released ? input.GetPointerPosition() : Vec2{};
    // Starts at 1, so the bit for key value 0 stays clear in both runs; pad buttons below are
    // compared from 0.
    for (std::size_t k = 1; k < l.keys.size(); ++k) {
      l.keys[k] = input.WasKeyPressed(static_cast<Key>(k));
    }
    for (std::size_t b = 0; b < l.pads.size(); ++b) {
      l.pads[b] = input.WasGamepadButtonPressed(static_cast<GamepadButton>(b));
    }
    for (int i = 0; i < input.GetFocusChangeCount(); ++i) {
      l.focusChanges.push_back(input.GetFocusChange(i));
    }
    steps.push_back(l);
  }
};

std::string ReadFile(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

/// Plays `events` with the recorder on; returns each step's latched input.
std::vector<Latch> Record(const std::vector<Raw>& events, const std::string& path) {
  Engine engine(9);
  engine.AddSystem(std::make_unique<RawInput>(events), StepPhase::Input);
  auto& probe = engine.AddSystem(std::make_unique<LatchProbe>(), StepPhase::EndOfStep);
  std::string error;
  auto recorder = InputRecorder::Open(path, 9, CalendarDate{2025, 6, 1}, WIDTH, HEIGHT, error);
  EXPECT_NE(recorder, nullptr) << error;
  InputRecorder& added = engine.AddSystem(std::move(recorder), StepPhase::EndOfStep);
  engine.RunSteps(STEPS);
  // Closed by hand to get its result and error text; the callers read the file right after this
  // function.
  EXPECT_TRUE(added.Close(error)) << error;
  // Returns a copy, since the probe goes away with the engine.
  return probe.steps;
}

/// Replays the recording at `path` the way the program does.
std::vector<Latch> Replay(const std::string& path, std::uint64_t& seed) {
  AppOptions options;
  std::string error;
  EXPECT_TRUE(InputScript::Load(path, options.script, error)) << error;
  // A recording without a seed line gives 0 here, which the caller's check against 9 catches.
  seed = options.script.seed.value_or(0);
  Engine engine(seed);
  PlaytestSession session(options);
  // Takes the size from the recording itself, so that its fractions turn back into the recorded
  // pixels: 0.5 of 1280 is 640.
  EXPECT_TRUE(session.Install(engine, options.script.size->first, options.script.size->second));
  auto& probe = engine.AddSystem(std::make_unique<LatchProbe>(), StepPhase::EndOfStep);
  engine.RunSteps(STEPS);
  return probe.steps;
}

// Several cases put two or three events into one step, where their order must survive the trip
// through the file. Others leave something held when the run ends, such as the press on the last
// step, which has no release to pair with.
TEST(InputRecorderTest, AReplayLatchesTheSameInputInEveryStep) {
  const int space = static_cast<int>(Key::Space);
  const int up = static_cast<int>(Key::Up);
  const int padA = static_cast<int>(GamepadButton::South);
  const struct {
    const char* name;
    std::vector<Raw> events;
  } cases[] = {
      {"a tap", {{5, Raw::Down, 100, 200}, {6, Raw::Up, 100, 200}}},
      {"a hold", {{5, Raw::Down, 100, 200}, {12, Raw::Up, 100, 200}}},
      {"a drag released elsewhere", {{5, Raw::Down, 100, 200}, {6, Raw::Move, 150, 200}, {6, Raw::Up, 150, 210}}},
      {"a release followed by a move", {{5, Raw::Down, 100, 200}, {6, Raw::Up, 100, 200}, {6, Raw::Move, 300, 30}}},
      {"a click within one step", {{5, Raw::Down, 333, 350}, {5, Raw::Up, 333, 350}}},
      {"taps on consecutive steps",
       {{5, Raw::Down, 10, 20}, {6, Raw::Up, 10, 20}, {6, Raw::Down, 640.5f, 316.8f}, {7, Raw::Up, 640.5f, 316.8f}}},
      {"a hold let go and pressed again in one step",
       {{5, Raw::Down, 10, 20}, {8, Raw::Up, 10, 20}, {8, Raw::Down, 50, 60}, {9, Raw::Up, 50, 60}}},
      {"press, release, press in one step", {{5, Raw::Down, 1, 2}, {5, Raw::Up, 1, 2}, {5, Raw::Down, 3, 4}}},
      {"a hold let go, pressed and let go in one step",
       {{5, Raw::Down, 1, 2}, {9, Raw::Up, 1, 2}, {9, Raw::Down, 3, 4}, {9, Raw::Up, 5, 6}}},
      {"a release with nothing held", {{5, Raw::Up, 10, 10}}},
      {"a second press while held", {{5, Raw::Down, 1, 2}, {6, Raw::Down, 3, 4}, {9, Raw::Up, 3, 4}}},
      {"pointer at the output's edges", {{5, Raw::Down, 0, 0}, {6, Raw::Up, 1280, 720}}},
      {"a press on the last step", {{STEPS, Raw::Down, 7, 8}}},
      {"keys held, repeated and together",
       {{5, Raw::KeyDown, 0, 0, space},
        {5, Raw::KeyDown, 0, 0, up},
        {6, Raw::KeyUp, 0, 0, space},
        {7, Raw::KeyDown, 0, 0, space},
        {7, Raw::KeyUp, 0, 0, space},
        {8, Raw::KeyDown, 0, 0, space},
        {20, Raw::KeyUp, 0, 0, up}}},
      {"pad buttons", {{5, Raw::PadDown, 0, 0, padA}, {30, Raw::PadUp, 0, 0, padA}, {31, Raw::PadDown, 0, 0, padA}}},
      {"focus lost and back", {{5, Raw::Focus, 0, 0, 0}, {9, Raw::Focus, 0, 0, 1}}},
      {"focus lost and back within one step", {{5, Raw::Focus, 0, 0, 0}, {5, Raw::Focus, 0, 0, 1}}},
      {"focus back and lost again within one step",
       {{5, Raw::Focus, 0, 0, 0}, {9, Raw::Focus, 0, 0, 1}, {9, Raw::Focus, 0, 0, 0}, {12, Raw::Focus, 0, 0, 1}}},
      {"a tap while unfocused",
       {{5, Raw::Focus, 0, 0, 0}, {6, Raw::Down, 9, 9}, {7, Raw::Up, 9, 9}, {8, Raw::Focus, 0, 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const std::string path = dir.Path() + "/rec.txt";
    const std::vector<Latch> played = Record(c.events, path);
    std::uint64_t seed = 0;
    const std::vector<Latch> replayed = Replay(path, seed);
    EXPECT_EQ(seed, 9u);
    // Stops here on a mismatch, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(replayed[i], played[i]) << "step " << i + 1 << "; the recording:\n" << ReadFile(path);
    }
  }
}

// The press at step 5 is released at step 6 on the same spot and becomes one tap line. The press
// at step 10 is released at step 20 and 640 pixels further right, so it needs a down and an up
// line. Positions are divided by the output size: 640 / 1280 and 360 / 720 give 0.5, 960 / 1280
// gives 0.75.
TEST(InputRecorderTest, WritesATapAsOneLineAndAHoldAsDownAndUp) {
  const TempDir dir;
  const std::string path = dir.Path() + "/rec.txt";
  Record({{5, Raw::Down, 640, 360},
          {6, Raw::Up, 640, 360},
          {10, Raw::Down, 320, 180},
          {20, Raw::Up, 960, 180},
          {21, Raw::KeyDown, 0, 0, static_cast<int>(Key::Enter)},
          {22, Raw::Focus, 0, 0, 0}},
         path);
  EXPECT_EQ(ReadFile(path),
            "# What the player did, step by step; replay it with --input.\n"
            "seed 9\n"
            "size 1280 720\n"
            "date 2025-06-01\n"
            "5 tap 0.5 0.5\n"
            "10 down 0.25 0.25\n"
            "20 up 0.75 0.25\n"
            "21 key Return\n"
            "22 focus lost\n"
            "# recorded until step 40: replay with --frames 40\n");
}

TEST(InputRecorderTest, PositionsAreFractionsOfTheOutputAtTheTimeOfThePress) {
  const TempDir dir;
  const std::string path = dir.Path() + "/rec.txt";
  Engine engine(1);
  engine.AddSystem(std::make_unique<RawInput>(std::vector<Raw>{{2, Raw::Down, 100, 100}, {3, Raw::Up, 100, 100}}),
                   StepPhase::Input);
  std::string error;
  InputRecorder& recorder = engine.AddSystem(
      InputRecorder::Open(path, 1, CalendarDate{2025, 6, 1}, WIDTH, HEIGHT, error), StepPhase::EndOfStep);
  // With the new size 100 / 400 is 0.25 and 100 / 200 is 0.5; the size given to Open would make x
  // 100 / 1280, about 0.078.
  recorder.SetOutputSize(400, 200);  // the window was made smaller
  engine.RunSteps(3);
  ASSERT_TRUE(recorder.Close(error)) << error;
  // The leading line break ties the match to the start of a line, so a step such as 12 cannot pass
  // for 2.
  EXPECT_NE(ReadFile(path).find("\n2 tap 0.25 0.5\n"), std::string::npos) << ReadFile(path);
}

TEST(InputRecorderTest, OpeningAFileThatCannotBeWrittenSaysWhy) {
  std::string error;
  EXPECT_EQ(InputRecorder::Open("/no/such/folder/rec.txt", 1, CalendarDate{}, WIDTH, HEIGHT, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kolva::testing
