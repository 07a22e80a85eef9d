#pragma once

#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

class Engine;

/// Builds the game's scene from data: the root object with its managers and
/// records. Called once by the Program after the engine systems are in.
/// Returns false, after logging one clear message, when the data is bad.
bool AssembleGame(Engine& engine, const AppOptions& options, const std::string& dataDir);

/// Loads and checks every data file without starting (--check-data).
/// Returns false, after logging each problem, when something is wrong.
bool CheckGameData(const std::string& dataDir);

}  // namespace kolva
