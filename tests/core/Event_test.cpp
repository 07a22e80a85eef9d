/*
 * Checks events that call their subscribers in the order they were added, with or without an
 * argument. Handlers are either methods bound to an object, removed by naming both again, or
 * functions, removed by the id that subscribing returned. Two tests change the list from inside a
 * running raise, by removing, adding and raising again.
 */
#include "core/Event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolva {
namespace {

// Writes its name and the method called into a shared log, so one list shows the order across
// objects.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void HandleA() { log->push_back(name + ".A"); }
  void HandleB() { log->push_back(name + ".B"); }
  void HandleScore(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderAndRemovesTheLastEqualSubscription) {
  std::vector<std::string> log;
  Listener x{&log, "x"};
  Listener y{&log, "y"};
  Event ev;
  ev.Raise();  // empty: nothing happens
  ev.Subscribe<&Listener::HandleA>(&x);
  ev.Subscribe<&Listener::HandleA>(&y);
  ev.Subscribe<&Listener::HandleB>(&x);
  ev.Subscribe<&Listener::HandleA>(&x);
  ev.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.A", "x.B", "x.A"}));

  // Same object and method: the last one goes; another method of the same
  // object or the same method of another object is a different handler.
  log.clear();
  // x.HandleA was added first and fourth; the fourth goes, so "x.A" still leads the log.
  ev.Unsubscribe<&Listener::HandleA>(&x);
  ev.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.A", "x.B"}));
  ev.Unsubscribe<&Listener::HandleB>(&y);  // never subscribed: nothing
  EXPECT_EQ(ev.GetCount(), 3u);
}

TEST(EventTest, PassesTheArgumentToEveryHandler) {
  std::vector<std::string> log;
  Listener x{&log, "x"};
  IntEvent ev;
  ev.Subscribe<&Listener::HandleScore>(&x);
  int seen = 0;
  const auto id = ev.SubscribeFunction([&](int v) { seen = v; });
  ev.Raise(25);
  EXPECT_EQ(log, (std::vector<std::string>{"x:25"}));
  EXPECT_EQ(seen, 25);
  ev.Unsubscribe(id);
  ev.Raise(3);
  EXPECT_EQ(seen, 25);
}

TEST(EventTest, HandlerRemovedDuringARaiseIsNotCalledAndOneAddedIsCalledNextTime) {
  Event ev;
  std::vector<int> calls;
  // Declared before the first handler, which captures it by reference and reads the real id once
  // the raise runs.
  Event::SubscriptionId second = 0;
  Event::SubscriptionId first = ev.SubscribeFunction([&] {
    calls.push_back(1);
    ev.Unsubscribe(first);   // removes itself
    ev.Unsubscribe(second);  // and the next one, not yet called
    ev.SubscribeFunction([&] { calls.push_back(3); });
  });
  second = ev.SubscribeFunction([&] { calls.push_back(2); });
  ev.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  // Just the handler added during the first raise is left, and it adds 3 to the log.
  ev.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_EQ(ev.GetCount(), 1u);
}

TEST(EventTest, NestedRaiseAndAppendsThatReallocateAreSafe) {
  Event ev;
  int depth = 0;
  int calls = 0;
  ev.SubscribeFunction([&] {
    ++calls;
    // Runs three deep: depth 0 and 1 each add 64 handlers and raise again, depth 2 stops. That
    // gives 3 calls and 2 * 64 = 128 extra handlers.
    if (depth++ < 2) {
      // Appending many handlers reallocates the list mid-raise.
      for (int i = 0; i < 64; ++i) {
        ev.SubscribeFunction([] {});
      }
      ev.Raise();
    }
  });
  ev.Raise();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ev.GetCount(), 1u + 128u);
  ev.Clear();
  EXPECT_TRUE(ev.IsEmpty());
}

TEST(EventTest, StringEventCarriesItsText) {
  StringEvent ev;
  std::string seen;
  ev.SubscribeFunction([&](const std::string& s) { seen = s; });
  ev.Raise("Polski");
  EXPECT_EQ(seen, "Polski");
}

}  // namespace
}  // namespace kolva
