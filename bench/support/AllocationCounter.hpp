#pragma once

#include <cstdint>

namespace kolva::bench {

/// Counts heap allocations in a benchmark program: linking this module
/// replaces every form of the global operator new and the C library's malloc
/// with counting versions. Read the counters before and after the measured
/// loop; the difference is what that loop allocated.
struct AllocationCounter final {
  /// Calls of any form of operator new so far.
  static std::uint64_t News();
  /// Calls of malloc, calloc and realloc so far (C libraries such as Box2D or SDL allocate here;
  /// operator new itself does not go through this count).
  static std::uint64_t Mallocs();
  /// Both together.
  static std::uint64_t All() { return News() + Mallocs(); }
  /// Both together, made by the calling thread only (a benchmark whose
  /// subject has worker threads of its own counts the main thread's).
  static std::uint64_t OnThisThread();
};

}  // namespace kolva::bench
