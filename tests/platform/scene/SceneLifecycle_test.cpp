/*
 * Checks what the scene does when a lifecycle hook changes the scene it is running in: hooks here
 * deactivate, reparent, add or destroy objects while the scene is still walking them. Probe
 * records each call through Recorder and then runs a lambda that the test has set. The tests build
 * a small tree, often clear the log so that setup does not count, drive the scene with RunSteps
 * and compare the log. Destroy only marks an object; its teardown hooks run in the flush at the
 * end of a step, so a test must run a step or Flush before it looks for them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/Handle.hpp"
#include "platform/scene/Recorder.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

/// A Recorder whose other hooks can run test code too.
class Probe final : public Recorder {
 public:
  KOLVA_COMPONENT(Probe, Recorder)
  using Recorder::Recorder;

  // Empty unless a test sets them. The update hook is not here because Recorder already has one.
  std::function<void(Probe&)> onEnable;
  std::function<void(Probe&)> onDisable;
  std::function<void(Probe&)> onDestroy;
  std::function<void(Probe&)> onStart;

  // The base call comes first so that this entry stands in the log ahead of whatever the hook
  // causes, such as "p.OnEnable" before "p.OnDisable".
  void OnEnable() override {
    Recorder::OnEnable();
    Run(onEnable);
  }
  void OnDisable() override {
    Recorder::OnDisable();
    Run(onDisable);
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    Run(onDestroy);
  }
  void Start() override {
    Recorder::Start();
    Run(onStart);
  }

 private:
  // Takes the member by reference so that it can empty it before making the call.
  void Run(std::function<void(Probe&)>& hook) {
    if (hook) {
      // Moved out first: a hook runs once and may replace itself.
      auto once = std::move(hook);
      // A moved-from std::function may still hold something, so it is cleared explicitly. If the
      // hook then triggers the same callback again, the test above finds it empty and the call
      // ends there.
      hook = nullptr;
      once(*this);
    }
  }
};

class SceneLifecycleTest : public EngineFixture {
 protected:
  // One log serves all components of a test, so entries of different objects stand in the order of
  // the calls.
  std::vector<std::string> log;
};

TEST_F(SceneLifecycleTest, DeactivatingFromOnEnableKeepsTheSubtreeInactive) {
  GameObject& parent = GetScene().CreateObject("p");
  // Kept inactive while the tree is built, so that Awake and OnEnable wait until the hook is in
  // place.
  parent.SetActive(false);
  auto& probe = parent.AddComponent<Probe>(log, "p");
  GameObject& child = GetScene().CreateObject("c", &parent);
  child.AddComponent<Recorder>(log, "c");
  probe.onEnable = [](Probe& self) { self.GetGameObject().SetActive(false); };
  // Activation reaches p first, whose OnEnable switches p off again. The walk must notice this
  // before it goes on to c, which therefore gets no Awake at all.
  parent.SetActive(true);
  EXPECT_FALSE(parent.IsActiveInHierarchy());
  EXPECT_FALSE(child.IsActiveInHierarchy());
  EXPECT_THAT(log, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));
  log.clear();
  // A further step shows that nothing was left pending, such as a Start for p or an Awake for c.
  RunSteps(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(SceneLifecycleTest, AChildMovingAwayInItsOnEnableDoesNotSkipItsSibling) {
  GameObject& parent = GetScene().CreateObject("p");
  parent.SetActive(false);
  GameObject& first = GetScene().CreateObject("first", &parent);
  auto& probe = first.AddComponent<Probe>(log, "first");
  GameObject& second = GetScene().CreateObject("second", &parent);
  second.AddComponent<Recorder>(log, "second");
  // Moving to the root takes "first" out of the child list that is being walked. "second" then
  // slides from index 1 to 0, and a plain index walk going on to 1 would miss it.
  probe.onEnable = [](Probe& self) { self.GetGameObject().SetParent(nullptr); };
  parent.SetActive(true);
  EXPECT_TRUE(first.IsActiveInHierarchy());
  EXPECT_TRUE(second.IsActiveInHierarchy());
  EXPECT_THAT(log, ElementsAre("first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"));
}

TEST_F(SceneLifecycleTest, AComponentAddedDuringUpdateStartsOnTheNextStep) {
  GameObject& o = GetScene().CreateObject("o");
  auto& first = o.AddComponent<Recorder>(log, "a");
  first.onUpdate = [&](Recorder& self) {
    // Without this, the second step would add another "b".
    self.onUpdate = nullptr;
    self.GetGameObject().AddComponent<Recorder>(log, "b");
  };
  RunSteps(1);
  // Awake and OnEnable of b run inside AddComponent, in the middle of a's update. The late pass of
  // the same step still leaves b out, because it has not started.
  EXPECT_THAT(log,
              ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"));
  log.clear();
  RunSteps(1);
  // b.Start follows a.Update, so a Start runs just before the component's own first Update and not
  // in a pass ahead of all updates. Late updates do form a pass of their own.
  EXPECT_THAT(log, ElementsAre("a.Update", "b.Start", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(SceneLifecycleTest, AComponentDisabledInItsOwnStartNeitherUpdatesNorLateUpdates) {
  GameObject& o = GetScene().CreateObject("o");
  auto& probe = o.AddComponent<Probe>(log, "p");
  probe.onStart = [](Probe& self) { self.SetEnabled(false); };
  log.clear();
  // Two steps, to show that the component stays silent after the one in which it disabled itself.
  RunSteps(2);
  EXPECT_THAT(log, ElementsAre("p.Start", "p.OnDisable"));
  log.clear();
  probe.SetEnabled(true);
  RunSteps(1);
  // Start ran once already; it is not repeated.
  EXPECT_THAT(log, ElementsAre("p.OnEnable", "p.Update", "p.LateUpdate"));
}

TEST_F(SceneLifecycleTest, AnObjectDestroyedInAStartRunsNoFurtherStartOrUpdate) {
  GameObject& o = GetScene().CreateObject("o");
  auto& probe = o.AddComponent<Probe>(log, "a");
  o.AddComponent<Recorder>(log, "b");
  // The mark set in a.Start takes effect at once for the rest of the step: a gets no Update and b
  // no Start. Both were enabled, though, so the flush owes both an OnDisable, and it runs those
  // before the first OnDestroy.
  probe.onStart = [](Probe& self) { self.GetScene().Destroy(self.GetGameObject()); };
  log.clear();
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("a.Start", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"));
}

TEST_F(SceneLifecycleTest, AnObjectMadeUnderADyingParentDuringOnDestroyGoesWithIt) {
  GameObject& parent = GetScene().CreateObject("p");
  auto& probe = parent.AddComponent<Probe>(log, "p");
  // By now p is already being torn down, so "late" joins a tree whose destruction is under way. A
  // flush that had fixed its list of objects beforehand would miss it.
  probe.onDestroy = [&](Probe& self) {
    GameObject& late = GetScene().CreateObject("late", &self.GetGameObject());
    late.AddComponent<Recorder>(log, "late");
  };
  log.clear();
  GetScene().Destroy(parent);
  RunSteps(1);
  // Destroyed before it ever ran, it is never awoken; and it is freed, not
  // left behind with a dangling parent.
  EXPECT_THAT(log, ElementsAre("p.OnDisable", "p.OnDestroy"));
  EXPECT_EQ(GetScene().GetObjectCount(), 0U);
}

TEST_F(SceneLifecycleTest, AChildMovedOutOfADyingParentDuringTeardownIsStillFreed) {
  GameObject& keeper = GetScene().CreateObject("keeper");
  GameObject& parent = GetScene().CreateObject("p");
  GameObject& first = GetScene().CreateObject("first", &parent);
  auto& probe = first.AddComponent<Probe>(log, "first");
  GameObject& second = GetScene().CreateObject("second", &parent);
  second.AddComponent<Recorder>(log, "second");
  // "first" leaves p's child list during the teardown walk, which shifts "second" to the front.
  // The new parent is not dying, but "first" keeps the mark it got from p.
  probe.onDisable = [&](Probe& self) { self.GetGameObject().SetParent(&keeper); };
  // Taken while the object exists; after the flush the reference "first" must not be used, whereas
  // a handle can still be asked.
  const ObjectHandle firstHandle = first.GetHandle();
  log.clear();
  GetScene().Destroy(parent);
  RunSteps(1);
  // The sibling after the moved one is torn down as well, and nothing marked
  // for destruction stays behind.
  EXPECT_THAT(log, ElementsAre("first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy"));
  EXPECT_EQ(GetScene().Resolve(firstHandle), nullptr);
  // The one left is keeper, which must not hold a pointer to the freed child either.
  EXPECT_EQ(GetScene().GetObjectCount(), 1U);
  EXPECT_EQ(keeper.GetChildCount(), 0U);
}

TEST_F(SceneLifecycleTest, DestroyFromOnDisableAndOnDestroyJoinsTheSameFlush) {
  GameObject& a = GetScene().CreateObject("a");
  GameObject& b = GetScene().CreateObject("b");
  GameObject& c = GetScene().CreateObject("c");
  auto& pa = a.AddComponent<Probe>(log, "a");
  auto& pb = b.AddComponent<Probe>(log, "b");
  c.AddComponent<Recorder>(log, "c");
  // A chain within one flush: a's OnDisable marks b, and b's OnDestroy marks c. The flush has to
  // go on until no marked object is left, or c would outlive the single step below.
  pa.onDisable = [&](Probe&) { GetScene().Destroy(b); };
  pb.onDestroy = [&](Probe& self) {
    GetScene().Destroy(c);
    GetScene().Destroy(self.GetGameObject());  // again: ignored
  };
  log.clear();
  GetScene().Destroy(a);
  RunSteps(1);
  EXPECT_EQ(GetScene().GetObjectCount(), 0U);
  // Counted instead of compared as a whole, so the test leaves the order between the objects open.
  // A second teardown of b would show up here as 2.
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.OnDestroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnDestroy"), 1);
}

TEST_F(SceneLifecycleTest, ReactivatingADyingObjectFromItsOnDisableRunsNoFurtherHook) {
  GameObject& o = GetScene().CreateObject("o");
  auto& probe = o.AddComponent<Probe>(log, "p");
  // The component is already disabled at this point. Switching the object on again must not enable
  // it, or the log would gain an OnEnable and a second OnDisable.
  probe.onDisable = [](Probe& self) {
    self.GetGameObject().SetActive(false);
    self.GetGameObject().SetActive(true);
  };
  log.clear();
  GetScene().Destroy(o);
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("p.OnDisable", "p.OnDestroy"));
}

TEST_F(SceneLifecycleTest, AnObjectMovedUnderADyingParentIsDestroyedWithIt) {
  GameObject& dying = GetScene().CreateObject("dying");
  GameObject& mover = GetScene().CreateObject("mover");
  mover.AddComponent<Recorder>(log, "m");
  GetScene().Destroy(dying);
  // Destroy has already marked dying's tree, and mover was not in it. SetParent therefore has to
  // pass the mark on, and it does so at once, before any step.
  mover.SetParent(&dying);
  EXPECT_TRUE(mover.IsDestroyed());
  log.clear();
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("m.OnDisable", "m.OnDestroy"));
  EXPECT_EQ(GetScene().GetObjectCount(), 0U);
}

TEST_F(SceneLifecycleTest, AnObjectFreedWhileAConstructionScopeIsOpenGetsNoHooks) {
  {
    Scene::ConstructionScope scope(GetScene());
    GameObject& kept = GetScene().CreateObject("kept");
    kept.AddComponent<Recorder>(log, "kept");
    GameObject& gone = GetScene().CreateObject("gone");
    gone.AddComponent<Recorder>(log, "gone");
    GetScene().Destroy(gone);
    // Frees "gone" while its Awake is still waiting for the scope to close. The closing scope must
    // then skip it and not reach into a freed object.
    GetScene().Flush();  // a step run while the scope is held
  }
  EXPECT_THAT(log, ElementsAre("kept.Awake", "kept.OnEnable"));
  EXPECT_EQ(GetScene().GetObjectCount(), 1U);
}

TEST_F(SceneLifecycleTest, AnObjectDestroyedBeforeItsConstructionScopeClosesIsNeverAwoken) {
  {
    Scene::ConstructionScope scope(GetScene());
    GameObject& gone = GetScene().CreateObject("gone");
    gone.AddComponent<Recorder>(log, "gone");
    // Unlike in the test above, the object still exists when the scope closes and is only marked,
    // so the mark alone must hold back Awake. The step then frees it without teardown hooks, as it
    // was not awoken.
    GetScene().Destroy(gone);
  }
  RunSteps(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GetScene().GetObjectCount(), 0U);
}

TEST_F(SceneLifecycleTest, HandlesOfAReusedSlotStayNone) {
  GameObject& first = GetScene().CreateObject("first");
  auto& rec = first.AddComponent<Recorder>(log, "a");
  Handle<GameObject> objectHandle(first);
  Handle<Recorder> componentHandle(rec);
  GetScene().Destroy(first);
  RunSteps(1);
  GameObject& second = GetScene().CreateObject("second");
  second.AddComponent<Recorder>(log, "b");
  // The checks below prove something only if the slot really is reused. The new object also has a
  // Recorder, so handles that compared the index alone would find it.
  ASSERT_EQ(second.GetHandle().index, objectHandle.GetObjectHandle().index);
  EXPECT_EQ(objectHandle.Get(), nullptr);
  EXPECT_EQ(componentHandle.Get(), nullptr);
  EXPECT_FALSE(componentHandle);
}

}  // namespace
}  // namespace kolva::testing
