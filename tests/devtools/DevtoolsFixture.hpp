#pragma once

#include <memory>
#include <string>

#include "core/RunJournal.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {

/// A run in play whose snapshot the test sets.
class FakeRun final : public ARunSnapshotSource {
 public:
  bool GetRunSnapshot(RunSnapshot& out) const override {
    if (inPlay) {
      out = run;
    }
    return inPlay;
  }
  RunSnapshot run;
  bool inPlay = true;
};

/// A top-level state that does nothing (the report only reads its id).
class IdleState final : public AState {
 public:
  explicit IdleState(int id) : AState(id) {}
  void HandleEnter(AState*) override {}
  void HandleLeave(AState*) override {}
  void HandleUpdate() override {}
};

/// An engine with physics and a run journal, and the game root built from
/// the shipped data as the program builds it.
class DevtoolsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    GetEngine().AddSystem(std::make_unique<PhysicsWorld>(), StepPhase::Physics);
    journal = &GetEngine().AddSystem(std::make_unique<RunJournal>(), StepPhase::None);
  }

  void BuildRoot() {
    GameRootData data;
    DataReport report;
    ASSERT_TRUE(GameRootData::Load(KOLVA_TEST_DATA_DIR, data, report)) << report.ToString();
    GameRootBuilder::Build(GetScene(), std::move(data), {KOLVA_TEST_DATA_DIR, prefs.Path(), state.Path(), ""},
                           [](EState id) { return std::make_unique<IdleState>(static_cast<int>(id)); });
  }

  RunJournal* journal = nullptr;
  FakeRun run;
  TempDir prefs;
  TempDir state;
};

}  // namespace kolva::testing
