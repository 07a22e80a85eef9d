#pragma once

namespace kolva {

/// The data of one level of the level cycle. For now only what start-up
/// reads; the world simulation adds its fields (sun cycle, decors, obstacles).
class LevelData {
 public:
  /// Duration of the level in seconds.
  float LevelLength = 60.0f;
};

}  // namespace kolva
