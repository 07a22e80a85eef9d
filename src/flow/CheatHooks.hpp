#pragma once

namespace kolva {

/// What the game flow asks of the developer panel. The panel sits above the
/// flow, so the flow only holds two plain function pointers that the panel
/// sets when it wakes (and clears when it goes); with none set the game
/// plays as if the panel were never opened.
///
/// Both are called on the main thread, inside a step.
struct CheatHooks final {
  /// Brings the panel's scroll and spawn toggles in line with a new run
  /// (the world not moving, spawning not stopped). The gameplay state calls
  /// it at the end of its entry, once the world is shown and stopped.
  static inline void (*RefreshAll)() = nullptr;
  /// Asked by every level transition when its hours-later card shows: true
  /// when the card is to stay 2.2 s (the panel has changed its caption and
  /// played a voice line), false for the usual 0.5 s.
  static inline bool (*UseSpongeTime)() = nullptr;

  /// RefreshAll when the panel has set it; nothing otherwise.
  static void CallRefreshAll() {
    if (RefreshAll != nullptr) {
      RefreshAll();
    }
  }
  /// UseSpongeTime when the panel has set it; false otherwise.
  static bool CallUseSpongeTime() { return UseSpongeTime != nullptr && UseSpongeTime(); }
};

}  // namespace kolva
