#include "app/GameAssembly.hpp"

#include "platform/engine/Engine.hpp"

namespace kolva {

bool AssembleGame(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  // The game's root arrives here; until then the scene stays empty.
  (void)engine;
  (void)options;
  (void)dataDir;
  return true;
}

bool CheckGameData(const std::string& dataDir) {
  (void)dataDir;
  return true;
}

}  // namespace kolva
