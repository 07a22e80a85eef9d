#pragma once

#include <string>

namespace kolva {

/// Folders of the user's files on this machine.
struct UserPaths final {
  /// Persistent data (settings): $XDG_DATA_HOME/kolva, else ~/.local/share/kolva.
  static std::string DataDir();
  /// State (logs, analytics events): $XDG_STATE_HOME/kolva, else ~/.local/state/kolva.
  static std::string StateDir();
};

}  // namespace kolva
