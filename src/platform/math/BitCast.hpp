#pragma once

#include <cstring>
#include <type_traits>

namespace kolva {

/// The bits of `from` read as a `To` of the same size (a float's bits as an
/// integer and back). A copy of the bytes, which every compiler turns into a
/// plain move; the web toolchain's standard library has no std::bit_cast.
template <typename To, typename From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "BitCast copies bytes: both types must be trivially copyable");
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

}  // namespace kolva
