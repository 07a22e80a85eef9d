#include "app/EngineSetup.hpp"

#include <memory>

#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/tween/TweenManager.hpp"

namespace kolva {

bool InstallEngineSystems(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  // Each facility adds itself here, in step order.
  engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  // Headless runs render audio offline, in step with the simulation; otherwise
  // the sound device plays it (or SDL's dummy driver, silently).
  engine.AddSystem(options.headless ? AudioSystem::CreateOffline() : AudioSystem::CreateWithDevice(),
                   StepPhase::EndOfStep);
  (void)options;
  (void)dataDir;
  return true;
}

}  // namespace kolva
