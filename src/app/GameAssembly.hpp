#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "core/EState.hpp"

namespace kolva {

class AState;
class Engine;

/// The game's top-level state of id `id`: the splash, title, gameplay and
/// results states under their EState ids; nullptr for any other id. The
/// root calls it at every start-up (Game::StateFactory).
std::unique_ptr<AState> MakeTopLevelState(EState id);

/// Builds the game's scene from data: the root object with its managers and
/// records. Called once by the Program after the engine systems are in.
/// Returns false, after logging one clear message, when the data is bad.
bool AssembleGame(Engine& engine, const AppOptions& options, const std::string& dataDir);

/// Loads and checks every data file without starting (--check-data).
/// Returns false, after logging each problem, when something is wrong.
bool CheckGameData(const std::string& dataDir);

}  // namespace kolva
