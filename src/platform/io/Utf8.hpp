#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolva {

/// Checks and mends UTF-8 text from outside (data files, settings): a
/// well-formed sequence is one to four bytes of the standard encoding, no
/// overlong form, no surrogate, nothing past U+10FFFF.
class Utf8 final {
 public:
  /// The offset of the first byte that starts no well-formed sequence, or
  /// std::string_view::npos when `text` is all well formed.
  static std::size_t FirstInvalid(std::string_view text);
  /// `text` with every byte that starts no well-formed sequence replaced by
  /// U+FFFD (the replacement character).
  static std::string Repair(std::string_view text);
};

}  // namespace kolva
