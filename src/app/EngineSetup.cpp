#include "app/EngineSetup.hpp"

#include <memory>

#include "platform/engine/Engine.hpp"
#include "platform/tween/TweenManager.hpp"

namespace kolva {

bool InstallEngineSystems(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  // Each facility adds itself here, in step order.
  engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  (void)options;
  (void)dataDir;
  return true;
}

}  // namespace kolva
