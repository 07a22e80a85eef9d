/*
 * Runs single tweens through the engine step by step and checks values, handles and callbacks. The
 * expectations count 60 steps to a second, so a tween of 1 s is halfway after 30 steps. A tween
 * made between steps first acts in the next update, which is why setters chained to its creation
 * still apply. Most tests animate the fixture's `value`; those about owners and axes use scene
 * objects. The active count shows whether a finished or killed tween has left the manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/math/Color.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

class TweenManagerTest : public TweenFixture {};

TEST_F(TweenManagerTest, LinearTweenPassesThroughAndLandsExactlyOnItsEnd) {
  TweenHandle t = ValueTo(10.0f, 1.0f);
  RunSteps(30);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  EXPECT_TRUE(t.IsActive());
  RunSteps(30);
  // Compared exactly, because the final step must write the end value and not a rounded
  // interpolation; the tween is gone in that same step.
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens().GetActiveCount(), 0U);
}

TEST_F(TweenManagerTest, DelayThenStartReadsTheValueOfThatMomentThenCompletesOnce) {
  int completions = 0;
  // The delay takes steps 1 to 30 and the movement steps 31 to 60.
  ValueTo(10.0f, 0.5f)
      .SetDelay(0.5f)
      .OnStart([&] { log.push_back("start at " + std::to_string(GetEngine().GetStepCount())); })
      .OnComplete([&] {
        ++completions;
        log.push_back("complete at " + std::to_string(GetEngine().GetStepCount()));
      });
  RunSteps(10);
  value = 4.0f;  // changed during the delay: the tween starts from here
  RunSteps(20);
  // At step 30 the tween has started with no time spent, so it has read 4 and not moved yet.
  EXPECT_NEAR(value, 4.0f, 1e-4f);
  RunSteps(15);
  // Halfway from 4 to 10. A start value taken at creation would give 5 here.
  EXPECT_NEAR(value, 7.0f, 1e-3f);
  RunSteps(60);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(log, ElementsAre("start at 30", "complete at 60"));
}

TEST_F(TweenManagerTest, TheLaterTweenOnTheSameValueWinsEveryStep) {
  // The steed slides to 1 on its own; the outro, made later, moves it to 3.
  GameObject& steed = GetScene().CreateObject("steed");
  // Creation order decides the update order, so swapping these two lines would change which tween
  // has the last word.
  Tweens().LocalMoveX(steed.GetTransform(), 1.0f, 1.5f).SetEase(Ease::OutQuint);
  Tweens().LocalMoveX(steed.GetTransform(), 3.0f, 1.5f).SetEase(Ease::OutQuint);
  // Both start in the same update; the later one reads the value the earlier
  // one has just written.
  const float start = EvaluateEase(Ease::OutQuint, 1.0f / 90.0f);
  for (int i = 0; i < 90; ++i) {
    RunSteps(1);
    const float expected = start + (3.0f - start) * EvaluateEase(Ease::OutQuint, static_cast<float>(i + 1) / 90.0f);
    ASSERT_NEAR(steed.GetTransform().GetLocalPosition().x, expected, 1e-4f) << "step " << i + 1;
  }
  EXPECT_EQ(steed.GetTransform().GetLocalPosition().x, 3.0f);
}

TEST_F(TweenManagerTest, PerAxisMovesLeaveTheOtherAxisToOthers) {
  GameObject& parent = GetScene().CreateObject("parent");
  parent.GetTransform().SetLocalPosition({10.0f, 0.0f});
  GameObject& child = GetScene().CreateObject("child", &parent);
  // World x 12 under a parent at x 10 means local x 2. Both tweens run at once, so each must write
  // its own axis only or it would undo the other's.
  Tweens().MoveX(child.GetTransform(), 12.0f, 1.0f).SetEase(Ease::Linear);
  Tweens().LocalMoveY(child.GetTransform(), -3.0f, 1.0f).SetEase(Ease::Linear);
  RunSteps(60);
  EXPECT_EQ(child.GetTransform().GetPosition(), Vec2(12.0f, -3.0f));
  EXPECT_EQ(child.GetTransform().GetLocalPosition(), Vec2(2.0f, -3.0f));
}

TEST_F(TweenManagerTest, ColourTweensEveryChannelIncludingAlpha) {
  Color tint = Color::White();
  Tweens()
      .To(
          ObjectHandle{}, [&] { return tint; }, [&](Color c) { tint = c; }, Color(0.0f, 0.5f, 1.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  RunSteps(30);
  // Halfway, red falls from 1 to 0.5 and green from 1 to 0.75, while blue already is at its end.
  EXPECT_NEAR(tint.r, 0.5f, 1e-3f);
  EXPECT_NEAR(tint.g, 0.75f, 1e-3f);
  EXPECT_NEAR(tint.b, 1.0f, 1e-3f);
  EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
  RunSteps(30);
  EXPECT_EQ(tint, Color(0.0f, 0.5f, 1.0f, 0.0f));
}

TEST_F(TweenManagerTest, ATweenWhoseOwnerIsGoneDiesWithoutTouchingIt) {
  GameObject& target = GetScene().CreateObject("target");
  int sets = 0;
  bool completed = false;
  // The getter returns a constant, and the setter only counts, so `sets` tells in how many steps
  // the tween was applied.
  TweenHandle generic = Tweens()
                            .To(
                                target.GetHandle(), [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f)
                            .OnComplete([&] { completed = true; });
  // Writes straight into the object: a use after free shows under ASan.
  TweenHandle move = Tweens().MoveX(target.GetTransform(), 5.0f, 1.0f).OnComplete([&] { completed = true; });
  RunSteps(10);
  EXPECT_EQ(sets, 10);
  GetScene().Destroy(target);
  RunSteps(1);  // still there during this step, freed at its end
  // Taken after the step of the destruction, as the setter may still run while the object exists.
  const int setsWhileAlive = sets;
  RunSteps(100);
  EXPECT_EQ(sets, setsWhileAlive);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(generic.IsActive());
  EXPECT_FALSE(move.IsActive());
  // The slot is reused by a new object; the dead tweens stay dead.
  GetScene().CreateObject("newcomer");
  RunSteps(5);
  EXPECT_EQ(sets, setsWhileAlive);
}

TEST_F(TweenManagerTest, KillStopsWhereItStandsWithoutCompleting) {
  bool completed = false;
  TweenHandle t = ValueTo(10.0f, 1.0f).OnComplete([&] { completed = true; });
  RunSteps(30);
  const float stoppedAt = value;
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  RunSteps(60);
  EXPECT_EQ(value, stoppedAt);
  EXPECT_FALSE(completed);
  // A dead handle accepts further calls, including the chained setters below, without effect.
  t.Kill();  // again: nothing
  t.SetEase(Ease::OutExpo).OnComplete([] {});
}

TEST_F(TweenManagerTest, ScaledTweensStandStillWhilePausedAndUnscaledOnesGoOn) {
  float unscaledValue = 0.0f;
  ValueTo(1.0f, 1.0f);
  Tweens()
      .To(
          ObjectHandle{}, [&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaledTime();
  // The paused stretch of 30 steps counts for the unscaled tween only: 15 + 30 = 45 steps give
  // 0.75, against 15 steps and 0.25 for the scaled one.
  RunSteps(15);
  GetClock().SetTimeScale(0.0f);
  RunSteps(30);
  EXPECT_NEAR(value, 0.25f, 1e-3f);
  EXPECT_NEAR(unscaledValue, 0.75f, 1e-3f);
  GetClock().SetTimeScale(1.0f);
  RunSteps(15);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_EQ(unscaledValue, 1.0f);
}

TEST_F(TweenManagerTest, PauseHoldsATweenUntilPlay) {
  TweenHandle t = ValueTo(1.0f, 1.0f);
  RunSteps(30);
  t.Pause();
  // A paused tween still belongs to the manager; only IsPlaying turns false.
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  RunSteps(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  t.Play();
  RunSteps(30);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenManagerTest, ZeroDurationSetsTheEndAtTheNextUpdate) {
  bool completed = false;
  ValueTo(3.0f, 0.0f).OnComplete([&] { completed = true; });
  // Even without a duration, nothing is written before an update; this single step both sets the
  // value and completes the tween.
  RunSteps(1);
  EXPECT_EQ(value, 3.0f);
  EXPECT_TRUE(completed);
}

TEST_F(TweenManagerTest, LoopingTweenRestartsFromItsStartValue) {
  ValueTo(1.0f, 1.0f).SetLoops(3);
  // Step 90 is the middle of the second of three passes. Continuing from 1 instead of restarting
  // at 0 would leave the value at 1.
  RunSteps(90);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  RunSteps(90);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Tweens().GetActiveCount(), 0U);
}

TEST_F(TweenManagerTest, CallbacksMayKillAndMakeTweensDuringTheUpdate) {
  float other = 0.0f;
  // Made before the tween that kills it, so it has already been updated in step 30 when the kill
  // comes; `other` is then about 100 * 30 / 600 = 5.
  TweenHandle victim = Tweens()
                           .To(
                               ObjectHandle{}, [&] { return other; }, [&](float v) { other = v; }, 100.0f, 10.0f)
                           .SetEase(Ease::Linear);
  // Declared outside the callback so that the handle outlives it.
  TweenHandle made;
  ValueTo(1.0f, 0.5f).OnComplete([&] {
    victim.Kill();
    made = ValueTo(2.0f, 0.5f);
    // Setting OnStart after creation is early enough, since a tween made during an update first
    // runs in the next one, step 31.
    made.OnStart([&] { log.push_back("made starts at " + std::to_string(GetEngine().GetStepCount())); });
    log.push_back("first done at " + std::to_string(GetEngine().GetStepCount()));
  });
  RunSteps(30);
  const float otherAtKill = other;
  EXPECT_EQ(value, 1.0f);
  RunSteps(1);
  EXPECT_EQ(other, otherAtKill);                   // killed within the step it was processed in
  EXPECT_NEAR(value, 1.0f + 1.0f / 30.0f, 1e-4f);  // the new tween advanced one step
  RunSteps(29);
  EXPECT_EQ(value, 2.0f);
  EXPECT_THAT(log, ElementsAre("first done at 30", "made starts at 31"));
}

TEST_F(TweenManagerTest, AHandleToAFinishedTweenDoesNotReachTheRecordThatReusesItsSlot) {
  TweenHandle first = ValueTo(1.0f, 0.1f);
  // The tween needs 6 steps, so its slot is free well before the next one is made.
  RunSteps(10);
  EXPECT_FALSE(first.IsActive());
  TweenHandle second = ValueTo(5.0f, 1.0f);
  // Equal indices are the point here: the old handle must be told apart by more than its index, or
  // the Kill below would hit the new tween.
  EXPECT_EQ(second.GetIndex(), first.GetIndex());
  first.Kill();
  EXPECT_TRUE(second.IsActive());
  RunSteps(60);
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenManagerTest, KillAllKillsEverything) {
  ValueTo(1.0f, 1.0f);
  Tweens().CreateSequence().Append(ValueTo(2.0f, 1.0f));
  // The sequence counts as one and its child is not counted separately: one loose tween plus one
  // sequence.
  EXPECT_EQ(Tweens().GetActiveCount(), 2U);
  Tweens().KillAll();
  EXPECT_EQ(Tweens().GetActiveCount(), 0U);
  RunSteps(10);
  // No step ran before KillAll, so neither tween ever wrote to `value`.
  EXPECT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace kolva::testing
