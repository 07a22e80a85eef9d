#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "core/EState.hpp"
#include "flow/RunRecording.hpp"

namespace kolva {

class AState;
class Engine;

/// The game's top-level state of id `id`: the splash, title, gameplay and
/// results states under their EState ids; nullptr for any other id. The
/// root calls it at every start-up (Game::StateFactory).
std::unique_ptr<AState> MakeTopLevelState(EState id);

/// Builds the game's scene from data: the root object with its managers and
/// records. Called once by the Program after the engine systems are in (the
/// RenderSystem with its sprites loaded first). The records and templates
/// are checked first: a problem there is logged, once, with its file and
/// JSON path, and the game does not start (false). Then the cross-file
/// checks that run at start-up (GameDataCheck) log what they find, and the
/// game starts anyway: a missing sprite draws nothing. A developer run
/// (IsDeveloperRun) also gets the FPS overlay and the hidden cheat panel.
bool AssembleGame(Engine& engine, const AppOptions& options, const std::string& dataDir);

/// Goes straight into `run` played again (after AssembleGame, leaving the
/// splash and the title out), as the results' Watch plays one: its random
/// source, clock and presses, none of the player's; then the results.
void StartWatching(const RunRecording& run);

/// Whether the run has the developer tools: `--developer`, or always in a
/// build configured with -DKOLVA_DEVELOPER_BUILD=ON.
bool IsDeveloperRun(const AppOptions& options);

/// Loads every data file with the loaders the game uses and runs every check
/// of GameDataCheck, without starting (--check-data). Each problem is one
/// error line of the log, with its file and JSON path (or line), the same
/// line the game's start-up gives. Returns false when there was any.
/// `audioDir` is the folder of the generated clips ("": those of `dataDir`,
/// GameFolders::AudioFor).
bool CheckGameData(const std::string& dataDir, const std::string& audioDir = "");

}  // namespace kolva
