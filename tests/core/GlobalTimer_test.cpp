/*
 * Drives a GlobalTimer with hand-picked frame lengths and checks when its events fire, in what
 * order, and which of them stay in the list. Each Tick walks the list once, takes the frame off
 * every event it reaches and runs a callback when the delay drops below zero; a repeating event
 * then restarts, a one-shot leaves. Callbacks may change that same list during the walk, and
 * several tests do so to show that no neighbour loses its tick. Others pin the rules for ids,
 * resets and swaps. The last test lets the engine tick the timer as a scene component, so that the
 * time scale applies.
 */
#include "core/GlobalTimer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/EngineFixture.hpp"

namespace kolva {
namespace {

class GlobalTimerTest : public ::testing::Test {
 protected:
  GlobalTimer timer;  // ticked by hand: no scene needed
};

TEST_F(GlobalTimerTest, RepeatingEventFiresStrictlyBelowZeroAndRestartsWithoutCatchingUp) {
  int fired = 0;
  auto ev = timer.NewDelayedEvent([&] { ++fired; }, 0.5f, true);
  // The delay goes 0.5, 0.2, -0.1, so frame 2 fires and the countdown starts over from 0.5; frames
  // 4 and 6 fire the same way.
  const std::vector<int> expected{0, 1, 1, 2, 2, 3};  // after each 0.3 s frame
  for (int frame = 0; frame < 6; ++frame) {
    timer.Tick(0.3f);
    EXPECT_EQ(fired, expected[static_cast<std::size_t>(frame)]) << "frame " << frame + 1;
  }
  EXPECT_EQ(timer.GetEvents().size(), 1u);
  // A huge frame fires once, not once per period passed.
  timer.Tick(10.0f);
  // Frame 6 left the delay at 0.5, so ten seconds take it to -9.5. That is one more call, and the
  // restart drops the rest of the overshoot.
  EXPECT_EQ(fired, 4);
  EXPECT_FLOAT_EQ(ev->GetDelay(), 0.5f);
}

TEST_F(GlobalTimerTest, ReachingExactlyZeroFiresOneFrameLaterAndPausedFramesChangeNothing) {
  int fired = 0;
  auto ev = timer.NewDelayedEvent([&] { ++fired; }, 0.5f, false);
  // A paused frame has length zero and must leave the delay as it is.
  timer.Tick(0.0f);
  EXPECT_FLOAT_EQ(ev->GetDelay(), 0.5f);
  timer.Tick(0.5f);
  EXPECT_EQ(fired, 0);  // exactly 0 is not below 0
  timer.Tick(0.01f);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(timer.GetEvents().empty());

  // A delay of zero still needs a frame of some length: 0 - 0 is not below zero, but 0 - 0.016 is.
  auto zero = timer.NewDelayedEvent([&] { ++fired; }, 0.0f, false);
  timer.Tick(0.0f);
  EXPECT_EQ(fired, 1);  // never while paused
  timer.Tick(0.016f);
  EXPECT_EQ(fired, 2);
}

TEST_F(GlobalTimerTest, OneShotLeavesAndTheNextEventIsStillTickedThatFrame) {
  std::vector<int> order;
  timer.NewDelayedEvent([&] { order.push_back(1); }, 0.1f, false);
  timer.NewDelayedEvent([&] { order.push_back(2); }, 0.1f, false);
  timer.NewDelayedEvent([&] { order.push_back(3); }, 5.0f, true);
  timer.Tick(0.2f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ASSERT_EQ(timer.GetEvents().size(), 1u);
  // 5.0 - 0.2 = 4.8 shows that the third event got this frame's tick although both events before
  // it left the list during the same pass.
  EXPECT_FLOAT_EQ(timer.GetEvents()[0]->GetDelay(), 4.8f);
}

TEST_F(GlobalTimerTest, EventAddedByACallbackIsCountedDownInTheSamePass) {
  int late = 0;
  // The outer event fires at -0.1 and appends the inner one. The same pass then reaches the inner
  // event and takes the whole 0.1 s off its 0.05 s, so it fires too. A pass that fixed its length
  // at the start would leave it for the next frame.
  timer.NewDelayedEvent([&] { timer.NewDelayedEvent([&] { ++late; }, 0.05f, false); }, 0.0f, false);
  timer.Tick(0.1f);
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(timer.GetEvents().empty());
}

TEST_F(GlobalTimerTest, CallbackThatRemovesEventsDoesNotMakeTheTickSkipTheNext) {
  // Nothing in the game does this, but a callback that takes events out must
  // not cost the events behind it their countdown for the frame.
  std::vector<int> order;
  // Declared before the event is made, because the callback captures it by reference and reads it
  // only when it fires, after the assignment. A capture by value would hold a null pointer.
  std::shared_ptr<DelayedEvent> repeating;
  repeating = timer.NewDelayedEvent(
      [&] {
        order.push_back(1);
        timer.RemoveEvent(repeating);  // a repeating event that stops itself
      },
      0.1f, true);
  // 0.15 - 0.2 is below zero, so this event fires in the one tick below, but only if the removal
  // ahead of it does not make the pass step over it.
  timer.NewDelayedEvent([&] { order.push_back(2); }, 0.15f, false);
  timer.Tick(0.2f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(timer.GetEvents().empty());

  // A one-shot that removes an event before it.
  order.clear();
  // At 5.0 s this event is far from firing, so a 3 never shows up in the order. It is there to be
  // removed from in front of the running event, which moves all later events up one place.
  auto earlier = timer.NewDelayedEvent([&] { order.push_back(3); }, 5.0f, true);
  timer.NewDelayedEvent(
      [&] {
        order.push_back(4);
        timer.RemoveEvent(earlier);
      },
      0.1f, false);
  timer.NewDelayedEvent([&] { order.push_back(5); }, 0.1f, false);
  timer.Tick(0.2f);
  EXPECT_EQ(order, (std::vector<int>{4, 5}));
  EXPECT_TRUE(timer.GetEvents().empty());
}

TEST_F(GlobalTimerTest, CallbackThatTakesEventsOutAndPutsThemBackCostsNoOtherEventItsTick) {
  struct Case {
    const char* what;
    // Registers the events; each callback appends its number to `order`.
    void (*setUp)(GlobalTimer& clock, std::vector<int>& order, std::vector<std::shared_ptr<DelayedEvent>>& events);
    // The numbers expected after a single tick of 0.2 s, in firing order.
    std::vector<int> order;
    // How many events are still registered after that tick.
    std::size_t remaining;
  };
  const Case cases[] = {
      {"a one-shot removes itself and an earlier event",
       [](GlobalTimer& clock, std::vector<int>& order, auto& events) {
         events.push_back(clock.NewDelayedEvent([&order] { order.push_back(1); }, 5.0f, true));
         events.push_back(clock.NewDelayedEvent(
             [&clock, &order, &events] {
               order.push_back(2);
               // The event takes itself out before the timer drops it as a finished one-shot. That
               // later step must then find nothing to remove, and must not take event 3, which has
               // moved up into its place.
               clock.RemoveEvent(events[1]);
               clock.RemoveEvent(events[0]);
             },
             0.1f, false));
         clock.NewDelayedEvent([&order] { order.push_back(3); }, 0.1f, false);
       },
       {2, 3},
       0},
      {"a repeating event removes and re-adds itself",
       [](GlobalTimer& clock, std::vector<int>& order, auto& events) {
         events.push_back(clock.NewDelayedEvent(
             [&clock, &order, &events] {
               order.push_back(1);
               clock.RemoveEvent(events[0]);
               // Adding it back puts it at the end of the list, where the same pass could meet it
               // again. The expected order holds a single 1, so it must not fire twice in one
               // tick, while 2 and 3 still get theirs.
               clock.AddDelayedEvent(events[0]);
             },
             0.1f, true));
         clock.NewDelayedEvent([&order] { order.push_back(2); }, 0.15f, false);
         clock.NewDelayedEvent([&order] { order.push_back(3); }, 0.15f, false);
       },
       {1, 2, 3},
       1},
      {"a one-shot empties the clock and registers a new event",
       [](GlobalTimer& clock, std::vector<int>& order, auto&) {
         clock.NewDelayedEvent(
             [&clock, &order] {
               order.push_back(1);
               // Empties the list while the pass is walking it, so event 2 never fires. Event 3,
               // registered next, is then alone in the list and still gets this tick: 0.1 - 0.2 is
               // below zero.
               clock.RemoveAllEvents();
               clock.NewDelayedEvent([&order] { order.push_back(3); }, 0.1f, false);
             },
             0.1f, false);
         clock.NewDelayedEvent([&order] { order.push_back(2); }, 0.1f, false);
       },
       {1, 3},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new timer for each case, so no events or ids carry over. The callbacks hold references to
    // these locals, which therefore have to live until the tick is done.
    GlobalTimer fresh;
    std::vector<int> order;
    std::vector<std::shared_ptr<DelayedEvent>> events;
    c.setUp(fresh, order, events);
    fresh.Tick(0.2f);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(fresh.GetEvents().size(), c.remaining);
  }
}

TEST_F(GlobalTimerTest, RegistrationRules) {
  auto a = timer.NewDelayedEvent(1.0f, false);
  auto b = timer.NewDelayedEvent(1.0f, false);
  EXPECT_EQ(a->id, 0);
  EXPECT_EQ(b->id, 1);

  // AddDelayedEvent: nothing for a registered id; a new id after removal.
  timer.AddDelayedEvent(a);
  EXPECT_EQ(timer.GetEvents().size(), 2u);
  timer.RemoveEvent(a);
  timer.AddDelayedEvent(a);
  // The id comes from a counter that only goes up: 0 and 1 are used, so the event comes back as 2
  // and not under its old id.
  EXPECT_EQ(a->id, 2);
  EXPECT_EQ(timer.GetEvents().back(), a);

  // ResetEvent on a registered event only restarts it.
  timer.Tick(0.4f);
  // After the tick b stands at 0.6; the reset returns it to its full 1.0 without a second entry in
  // the list.
  timer.ResetEvent(b);
  EXPECT_FLOAT_EQ(b->GetDelay(), 1.0f);
  EXPECT_EQ(timer.GetEvents().size(), 2u);

  // RemoveAllEvents keeps the counter going.
  timer.RemoveAllEvents();
  EXPECT_TRUE(timer.GetEvents().empty());
  EXPECT_EQ(timer.NewDelayedEvent(1.0f, false)->id, 3);
}

TEST_F(GlobalTimerTest, ResetEventAppendsAnUnregisteredEventKeepingItsId) {
  auto registered = timer.NewDelayedEvent(1.0f, true);  // id 0
  // An event made without the timer carries the unregistered id until AddDelayedEvent or
  // NewDelayedEvent gives it a number; ResetEvent does not.
  auto loose = std::make_shared<DelayedEvent>(nullptr, 2.0f, false);
  timer.ResetEvent(loose);
  ASSERT_EQ(timer.GetEvents().size(), 2u);
  EXPECT_EQ(loose->id, DelayedEvent::UNREGISTERED_ID);
  // RemoveEvent matches by id: the first event with id -2.
  auto otherLoose = std::make_shared<DelayedEvent>(nullptr, 3.0f, false);
  timer.RemoveEvent(otherLoose);
  ASSERT_EQ(timer.GetEvents().size(), 1u);
  EXPECT_EQ(timer.GetEvents()[0], registered);
}

TEST_F(GlobalTimerTest, SwapEventsReplacesInPlaceOrAppends) {
  auto a = timer.NewDelayedEvent(1.0f, true);
  auto b = timer.NewDelayedEvent(1.0f, true);
  auto c = std::make_shared<DelayedEvent>(nullptr, 2.0f, true);
  timer.Tick(0.5f);
  timer.SwapEvents(a, c);
  ASSERT_EQ(timer.GetEvents().size(), 2u);
  EXPECT_EQ(timer.GetEvents()[0], c);
  EXPECT_EQ(timer.GetEvents()[1], b);
  // The tick had brought it down to 0.5, so the swap also restarts the event it takes out.
  EXPECT_FLOAT_EQ(a->GetDelay(), 1.0f);
  EXPECT_EQ(c->id, DelayedEvent::UNREGISTERED_ID);

  timer.SwapEvents(a, a);  // a is no longer registered: appended
  EXPECT_EQ(timer.GetEvents().size(), 3u);
  EXPECT_EQ(timer.GetEvents()[2], a);
}

TEST_F(GlobalTimerTest, SetTimerChangesThePeriodAndCheckTimerIsOneStep) {
  DelayedEvent ev(nullptr, 1.0f, false);
  ev.SetTimer(0.2f);
  EXPECT_FLOAT_EQ(ev.GetCashedDelay(), 0.2f);
  EXPECT_FALSE(ev.CheckTimer(0.1f));
  // 0.2 - 0.1 - 0.2 is below zero. With the first period of 1.0 still running, 0.7 would be left,
  // so SetTimer has to change the current countdown as well as the period.
  EXPECT_TRUE(ev.CheckTimer(0.2f));
  ev.ResetTimer();
  EXPECT_FLOAT_EQ(ev.GetDelay(), 0.2f);
}

class GlobalTimerSceneTest : public testing::EngineFixture {};

TEST_F(GlobalTimerSceneTest, RunsOnScaledTimeSoPauseStopsIt) {
  GlobalTimer& timer = GetScene().CreateObject("Timer").AddComponent<GlobalTimer>();
  int fired = 0;
  timer.NewDelayedEvent([&] { ++fired; }, 0.1f, true);
  GetClock().SetTimeScale(0.0f);
  // Sixty steps would be about ten periods at normal speed.
  RunSteps(60);
  EXPECT_EQ(fired, 0);
  GetClock().SetTimeScale(1.0f);
  RunSeconds(1.0f);
  // A period is six steps of 1/60 s. Rounding decides whether the sixth step ends just below zero
  // or the seventh is needed, which gives between 60 / 7 = 8 and 60 / 6 = 10 calls.
  EXPECT_GE(fired, 8);
  EXPECT_LE(fired, 10);
}

}  // namespace
}  // namespace kolva
