#pragma once

#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

class Engine;

/// Adds the engine's systems (tweens, physics, audio, rendering...) to a new
/// Engine, in the phases they run in. Called once by the Program before the
/// game is assembled. `dataDir` is the folder of the game's data.
/// Returns false, after logging why, when a system cannot start.
bool InstallEngineSystems(Engine& engine, const AppOptions& options, const std::string& dataDir);

}  // namespace kolva
