#pragma once

#include <cstdint>

namespace kolva {

class Engine;

/// Where in the step a system runs (see Engine::Step).
enum class StepPhase : std::uint8_t {
  None,       ///< never stepped (a service such as text resources)
  Input,      ///< before input is latched: backends and scripts queue events
  Physics,    ///< after input: the physics step and its contact dispatch
  Animation,  ///< after Update, before routines: tweens
  EndOfStep,  ///< after the flush: offline audio rendering, recorders
  Count
};

/// A facility the Engine owns and may step (physics, tweens, audio...).
/// Systems are added once while setting up and live as long as the Engine;
/// they are destroyed after the scene.
class EngineSystem {
 public:
  EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;
  virtual ~EngineSystem() = default;

  /// Runs the system's part of the step in the phase it was added for.
  virtual void OnStep(Engine& /*engine*/) {}
};

/// A small integer per system class, handed out on first use.
std::uint32_t NextSystemTypeId();
template <class T>
std::uint32_t SystemTypeOf() {
  static const std::uint32_t id = NextSystemTypeId();
  return id;
}

}  // namespace kolva
