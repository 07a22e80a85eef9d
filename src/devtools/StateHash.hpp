#pragma once

#include <cstdint>
#include <string>

namespace kolva {

class Engine;

/// A 64-bit digest of the simulation state, so that two runs (a recording
/// and its replay, two seeds) can be compared exactly. What goes in, in
/// this order:
///  1. every object active in the hierarchy, depth first from the root
///     objects in sibling order: its world position (x, y) and, when it has
///     a Rigidbody2D, the body's velocity (x, y);
///  2. the global timer's registered events, in registration order: id,
///     time left, period (when the game root is live);
///  3. the random source's state;
///  4. while a run is in play (the RunJournal's snapshot): the points, the
///     level and the loop.
/// Floats go in by their bit patterns; the digest is FNV-1a over the bytes.
/// Reads only; allocates nothing. Main thread, between steps.
class StateHash final {
 public:
  static std::uint64_t Compute(Engine& engine);
  /// Sixteen lower-case hexadecimal digits ("9f3c0a1b2c3d4e5f").
  static std::string ToHex(std::uint64_t hash);
};

}  // namespace kolva
