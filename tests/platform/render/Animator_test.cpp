/*
 * Drives animators step by step and checks the state they reach, the sprite they hand to the
 * renderer on the same object, and the errors they log. Most cases share one steed: a case plays a
 * state, sets parameters, calls Advance and then reads the result. Play and SetLayerWeight show at
 * once, while parameters are set before the Advance that is to act on them, so the order of calls
 * matters. The later cases go through templates and the JSON parser instead, and check that bad
 * data is reported when it is loaded or checked rather than when it is played.
 */
#include "platform/render/Animator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "render/RenderTestSupport.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

/// A steed controller on an object with a sprite renderer: the fixture's
/// (tests/fixtures/animators/steed.json, over the shipped sprites), so that
/// these tests of the engine do not change with the game's animation data.
class AnimatorTest : public RenderFixture {
 protected:
  void SetUp() override {
    System().LoadData(KOLVA_TEST_DATA_DIR);
    // The sprites must be loaded before this call, because the controller's frames are looked up
    // by name in the atlas passed here. The controller in turn must be registered before
    // SetControllerByName can find it.
    System().AddAnimatorController(
        AnimatorController::LoadFile(KOLVA_TEST_FIXTURE_DIR "/animators/steed.json", System().GetSprites()));
    ASSERT_NE(System().FindAnimatorController("steed"), nullptr);
    GameObject& steed = GetScene().CreateObject("Steed");
    m_Renderer = &steed.AddComponent<SpriteRenderer>();
    m_Animator = &steed.AddComponent<Animator>();
    ASSERT_TRUE(m_Animator->SetControllerByName("steed"));
  }

  // Layer 0 is the base layer, which most cases ask about; layer 1 is the overlay.
  const std::string& State(int layer = 0) const { return m_Animator->GetCurrentStateName(layer); }
  // Dereferences the renderer's sprite unchecked, so use it only where the base layer has put a
  // frame on show.
  const std::string& SpriteName() const { return m_Renderer->GetSprite()->GetName(); }

  // Both pointers are borrowed: the components belong to the steed object in the scene, and SetUp
  // fills them in afresh for each test.
  SpriteRenderer* m_Renderer = nullptr;
  Animator* m_Animator = nullptr;
};

TEST_F(AnimatorTest, RunLoopsThroughItsFramesAtItsRate) {
  m_Animator->Play("Run");
  EXPECT_EQ(SpriteName(), "steed/run_0");
  // One frame lasts 1/12 s. The extra millisecond carries the time clearly past the frame
  // boundary, so rounding cannot leave it on run_0.
  m_Animator->Advance(1.0f / 12.0f + 0.001f);
  EXPECT_EQ(SpriteName(), "steed/run_1");
  // The time is now about 0.334 s, and 0.334 * 12 is just over 4. With four frames that wraps to
  // frame 0.
  m_Animator->Advance(3.0f / 12.0f);
  EXPECT_EQ(SpriteName(), "steed/run_0");  // looped
  // Play restarts the state from its first frame.
  m_Animator->Advance(1.0f / 12.0f);
  m_Animator->Play("Run");
  EXPECT_EQ(SpriteName(), "steed/run_0");
  // The sprite alone would not prove a restart, since a looped run_0 looks the same; the state
  // time does.
  EXPECT_FLOAT_EQ(m_Animator->GetStateTime(), 0.0f);
}

TEST_F(AnimatorTest, JumpFallLandWithTriggersAndTheVelocity) {
  m_Animator->Play("Run");
  m_Animator->SetTrigger("Jump");
  // A positive velocity holds the steed in Jump. The transition to Fall depends on this parameter,
  // not on how long the pose has been shown.
  m_Animator->SetFloat("Velocity", 5.0f);
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Jump");
  EXPECT_EQ(SpriteName(), "steed/jump");
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Jump");  // still rising
  m_Animator->SetFloat("Velocity", -1.0f);
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Fall");
  // Landing: the game resets Jump and sets Run.
  m_Animator->ResetTrigger("Jump");
  m_Animator->SetTrigger("Run");
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Run");
  // The Run trigger was used up by the landing: a later jump is not undone.
  m_Animator->SetTrigger("Jump");
  m_Animator->SetFloat("Velocity", 5.0f);
  // The first step enters Jump; the second is the one that would fall back to Run if the landing
  // had left its trigger set.
  m_Animator->Advance(0.016f);
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Jump");
}

TEST_F(AnimatorTest, DoubleJumpWhileRisingLeavesNoJumpForTheFall) {
  m_Animator->Play("Run");
  m_Animator->SetTrigger("Jump");
  m_Animator->SetFloat("Velocity", 5.0f);
  m_Animator->Advance(0.016f);
  ASSERT_EQ(State(), "Jump");
  m_Animator->Advance(0.1f);
  m_Animator->SetTrigger("Jump");  // the second jump, still going up
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Jump");
  // Without a restart the time would be at least 0.1 + 0.016 = 0.116 s. After one it can be no
  // more than the single step of 0.016 s.
  EXPECT_LT(m_Animator->GetStateTime(), 0.02f);  // the jump pose starts again
  m_Animator->SetFloat("Velocity", -1.0f);
  // One step is not enough here: the first reaches Fall, and a Jump trigger still set could fire
  // from there in a later one.
  for (int i = 0; i < 3; ++i) {
    m_Animator->Advance(0.016f);
    EXPECT_EQ(State(), "Fall") << i;  // no jump left over to fire mid-fall
  }
}

TEST_F(AnimatorTest, DeathPoseStaysWhileTheRunEndsAndTheNextRunJumpsCleanly) {
  // Death, then in the same step the run is stopped, which sets Run.
  m_Animator->Play("Run");
  m_Animator->SetTrigger("Death");
  m_Animator->SetTrigger("Run");
  // Run is set as well, so each of these steps is a chance for it to pull the steed out of Death.
  // Thirty steps cover 0.48 s.
  for (int i = 0; i < 30; ++i) {
    m_Animator->Advance(0.016f);
    ASSERT_EQ(State(), "Death") << i;  // the game over shows the fallen steed
  }
  // The next run starts with Run played; its first jump keeps its pose.
  m_Animator->Play("Run");
  // This step comes between Play and the jump so that a Run trigger left from the death is spent
  // while running. Left pending, it would end the jump pose one step after it began.
  m_Animator->Advance(0.016f);
  m_Animator->SetTrigger("Jump");
  m_Animator->SetFloat("Velocity", 5.0f);
  m_Animator->Advance(0.016f);
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Jump");
  // The same when a level ends on the ground: Run set while running.
  m_Animator->Play("Run");
  m_Animator->SetTrigger("Run");
  m_Animator->Advance(0.016f);
  // Velocity is not set again: the 5 from the jump above is the last value written, and it keeps
  // this jump from turning into Fall.
  m_Animator->SetTrigger("Jump");
  m_Animator->Advance(0.016f);
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Jump");
}

TEST_F(AnimatorTest, AnyStateTransitionsWinAndDoNotRestartTheirOwnState) {
  m_Animator->Play("Run");
  m_Animator->SetTrigger("Jump");
  m_Animator->SetTrigger("Death");
  // Both triggers are pending in the same step and Jump was set first, so the result shows that
  // the transition from any state takes precedence over the one from Run, whatever the order of
  // setting.
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Death");
  m_Animator->Advance(0.5f);
  m_Animator->SetTrigger("Death");
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Death");
  // 0.5 s and one more step have passed since Death began. A restart by the second trigger would
  // have brought the time back to 0.016 s at most.
  EXPECT_GT(m_Animator->GetStateTime(), 0.5f);  // not restarted
  // Run as a bool (the powerup ending on the ground) also sets the trigger;
  // the fallen steed keeps its pose until the next run plays Run.
  m_Animator->SetBool("Run", true);
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Death");
  m_Animator->ResetTrigger("Jump");   // left over from the start of the test
  m_Animator->ResetTrigger("Death");  // the second one, never used
  // Play forces the state without a transition, which is how the steed gets out of Death here.
  // From Fall, Run set as a bool must then act just as the trigger does.
  m_Animator->Play("Fall");
  m_Animator->SetBool("Run", true);
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Run");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheState) {
  m_Animator->Play("Run");
  m_Animator->SetTrigger("Glitch");
  m_Animator->Advance(0.016f);
  EXPECT_EQ(State(), "Glitch");
  // At most 0.116 s of the 0.167 s have passed, so the transition still waits. The next 0.1 s
  // brings the total to at least 0.2 s and lets it go.
  m_Animator->Advance(0.1f);  // the glitch lasts 4 / 24 s
  EXPECT_EQ(State(), "Glitch");
  m_Animator->Advance(0.1f);
  EXPECT_EQ(State(), "Fall");
}

TEST_F(AnimatorTest, LayerOneIsAnOverlayWithItsWeightAsOpacity) {
  // The overlay starts with no weight, so it stays invisible until a weight is set.
  EXPECT_FLOAT_EQ(m_Animator->GetLayerWeight(1), 0.0f);
  EXPECT_FLOAT_EQ(m_Renderer->GetOverlayOpacity(), 0.0f);
  m_Animator->SetLayerWeight(1, 1.0f);
  EXPECT_FLOAT_EQ(m_Renderer->GetOverlayOpacity(), 1.0f);
  ASSERT_NE(m_Renderer->GetOverlaySprite(), nullptr);
  EXPECT_EQ(m_Renderer->GetOverlaySprite()->GetName(), "steed/glow");
  // Weights are clamped to the range 0 to 1: 3 is stored as 1.
  m_Animator->SetLayerWeight(1, 3.0f);
  EXPECT_FLOAT_EQ(m_Animator->GetLayerWeight(1), 1.0f);
  m_Animator->Play("Run");  // on all layers: the overlay keeps its weight
  EXPECT_FLOAT_EQ(m_Renderer->GetOverlayOpacity(), 1.0f);
}

TEST_F(AnimatorTest, UnknownNamesAtRunTimeAreLoggedOnceAndChangeNothing) {
  m_Animator->Play("Run");
  m_Animator->Advance(0.1f);
  LogCapture log;
  m_Animator->Play("Gallop");
  m_Animator->Play("Gallop");
  m_Animator->SetTrigger("Fly");
  m_Animator->SetFloat("Powerup", 2.0f);  // a bool, not a float
  m_Animator->SetTrigger("Powerup");      // not a trigger
  m_Animator->SetLayerWeight(7, 1.0f);
  // Six calls make five errors: the repeated Gallop counts once, while the two calls on Powerup
  // are separate mistakes because different methods were used.
  EXPECT_EQ(log.At(LogLevel::Error).size(), 5u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Gallop\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Fly\""));
  EXPECT_EQ(State(), "Run");
  // About 0.1 s has been played, so the unknown Play did not restart Run. The bound is a little
  // lower to allow for float rounding.
  EXPECT_GT(m_Animator->GetStateTime(), 0.09f);
  // A float of 2 written to a bool parameter is dropped, not converted to true.
  EXPECT_FALSE(m_Animator->GetBool("Powerup"));
}

TEST_F(AnimatorTest, ManyAnimatorsMeetingOneProblemReportItOnce) {
  LogCapture log;
  for (int i = 0; i < 7; ++i) {  // seven ravens of a pool
    GameObject& raven = GetScene().CreateObject("Raven");
    raven.AddComponent<SpriteRenderer>();
    auto& missing = raven.AddComponent<Animator>();
    EXPECT_FALSE(missing.SetControllerByName("../prefabs"));
    missing.SetBool("Flying", true);  // follows from the missing controller: nothing more to say
    GameObject& steed = GetScene().CreateObject("Steed");
    steed.AddComponent<SpriteRenderer>();
    auto& animator = steed.AddComponent<Animator>();
    ASSERT_TRUE(animator.SetControllerByName("steed"));
    animator.SetTrigger("Fly");
  }
  // Fourteen animators produce two lines, one for each distinct problem. What has been reported
  // must therefore be remembered across animators, not in each one.
  ASSERT_EQ(log.At(LogLevel::Error).size(), 2u) << ::testing::PrintToString(log.At(LogLevel::Error));
  // The name is put into the expected path as it was given, so the message shows exactly which
  // file was looked for.
  EXPECT_EQ(
      log.Count(LogLevel::Error,
                "Animator on 'Raven': there is no controller '../prefabs' (expected data/animators/../prefabs.json)"),
      1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "(controller 'steed'): SetTrigger: no parameter \"Fly\""));
}

TEST_F(AnimatorTest, AControllerWhoseFileFailedToLoadIsNotReportedAgainByItsAnimators) {
  const TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/animators");
  // The JSON breaks off in the middle of an array, so parsing fails and no controller named
  // galloper comes into being.
  std::ofstream(dir.Path() + "/animators/galloper.json") << R"({"layers": [{"states": [)";
  LogCapture log;
  // A separate render system, so the failed load and its record of reported problems do not touch
  // the fixture's own.
  RenderSystem render;
  render.LoadData(dir.Path());
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  // Counts only the lines that mention this controller; other errors from loading a nearly empty
  // data directory do not matter here.
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("galloper") != std::string::npos; }),
            1);
  // False means the cause is already on record. The failed load has recorded it under the same key
  // an animator would use, which keeps the animators quiet.
  EXPECT_FALSE(render.MarkAnimatorProblemReported(RenderSystem::MissingControllerCause("galloper")));
}

TEST_F(AnimatorTest, MisuseRepeatedEveryStepIsNotReportedAgainAndAllocatesNothing) {
  LogCapture log;
  auto misuseAll = [&] {
    m_Animator->Play("Gallop");
    m_Animator->SetTrigger("Fly");
    m_Animator->ResetTrigger("Powerup");
    m_Animator->SetBool("Velocity", true);
    m_Animator->SetFloat("Powerup", 2.0f);
    m_Animator->SetLayerWeight(7, 1.0f);
    // The first getter must return false for the second to run at all, because || stops at true.
    // Both have to run to reach the eight errors expected below.
    return m_Animator->GetBool("Fly") || m_Animator->GetFloat("Wind") != 0.0f;
  };
  // The first round is kept out of the allocation count, since building and logging the messages
  // may allocate.
  misuseAll();
  const std::size_t reported = log.At(LogLevel::Error).size();
  // Eight calls, eight errors. Fly is misused by SetTrigger and by GetBool, and each counts as its
  // own problem.
  EXPECT_EQ(reported, 8u);
  const std::uint64_t before = AllocationCounter::News();
  for (int step = 0; step < 100; ++step) {
    EXPECT_FALSE(misuseAll());
  }
  // The 100 rounds make 800 bad calls, so even the check for an already reported problem must work
  // without building a string on the heap.
  EXPECT_EQ(AllocationCounter::News() - before, 0u);
  EXPECT_EQ(log.At(LogLevel::Error).size(), reported);
  m_Animator->SetLayerWeight(8, 1.0f);  // another layer is another misuse
  EXPECT_EQ(log.At(LogLevel::Error).size(), reported + 1);
}

TEST_F(AnimatorTest, ControllerBuiltByCodeWithAnEmptyLayerPlaysWhatItHas) {
  auto controller = std::make_shared<AnimatorController>("partial");
  controller->AddParameter({"Go", AnimatorParameterType::Trigger});
  AnimatorLayer& base = controller->AddLayer("Base");
  base.states.push_back({"Idle", {System().GetSprites().Find("steed/run_0")}, 10.0f, true});
  AnimatorTransition toNowhere;
  toNowhere.to = 5;  // no such state
  // The leading 0 is the index of the Go parameter added above; conditions refer to parameters by
  // position, not by name.
  toNowhere.conditions.push_back({0, AnimatorConditionMode::If, 0.0f});
  base.transitions.push_back(toNowhere);
  // Everything written through the base reference is finished before this second AddLayer, so
  // nothing relies on the reference staying valid after the layer list grows.
  controller->AddLayer("Empty", 1.0f);  // no states at all
  m_Animator->SetController(controller);

  m_Animator->SetTrigger("Go");
  // Go meets the condition, so this step comes to the transition whose target, 5, lies beyond the
  // only state, index 0. It has to get past that without leaving the states that exist.
  m_Animator->Advance(0.2f);
  m_Animator->Play("Idle");
  EXPECT_EQ(State(0), "Idle");
  // A layer without states has no current one, so its name is empty and it supplies no overlay
  // sprite, although its weight is 1.
  EXPECT_EQ(State(1), "");
  EXPECT_EQ(SpriteName(), "steed/run_0");
  EXPECT_EQ(m_Renderer->GetOverlaySprite(), nullptr);
}

TEST_F(AnimatorTest, AdvancesOnScaledTimeInTheStep) {
  m_Animator->Play("Run");
  RunSteps(6);
  // Six steps of 1/60 s make 0.1 s. With the time scale at 0 the next six add nothing, so the same
  // value is expected again.
  EXPECT_NEAR(m_Animator->GetStateTime(), 0.1f, 1e-4f);
  GetClock().SetTimeScale(0.0f);
  RunSteps(6);
  EXPECT_NEAR(m_Animator->GetStateTime(), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, SteedAuthoredAsATemplateAnimatesItsSprite) {
  ComponentRegistry registry;
  RegisterRenderComponents(registry);
  TemplateLibrary library(registry);
  DataReport report;
  ASSERT_TRUE(library.AddFromText("Steed", R"({
    "name": "Steed",
    "components": [
      {"type": "Animator", "controller": "steed"},
      {"type": "SpriteRenderer", "sprite": "apple", "sortingLayer": 3, "sortingOrder": 2, "flipX": true}
    ],
    "children": [{"name": "Fence", "components": [{"type": "SpriteRenderer", "sprite": "fence"}]}]
  })",
                                  "Steed.json", report));
  ASSERT_TRUE(library.CheckAll(report));
  GameObject* steed = library.Instantiate("Steed", GetScene());
  ASSERT_NE(steed, nullptr);
  auto* sr = steed->GetComponent<SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->GetSortingLayer(), 3);
  EXPECT_EQ(sr->GetSortingOrder(), 2);
  EXPECT_TRUE(sr->GetFlipX());
  ASSERT_NE(sr->GetSprite(), nullptr);
  EXPECT_EQ(sr->GetSprite()->GetName(), "steed/run_0");  // the animator's frame, not the authored still
  // The child has a renderer but no animator, so the sprite from its template stays in place.
  auto* fence = steed->FindChild("Fence")->GetComponent<SpriteRenderer>();
  ASSERT_NE(fence->GetSprite(), nullptr);
  EXPECT_EQ(fence->GetSprite()->GetName(), "fence");
  // 0.1 s at 12 frames a second is frame 1.2, which shows run_1.
  RunSteps(6);
  EXPECT_EQ(sr->GetSprite()->GetName(), "steed/run_1");
}

TEST(AnimatorTemplateTest, LayerWeightsOutsideZeroToOneAreAnErrorNamingTheField) {
  ComponentRegistry registry;
  RegisterRenderComponents(registry);
  // One case each for a number out of range, an element of the wrong type, and a value that is not
  // an array.
  for (const char* weights : {"[1, 1.5]", "[\"half\"]", "0.6"}) {
    SCOPED_TRACE(weights);
    // The library and the report are new for each value, so an error from one case cannot satisfy
    // the next.
    TemplateLibrary library(registry);
    DataReport report;
    library.AddFromText("Steed",
                        std::string(R"({"components": [{"type": "Animator", "controller": "steed", "layerWeights": )") +
                            weights + "}]}",
                        "Steed.json", report);
    EXPECT_FALSE(library.CheckAll(report));
    // A substring match, so a message that goes on to name the element, such as the second weight,
    // passes as well.
    EXPECT_NE(report.ToString().find("Steed.json: /components/0/layerWeights"), std::string::npos) << report.ToString();
  }
}

TEST(AnimatorControllerTest, BadDataIsAnErrorAtLoadNamingTheFileAndPath) {
  struct Case {
    const char* json;
    // Text that the logged error must contain: for most rows the path to the faulty field, so that
    // the right fault is known to have been found.
    const char* fragment;
  };
  const Case cases[] = {
      {"{", "invalid JSON"},
      {"[]", "expected an object"},
      {R"({"layers": []})", "/layers"},
      {R"({"parameters": [{"name": "X", "type": "int"}], "layers": [{"states": [{"name": "A", "frames": []}]}]})",
       "/parameters/0/type"},
      {R"({"layers": [{"states": [{"name": "A", "frames": []}],
           "transitions": [{"from": "A", "to": "B"}]}]})",
       "/layers/0/transitions/0/to"},
      {R"({"layers": [{"states": [{"name": "A", "frames": []}],
           "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "Jump"}]}]}]})",
       "no parameter \"Jump\""},
      {R"({"parameters": [{"name": "V", "type": "float"}], "layers": [{"states": [{"name": "A", "frames": []}],
           "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "V", "mode": "if"}]}]}]})",
       "/conditions/0/mode"},
      {R"({"layers": [{"states": [{"name": "A", "frames": [], "fps": 0}]}]})", "/layers/0/states/0/fps"},
      {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A", "frames": []}]}]})", "/defaultState"},
      {R"({"layers": [{"states": [{"name": "A", "frames": [], "fsp": 12}]}]})",
       "/layers/0/states/0/fsp: unknown field"},
      {R"({"layers": [{"states": [{"name": "A", "frames": [], "loop": "yes"}]}]})", "/layers/0/states/0/loop"},
  };
  // An empty atlas is enough, because no row names a frame sprite.
  SpriteAtlas atlas;
  for (const Case& c : cases) {
    // Made anew for each row, so that a message from an earlier row cannot pass for this one's.
    LogCapture log;
    EXPECT_EQ(AnimatorController::Parse(c.json, "bad", "animators/bad.json", atlas), nullptr) << c.json;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "animators/bad.json")) << c.json;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << c.json << " lacks " << c.fragment;
  }
}

TEST(AnimatorControllerTest, MissingFrameSpriteIsReportedButTheControllerLoads) {
  SpriteAtlas atlas;
  LogCapture log;
  auto controller = AnimatorController::Parse(R"({"layers": [{"states": [{"name": "A", "frames": ["nope"]}]}]})", "c",
                                              "c.json", atlas);
  ASSERT_NE(controller, nullptr);
  // The missing frame keeps its place as a null pointer, so code that reads frames has to allow
  // for null entries.
  EXPECT_EQ(controller->GetLayers()[0].states[0].frames[0], nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nope.svg"));
}

}  // namespace
}  // namespace kolva::testing
