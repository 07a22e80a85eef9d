#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/Device.hpp"
#include "platform/engine/EngineSystem.hpp"
#include "platform/engine/StepProfile.hpp"
#include "platform/input/Input.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Clock.hpp"

namespace kolva {

/// The engine root: owns the clock, input, device facts, the random source,
/// the systems and the scene, and runs the fixed step. One per running game
/// (tests make their own). Knows nothing about Kolva.
///
/// One step, in this order:
///  1. Input-phase systems queue events; input is latched; focus changes are
///     dispatched to the scene
///  2. Physics-phase systems (no physics step while the time scale is 0)
///  3. every active component's Start/Update
///  4. Animation-phase systems (tweens), then routines
///  5. every active component's LateUpdate
///  6. deferred work flushed: destroyed objects freed
///  7. EndOfStep-phase systems
/// Each part is timed into the step profile (GetProfile).
class Engine final {
 public:
  /// Seconds of unscaled time per step.
  static constexpr float FIXED_STEP = 1.0f / 60.0f;

  explicit Engine(std::uint64_t seed = 1);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Destroys the scene first, then the systems in reverse order of adding.
  ~Engine();

  Clock& GetClock() { return m_Clock; }
  Input& GetInput() { return m_Input; }
  Device& GetDevice() { return m_Device; }
  Random& GetRandom() { return m_Random; }
  Scene& GetScene() { return *m_Scene; }
  /// How long each part of the last steps took; the program's loop adds the
  /// frame's Render and Present.
  StepProfile& GetProfile() { return m_Profile; }
  const StepProfile& GetProfile() const { return m_Profile; }

  /// Adds a system of class T, stepped in `phase`; the Engine owns it. One
  /// system per class. Returns it. Added during a step, it runs from its
  /// phase's next turn (this step, when that phase is running or still to come).
  template <class T>
  T& AddSystem(std::unique_ptr<T> system, StepPhase phase);
  /// The system of class T, or nullptr when none was added.
  template <class T>
  T* FindSystem() const;
  /// The system of class T; it must have been added.
  template <class T>
  T& GetSystem() const;

  /// Runs one fixed step of FIXED_STEP seconds.
  void Step();
  /// Runs `count` steps.
  void RunSteps(int count);
  /// Steps run so far.
  std::uint64_t GetStepCount() const { return m_Clock.GetFrameCount(); }

  /// Asks the main loop to stop after the current frame.
  void RequestQuit() { m_QuitRequested = true; }
  bool IsQuitRequested() const { return m_QuitRequested; }

 private:
  void RunPhase(StepPhase phase);
  void Register(std::uint32_t typeId, std::unique_ptr<EngineSystem> system, StepPhase phase);

  Clock m_Clock;
  Input m_Input;
  Device m_Device;
  Random m_Random;
  StepProfile m_Profile;
  std::vector<std::unique_ptr<EngineSystem>> m_Systems;  // in order of adding
  std::vector<EngineSystem*> m_ByType;                   // index: SystemTypeOf<T>()
  std::array<std::vector<EngineSystem*>, static_cast<std::size_t>(StepPhase::Count)> m_Phases;
  std::unique_ptr<Scene> m_Scene;
  bool m_QuitRequested = false;
};

template <class T>
T& Engine::AddSystem(std::unique_ptr<T> system, StepPhase phase) {
  static_assert(std::is_base_of_v<EngineSystem, T>, "systems derive from EngineSystem");
  T& ref = *system;
  Register(SystemTypeOf<T>(), std::move(system), phase);
  return ref;
}

template <class T>
T* Engine::FindSystem() const {
  const std::uint32_t id = SystemTypeOf<T>();
  return id < m_ByType.size() ? static_cast<T*>(m_ByType[id]) : nullptr;
}

template <class T>
T& Engine::GetSystem() const {
  T* system = FindSystem<T>();
  assert(system != nullptr && "system not added to the engine");
  return *system;
}

}  // namespace kolva
