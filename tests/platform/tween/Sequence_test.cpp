/*
 * Plays sequences through a running engine and compares animated values and logged callbacks with
 * the step at which they are due. The expectations count 60 steps to a second, so 0.5 s on a
 * timeline is step 30. A test builds its whole timeline first and then runs steps, because a
 * sequence takes no more items once it has started. Values come from the fixture's float, from
 * local variables or from scene transforms, while callbacks write to the shared log whose order is
 * checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/LogCapture.hpp"
#include "platform/math/Color.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

class SequenceTest : public TweenFixture {
 protected:
  /// A linear tween of `target` with no owner that notes when it starts and ends.
  TweenHandle Track(float& target, float end, float seconds, const std::string& name) {
    // The tween keeps a reference to `target`, so the caller's variable must outlive every step in
    // which the tween may still run.
    return Tweens()
        .To(
            ObjectHandle{}, [&target] { return target; }, [&target](float v) { target = v; }, end, seconds)
        .SetEase(Ease::Linear)
        .OnStart(StepNote(name + " starts"))
        .OnComplete(StepNote(name + " ends"));
  }
  /// Notes `what` with the step it happens in.
  std::function<void()> StepNote(std::string what) {
    // The step count is read when the callback runs, not when the note is made, so the log shows
    // the actual firing step.
    return [this, what = std::move(what)] { log.push_back(what + " " + std::to_string(GetEngine().GetStepCount())); };
  }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksPlaceItemsOnTheTimeline) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  Sequence s = Tweens().CreateSequence();
  // Append places an item at the current end, Join at the start of the item appended last, and
  // Insert at an absolute time. The delay of `c` counts towards its extent: 1.5 + 0.5 + 1 = 3 s,
  // which moves the end past `b` at 2.5.
  s.Append(Track(a, 1.0f, 1.0f, "a"))                  // 0 .. 1
      .AppendInterval(0.5f)                            // 1 .. 1.5
      .Append(Track(b, 1.0f, 1.0f, "b"))               // 1.5 .. 2.5
      .Join(Track(c, 1.0f, 1.0f, "c").SetDelay(0.5f))  // starts 2, ends 3
      .Insert(0.5f, Track(d, 1.0f, 0.25f, "d"))        // 0.5 .. 0.75
      .InsertCallback(1.25f, StepNote("inserted"))
      .AppendCallback(StepNote("appended"))  // at 3
      .OnComplete(StepNote("sequence ends"));
  EXPECT_FLOAT_EQ(s.GetDuration(), 3.0f);
  RunSteps(200);
  // Time 0 is handled in step 1, the first update. At step 180 the order matters too: the child
  // ends, then the appended callback runs, then the sequence completes.
  EXPECT_THAT(log, ElementsAre("a starts 1", "d starts 30", "d ends 45", "a ends 60", "inserted 75", "b starts 90",
                               "c starts 120", "b ends 150", "c ends 180", "appended 180", "sequence ends 180"));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AnAppendedMoveStartsWhereThePreviousOneEnded) {
  Sequence s = Tweens().CreateSequence();
  // The second tween must read its start value when its turn comes. Had it read 0 while being
  // built, step 90 would show 1 instead of 3.
  s.Append(ValueTo(4.0f, 1.0f)).Append(ValueTo(2.0f, 1.0f));
  RunSteps(90);
  EXPECT_NEAR(value, 3.0f, 1e-3f);  // halfway from 4 to 2
  RunSteps(30);
  EXPECT_EQ(value, 2.0f);
}

TEST_F(SequenceTest, EndlessRestartLoopReplaysEveryChildFromItsFirstStartValue) {
  // The high-score blink: alpha to 0.5 and back, forever.
  value = 1.0f;
  int passes = 0;
  Sequence s = Tweens().CreateSequence();
  // One pass lasts 2 s, or 120 steps. The callback spoils `value` at its end, so a replay that
  // read the current value again would begin at -7 instead of the recorded 1.
  s.Append(ValueTo(0.5f, 1.0f)).Append(ValueTo(1.0f, 1.0f)).AppendCallback([&] {
    ++passes;
    value = -7.0f;  // whatever happens at the end, the next loop restarts from the start values
  });
  s.SetLoops(-1);
  std::vector<float> firstLoop;
  for (int i = 0; i < 120; ++i) {
    RunSteps(1);
    firstLoop.push_back(value);
  }
  for (int loop = 1; loop < 4; ++loop) {
    for (int i = 0; i < 120; ++i) {
      RunSteps(1);
      // The last step of a pass is not compared, because the callback overwrites `value` there.
      if (i < 119) {
        ASSERT_NEAR(value, firstLoop[static_cast<std::size_t>(i)], 1e-3f) << "loop " << loop << " step " << i;
      }
    }
  }
  // One recorded pass and three compared ones.
  EXPECT_EQ(passes, 4);
  EXPECT_TRUE(s.IsPlaying());
  s.Kill();
  RunSteps(1);
  EXPECT_EQ(Tweens().GetActiveCount(), 0U);
}

TEST_F(SequenceTest, ANestedSequencePlaysInsideItsParentAndRestartsWithIt) {
  float inner = 0.0f;
  Sequence child = Tweens().CreateSequence();
  child.Append(Track(inner, 1.0f, 0.5f, "up")).Append(Track(inner, 0.0f, 0.5f, "down"));
  Sequence parent = Tweens().CreateSequence();
  parent.AppendInterval(0.5f).Append(child).SetLoops(2);
  EXPECT_FLOAT_EQ(parent.GetDuration(), 1.5f);
  // Step 45 is 0.75 s, which is 0.25 s into the child and so halfway through its first tween.
  RunSteps(45);
  EXPECT_NEAR(inner, 0.5f, 1e-3f);
  RunSteps(135);
  EXPECT_EQ(inner, 0.0f);
  // The second pass begins at step 90, so `up` ends at 90 + 60 = 150. OnComplete fires again in
  // that pass, whereas OnStart was spent in the first one and logs nothing more.
  EXPECT_THAT(
      log, ElementsAre("up starts 30", "up ends 60", "down starts 60", "down ends 90", "up ends 150", "down ends 180"));
  EXPECT_FALSE(parent.IsActive());
}

TEST_F(SequenceTest, TheSequenceTimeCurveMapsItsOwnNormalisedTime) {
  float late = 0.0f;
  Sequence s = Tweens().CreateSequence();
  // `late` sits at 1.5 s of the timeline, which the curve reaches at 5/6 of
  // the sequence's own time (step 100).
  s.Append(ValueTo(1.0f, 2.0f)).Insert(1.5f, Track(late, 1.0f, 0.5f, "late"));
  // The second half of the curve rises from 0.25 to 1, a slope of 1.5. Reaching 0.75, which is 1.5
  // s of 2 s, takes 0.5 + 0.5 / 1.5 = 5/6 of the 120 steps.
  s.SetEase(AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}}));
  RunSteps(60);  // half the sequence's time: its children are at a quarter
  EXPECT_NEAR(value, 0.25f, 1e-3f);
  EXPECT_TRUE(log.empty());
  RunSteps(30);  // 0.75 of the sequence's time maps to 0.625 of the timeline
  EXPECT_NEAR(value, 0.625f, 1e-3f);
  RunSteps(30);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(late, 1.0f);
  EXPECT_THAT(log, ElementsAre("late starts 100", "late ends 120"));
}

TEST_F(SequenceTest, KillStopsTheSequenceWithoutCompletingIt) {
  Sequence s = Tweens().CreateSequence();
  s.Append(ValueTo(1.0f, 1.0f)).AppendCallback(Note("callback")).OnComplete(Note("complete"));
  RunSteps(30);
  // Step 30 is half of the only tween, so neither the callback at 1 s nor the completion is due
  // yet.
  s.Kill();
  RunSteps(60);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
  Sequence s = Tweens().CreateSequence();
  // The lambda refers to the handle `s` itself, so the kill arrives while the sequence is being
  // updated.
  s.Append(ValueTo(1.0f, 1.0f)).InsertCallback(0.5f, [&] { s.Kill(); }).AppendCallback(Note("never"));
  RunSteps(90);
  // The tween still wrote its value in the step of the kill: 30/60, not the 29/60 of the step
  // before.
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Tweens().GetActiveCount(), 0U);
}

TEST_F(SequenceTest, AChildWhoseTargetIsGoneDiesAndTheRestGoesOn) {
  GameObject& rider = GetScene().CreateObject("rider");
  float steed = 0.0f;
  Sequence s = Tweens().CreateSequence();
  // Only the first child depends on `rider`; `steed` is a plain float without an owner and must
  // finish at its usual step 60.
  s.Append(Tweens().MoveX(rider.GetTransform(), 9.0f, 1.0f))
      .Join(Track(steed, 9.0f, 1.0f, "steed"))
      .AppendCallback(Note("end"));
  RunSteps(10);
  GetScene().Destroy(rider);
  RunSteps(60);
  EXPECT_EQ(steed, 9.0f);
  EXPECT_THAT(log, ElementsAre("steed starts 1", "steed ends 60", "end"));
}

TEST_F(SequenceTest, SequencesDieWithTheirOwnerOrWhenAllTheyAnimateIsGone) {
  GameObject& panel = GetScene().CreateObject("panel");
  GameObject& label = GetScene().CreateObject("label");
  // `owned` animates a float that outlives the panel, so only its owner can end it. `blink` has no
  // owner and must end because its one child lost its target. Both loop endlessly and would not
  // stop by themselves.
  Sequence owned = Tweens().CreateSequence(panel.GetHandle());
  owned.Append(ValueTo(1.0f, 1.0f)).AppendCallback(Note("owned end")).SetLoops(-1);
  Sequence blink = Tweens().CreateSequence();
  blink.Append(Tweens().LocalMoveX(label.GetTransform(), 1.0f, 1.0f)).SetLoops(-1);
  RunSteps(10);
  GetScene().Destroy(panel);
  GetScene().Destroy(label);
  // The destroyed objects exist until the end of the first step, so a second one is needed for the
  // tweens to notice.
  RunSteps(2);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_FALSE(blink.IsActive());
  // Long enough for "owned end", due after 60 steps, to show up if the sequence were still alive.
  RunSteps(100);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Tweens().GetActiveCount(), 0U);
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhilePaused) {
  Sequence s = Tweens().CreateSequence();
  // The flag is set on the sequence alone, and the child follows the sequence's time although it
  // was not made unscaled itself.
  s.Append(ValueTo(1.0f, 1.0f)).SetUnscaledTime();
  GetClock().SetTimeScale(0.0f);
  RunSteps(60);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, AStartedSequenceRefusesNewItemsAndSaysSo) {
  LogCapture capture;
  Sequence s = Tweens().CreateSequence();
  s.Append(ValueTo(1.0f, 1.0f));
  // One step starts the sequence, and from then on its items are fixed.
  RunSteps(1);
  s.Append(ValueTo(5.0f, 1.0f));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Sequence.Append"));
  // The refused tween would have stretched the duration to 2.
  EXPECT_FLOAT_EQ(s.GetDuration(), 1.0f);
  // A running tween cannot be placed either.
  TweenHandle running = ValueTo(2.0f, 1.0f);
  RunSteps(1);
  Sequence other = Tweens().CreateSequence();
  other.Append(running);
  EXPECT_FLOAT_EQ(other.GetDuration(), 0.0f);
}

// The day-night cycle of a 60 s level: four phases of 15 s.
TEST_F(SequenceTest, DayNightCycleOfASixtySecondLevel) {
  GameObject& sun = GetScene().CreateObject("sun");
  GameObject& moon = GetScene().CreateObject("moon");
  const Vec2 start(-8.25f, 4.0f);
  const Vec2 mid(0.0f, 4.82f);
  const Vec2 end(8.25f, 4.0f);
  const Color day = Color::White();
  const Color night(0.2f, 0.2f, 0.5f, 1.0f);
  Color picture = day;
  sun.GetTransform().SetPosition(start);
  moon.GetTransform().SetPosition(start);
  // Makes an ownerless colour tween of `picture`, which it reads only when the tween starts, so
  // each tint sets out from the colour the previous one left.
  const auto tint = [&](Color to, float seconds) {
    return Tweens().To(
        ObjectHandle{}, [&] { return picture; }, [&](Color c) { picture = c; }, to, seconds);
  };
  const float q = 60.0f * 0.25f;
  Sequence s = Tweens().CreateSequence();
  // Phases: the sun goes to the middle and then to the end, then the moon does the same. The
  // joined tints share the moon's two phases.
  s.Append(Tweens().Move(sun.GetTransform(), mid, q).SetEase(Ease::Linear))
      .Append(Tweens().Move(sun.GetTransform(), end, q).SetEase(Ease::Linear))
      .Append(Tweens().Move(moon.GetTransform(), mid, q).SetEase(Ease::Linear))
      .Join(tint(night, q).SetEase(Ease::OutExpo))
      .Append(Tweens().Move(moon.GetTransform(), end, q).SetEase(Ease::Linear))
      .Join(tint(day, q).SetEase(Ease::InExpo))
      .AppendCallback([&] {
        // Nothing moves the moon before 30 s of a pass, so without this reset it would wait at
        // `end` through the first half of the next loop.
        sun.GetTransform().SetPosition(start);
        moon.GetTransform().SetPosition(start);
      })
      .SetLoops(-1);
  const auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
  // The second round proves that the reset and the replay leave no drift behind.
  for (int loop = 0; loop < 2; ++loop) {
    RunSeconds(15.0f);
    EXPECT_TRUE(near(sun.GetTransform().GetPosition(), mid)) << loop;
    RunSeconds(15.0f);
    EXPECT_TRUE(near(sun.GetTransform().GetPosition(), end)) << loop;
    EXPECT_TRUE(near(moon.GetTransform().GetPosition(), start)) << loop;
    RunSeconds(7.5f);  // halfway through phase 3: ~97 % of the way to night
    // Blue goes from 1 to 0.5, so 0.96875 of the way is 0.515625.
    EXPECT_NEAR(picture.b, 1.0f + (0.5f - 1.0f) * 0.96875f, 1e-3f) << loop;
    RunSeconds(7.5f);
    EXPECT_TRUE(near(moon.GetTransform().GetPosition(), mid)) << loop;
    // The ease-in back to day has just begun: 2^-10 of the way.
    EXPECT_NEAR(picture.r, night.r, 1e-3f) << loop;
    EXPECT_NEAR(picture.b, night.b, 1e-3f) << loop;
    RunSeconds(15.0f);
    // Exact equality holds since the final step lands on the end value itself, and the reset
    // callback has run within that same step.
    EXPECT_EQ(picture, day) << loop;
    EXPECT_TRUE(near(sun.GetTransform().GetPosition(), start)) << loop;
    EXPECT_TRUE(near(moon.GetTransform().GetPosition(), start)) << loop;
  }
}

}  // namespace
}  // namespace kolva::testing
