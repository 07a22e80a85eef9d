#pragma once

#include <cstdint>

namespace kolva::testing {

/// Counts heap allocations in a test or benchmark program: linking the
/// kolva_testkit_alloc object library replaces every form of the global
/// operator new and, outside the sanitizer builds, the C library's malloc,
/// calloc and realloc with counting versions. Read a counter before and
/// after the code under test; the difference is what that code allocated.
struct AllocationCounter final {
  /// Calls of any form of operator new so far.
  static std::uint64_t News();
  /// Calls of malloc, calloc and realloc so far (C libraries such as Box2D
  /// or SDL allocate here; operator new itself is not counted here). Always
  /// 0 where CountsMallocs is false.
  static std::uint64_t Mallocs();
  /// Both together.
  static std::uint64_t All() { return News() + Mallocs(); }
  /// Both together, made by the calling thread only (a program whose subject
  /// has worker threads of its own counts the main thread's).
  static std::uint64_t OnThisThread();
  /// False in the sanitizer builds, whose runtime owns malloc: there only
  /// operator new is counted.
  static bool CountsMallocs();
};

}  // namespace kolva::testing
