#pragma once

#include <cstdint>

namespace kolva::testing {

/// Calls of the global operator new (any form) so far, in a test program
/// that links the kolva_test_new_counter object library. Take the
/// difference around the code that must not allocate; works under the
/// sanitizers (the memory still comes from malloc).
std::uint64_t NewCount();

}  // namespace kolva::testing
