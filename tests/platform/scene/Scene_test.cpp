/*
 * Pins down when the scene runs component hooks and when objects come into and go out of play.
 * Most tests attach Recorder components that share one log, run whole steps through the engine,
 * and compare the log with an exact sequence, so the order between objects is checked as well as
 * the hooks themselves. Where setup would add entries of its own, the log is cleared just before
 * the part under test. Other tests cover handles, lookups and focus changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/scene/Handle.hpp"
#include "platform/scene/Recorder.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

class SceneTest : public EngineFixture {
 protected:
  std::vector<std::string> log;
};

// Start comes once, ahead of the first Update. The third step adds only OnDisable and OnDestroy,
// so an object destroyed between steps gets no further Update.
TEST_F(SceneTest, HooksRunInLifecycleOrder) {
  GameObject& o = GetScene().CreateObject("o");
  o.AddComponent<Recorder>(log, "a");
  RunSteps(2);
  GetScene().Destroy(o);
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                               "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheStepAndHandlesReadNone) {
  GameObject& victim = GetScene().CreateObject("victim");
  GameObject& child = GetScene().CreateObject("child", &victim);
  auto& rec = child.AddComponent<Recorder>(log, "c");
  Handle<GameObject> handle(victim);
  Handle<Recorder> compHandle(rec);
  GameObject& killer = GetScene().CreateObject("killer");
  auto& k = killer.AddComponent<Recorder>(log, "k");
  bool sawAliveDuringStep = false;
  k.onUpdate = [&](Recorder&) {
    GetScene().Destroy(victim);
    // Within the step both hold at once: the object is already marked destroyed, yet its handle
    // still resolves.
    sawAliveDuringStep = handle.Get() != nullptr && victim.IsDestroyed();
  };
  RunSteps(1);
  EXPECT_TRUE(sawAliveDuringStep);
  // The references to the victim and its child must not be used from here on; only handles and the
  // scene can be asked. The child went with its parent, which leaves the killer as the one object
  // counted.
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(compHandle.Get(), nullptr);
  EXPECT_EQ(GetScene().GetObjectCount(), 1U);
  EXPECT_EQ(GetScene().Find("victim"), nullptr);
}

TEST_F(SceneTest, ReusedSlotDoesNotRevivePreviousHandle) {
  GameObject& first = GetScene().CreateObject("first");
  const ObjectHandle old = first.GetHandle();
  GetScene().Destroy(first);
  RunSteps(1);
  GameObject& second = GetScene().CreateObject("second");
  // The slot is the same, so the index alone cannot tell the two objects apart; the rest of the
  // handle has to differ for the old one to read null.
  EXPECT_EQ(second.GetHandle().index, old.index);
  EXPECT_EQ(GetScene().Resolve(old), nullptr);
  EXPECT_EQ(GetScene().Resolve(second.GetHandle()), &second);
}

// Awake and OnEnable run at once, inside the spawner's Update, but Start, Update and LateUpdate
// all wait for the next step. That is why the first step ends with the spawner's LateUpdate alone.
TEST_F(SceneTest, ObjectsCreatedDuringAStepUpdateFromTheNextStep) {
  GameObject& spawner = GetScene().CreateObject("spawner");
  auto& s = spawner.AddComponent<Recorder>(log, "s");
  s.onUpdate = [&](Recorder& self) {
    GameObject& born = GetScene().CreateObject("born");
    born.AddComponent<Recorder>(log, "b");
    // Spawns once, so the second step shows a single newborn.
    self.onUpdate = nullptr;
  };
  RunSteps(2);
  EXPECT_THAT(log, ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "b.Awake", "b.OnEnable", "s.LateUpdate",
                               "s.Update", "b.Start", "b.Update", "s.LateUpdate", "b.LateUpdate"));
}

TEST_F(SceneTest, DeactivatingAParentDisablesChildrenAndReactivationEnablesThem) {
  GameObject& parent = GetScene().CreateObject("p");
  GameObject& child = GetScene().CreateObject("c", &parent);
  child.AddComponent<Recorder>(log, "c");
  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.IsActiveInHierarchy());
  // The child's own flag is untouched by its parent, which is what lets reactivating the parent
  // bring it back.
  EXPECT_TRUE(child.IsActiveSelf());
  RunSteps(1);  // no updates while inactive
  parent.SetActive(true);
  EXPECT_THAT(log, ElementsAre("c.OnDisable", "c.OnEnable"));
}

// Adding a component to an inactive object runs no hook; Awake is held back until the first
// activation and then precedes OnEnable.
TEST_F(SceneTest, InactiveObjectIsAwokenOnFirstActivation) {
  GameObject& o = GetScene().CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>(log, "a");
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
}

TEST_F(SceneTest, ConstructionScopeDefersAwakeUntilTheTreeIsComplete) {
  {
    // Leaving the block ends the scope and releases the held hooks. They run component by
    // component, parent first, so the root is enabled before the child awakes.
    Scene::ConstructionScope scope(GetScene());
    GameObject& root = GetScene().CreateObject("root");
    root.AddComponent<Recorder>(log, "r");
    GameObject& child = GetScene().CreateObject("child", &root);
    child.AddComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"));
}

TEST_F(SceneTest, GetComponentFindsDerivedClassesAndFindWalksPaths) {
  GameObject& root = GetScene().CreateObject("root");
  GameObject& child = GetScene().CreateObject("child", &root);
  auto& special = child.AddComponent<SpecialRecorder>(log, "s");
  EXPECT_EQ(child.GetComponent<Recorder>(), &special);
  EXPECT_EQ(child.GetComponent<SpecialRecorder>(), &special);
  // The plain lookup stays on the object itself and does not descend to children.
  EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &special);
  // The component sits on the child, so the search through parents begins with the object it is
  // called on.
  EXPECT_EQ(child.GetComponentInParent<SpecialRecorder>(), &special);
  EXPECT_EQ(GetScene().Find("root/child"), &child);
  EXPECT_EQ(GetScene().Find("root/none"), nullptr);
}

TEST_F(SceneTest, DisabledComponentSkipsUpdateButOthersRun) {
  GameObject& o = GetScene().CreateObject("o");
  auto& a = o.AddComponent<Recorder>(log, "a");
  o.AddComponent<Recorder>(log, "b");
  // Disabled before any step has run, so the component is denied its Start too, not just its
  // updates.
  a.SetEnabled(false);
  log.clear();
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("b.Start", "b.Update", "b.LateUpdate"));
}

TEST_F(SceneTest, FocusReachesActiveComponents) {
  GameObject& o = GetScene().CreateObject("o");
  o.AddComponent<Recorder>(log, "a");
  log.clear();
  GetEngine().GetInput().QueueFocus(false);
  RunSteps(1);
  // Being first in the log shows that focus is delivered ahead of Start and Update in the same
  // step.
  EXPECT_EQ(log.front(), "a.Blur");
  EXPECT_FALSE(GetEngine().GetDevice().HasFocus());
}

TEST_F(SceneTest, FocusChangesThatArriveBetweenTwoStepsAreDispatchedAsTheyMatter) {
  const struct {
    std::vector<bool> queued;
    std::vector<std::string> dispatched;
    bool focusAfter;
  } cases[] = {
      {{false, true}, {"a.Blur", "a.Focus"}, true},  // lost and regained: both
      {{false, true, false}, {"a.Blur"}, false},     // ends lost: the loss once
      {{false, false}, {"a.Blur"}, false},
      {{true}, {}, true},  // no change
  };
  GameObject& o = GetScene().CreateObject("o");
  o.AddComponent<Recorder>(log, "a");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.queued));
    // A case may end without focus, so this brings it back for the next one; the clear below
    // discards any Focus hook that causes.
    GetEngine().GetInput().QueueFocus(true);  // start each case focused
    RunSteps(1);
    log.clear();
    for (const bool focus : c.queued) {
      GetEngine().GetInput().QueueFocus(focus);
    }
    RunSteps(1);
    std::vector<std::string> focusLog;
    // The step also logs updates, which have no bearing on the focus sequence.
    std::copy_if(log.begin(), log.end(), std::back_inserter(focusLog),
                 [](const std::string& line) { return line == "a.Blur" || line == "a.Focus"; });
    EXPECT_EQ(focusLog, c.dispatched);
    EXPECT_EQ(GetEngine().GetDevice().HasFocus(), c.focusAfter);
  }
}

// Late updates declared in ways the scene must still see.
class Plain final : public Component {
 public:
  KOLVA_COMPONENT(Plain, Component)
};
class PrivateLate final : public Component {
 public:
  KOLVA_COMPONENT(PrivateLate, Component)
  explicit PrivateLate(std::vector<std::string>& log) : m_Log(log) {}

 private:
  // Private here, yet a virtual call through the base class still reaches it. Code that looks for
  // the override by naming it on this class would be refused access, so this guards how late
  // updates are detected.
  void LateUpdate() override { m_Log.push_back("private.LateUpdate"); }
  std::vector<std::string>& m_Log;
};

TEST_F(SceneTest, EveryComponentThatDeclaresALateUpdateGetsItWhateverElseItsObjectHolds) {
  GameObject& plainFirst = GetScene().CreateObject("plain first");
  plainFirst.AddComponent<Plain>();
  // Lets the scene run a step with only Plain on the object, before a component with a late update
  // joins it.
  RunSteps(1);
  plainFirst.AddComponent<Recorder>(log, "later");  // joins an object the late pass had no work on
  GameObject& inherited = GetScene().CreateObject("inherited");
  inherited.AddComponent<SpecialRecorder>(log, "derived");  // declared by its base
  GameObject& hidden = GetScene().CreateObject("hidden");
  hidden.AddComponent<PrivateLate>(log);
  RunSteps(2);
  for (const char* late : {"later.LateUpdate", "derived.LateUpdate", "private.LateUpdate"}) {
    // All three were added before the last two steps, hence exactly two calls each, the first step
    // included.
    EXPECT_EQ(std::count(log.begin(), log.end(), late), 2) << late;
  }
}

// The update pass visits only the objects in play, in the order they were
// made; one switched on or off by an earlier object's Update is met or
// passed over as a walk over every object would.
TEST_F(SceneTest, AnObjectSwitchedOnOrOffDuringThePassUpdatesOnlyWhenItsTurnIsStillToCome) {
  GameObject& behind = GetScene().CreateObject("behind");
  behind.AddComponent<Recorder>(log, "behind");
  GameObject& first = GetScene().CreateObject("first");
  auto& firstRecorder = first.AddComponent<Recorder>(log, "first");
  GameObject& switchedOff = GetScene().CreateObject("switched off");
  switchedOff.AddComponent<Recorder>(log, "off");
  GameObject& switchedOn = GetScene().CreateObject("switched on");
  auto& lastRecorder = switchedOn.AddComponent<Recorder>(log, "on");
  // Plenty of idle objects in between, as a pool keeps them.
  for (int i = 0; i < 200; ++i) {
    // Every other idle object is a child of the one to be switched off, so its deactivation also
    // passes over a hundred inactive children, which must log nothing.
    GameObject& idle = GetScene().CreateObject("idle", i % 2 == 0 ? &switchedOff : nullptr);
    idle.AddComponent<Recorder>(log, "idle");
    idle.SetActive(false);
  }
  behind.SetActive(false);
  switchedOn.SetActive(false);
  // Starts the two objects still active, so no Start of theirs appears below; the other two have
  // yet to start.
  RunSteps(1);
  log.clear();

  firstRecorder.onUpdate = [&](Recorder&) {
    switchedOff.SetActive(false);
    switchedOn.SetActive(true);
  };
  // Runs when the turn of the first object made has already passed. It gets OnEnable at once, but
  // its Start, Update and LateUpdate come only in the next step.
  lastRecorder.onUpdate = [&](Recorder&) { behind.SetActive(true); };
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("first.Update", "off.OnDisable", "on.OnEnable", "on.Start", "on.Update",
                               "behind.OnEnable", "first.LateUpdate", "on.LateUpdate"));
  log.clear();
  // Stops the switching, so the next step shows the settled order, which is again the order of
  // creation.
  firstRecorder.onUpdate = nullptr;
  lastRecorder.onUpdate = nullptr;
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("behind.Start", "behind.Update", "first.Update", "on.Update", "behind.LateUpdate",
                               "first.LateUpdate", "on.LateUpdate"));
}

/// Declares Start alone.
class StartOnly final : public Component {
 public:
  KOLVA_COMPONENT(StartOnly, Component)
  explicit StartOnly(int& starts) : m_Starts(starts) {}
  void Start() override { ++m_Starts; }

 private:
  int& m_Starts;
};

// Neither component has an Update or LateUpdate, so the object must be visited for the sake of
// Start alone, and three steps must not repeat it.
TEST_F(SceneTest, AComponentDeclaringOnlyStartStartsOnceAmongComponentsThatDeclareNoStepHook) {
  int starts = 0;
  GameObject& o = GetScene().CreateObject("o");
  o.AddComponent<Plain>();
  o.AddComponent<StartOnly>(starts);
  RunSteps(3);
  EXPECT_EQ(starts, 1);
}

TEST_F(SceneTest, DestroyingParentAndChildInOneStepRunsHooksOnce) {
  GameObject& parent = GetScene().CreateObject("p");
  GameObject& child = GetScene().CreateObject("c", &parent);
  child.AddComponent<Recorder>(log, "c");
  log.clear();
  // The child is reached twice, once by its own request and once through its parent, yet must be
  // torn down once.
  GetScene().Destroy(child);
  GetScene().Destroy(parent);
  RunSteps(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.OnDestroy"), 1);
  EXPECT_EQ(GetScene().GetObjectCount(), 0U);
}

}  // namespace
}  // namespace kolva::testing
