#pragma once

#include <cstdint>
#include <string>

namespace kolva {

class Engine;

/// The end-of-run report: one JSON document that tells what a run came to,
/// so that a replay, a bot or a bug report can be compared with it:
///
///     {"version": "0.2.0", "seed": 42, "steps": 3600,
///      "state": "Gameplay", "subState": "GameLoop", "paused": false, "timeScale": 1.0,
///      "run": {"points": 123, "level": 2, "loop": 1, "world": 2, "speed": 7.5, "levelTime": 12.5},
///      "player": {"alive": true, "x": -5.0, "y": -3.0, "jumpCount": 0, "invincible": false, "powerup": false},
///      "runs": [{"points": 80, "level": 1, "loop": 1, "seconds": 41.2, "killedBy": "Fence2"}],
///      "settings": {"highscore": "80", "...": "..."},
///      "hash": "9f3c0a1b2c3d4e5f"}
///
/// `state` and `subState` name the EState and EGameState ids (null when the
/// root has no state, `subState` null outside a run); `run` and `player`
/// come from the RunJournal's snapshot and are null when no run is in play;
/// `runs` lists every run that ended in this process; `settings` is the
/// preference store as saved; `hash` is StateHash of the engine. Floats are
/// written with the fewest digits that read back as the same float.
class RunReport final {
 public:
  /// What the program knows and the engine does not.
  struct Header final {
    std::string Version;
    std::uint64_t Seed = 0;
  };

  /// The report of `engine` now, as JSON text ending in a newline.
  static std::string Build(Engine& engine, const Header& header);
  /// Builds the report and writes it to `path` atomically (AtomicFile).
  /// False, with the reason in `error`, when it could not be written.
  static bool Write(Engine& engine, const Header& header, const std::string& path, std::string& error);
};

}  // namespace kolva
