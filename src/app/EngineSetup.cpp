#include "app/EngineSetup.hpp"

#include "platform/engine/Engine.hpp"

namespace kolva {

bool InstallEngineSystems(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  // Each facility adds itself here, in step order.
  (void)engine;
  (void)options;
  (void)dataDir;
  return true;
}

}  // namespace kolva
