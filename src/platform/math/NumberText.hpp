#pragma once

#include <string_view>

namespace kolva {

/// Reading and writing floating-point numbers as text, locale-free and exact:
/// std::from_chars / std::to_chars where the standard library has them for
/// floating point, else the C library's correctly rounded strtod / snprintf
/// on exactly the characters from_chars would read (the web toolchain's
/// standard library lacks the floating-point forms). Integers need none of
/// this: std::from_chars / std::to_chars for integers are everywhere.
namespace NumberText {

/// Where a read stopped, and whether it read a number.
struct ReadResult {
  const char* end;  // past the last character read; `first` when !ok
  bool ok;
};

/// Reads a decimal number at the start of [first, last) as std::from_chars
/// does: an optional '-', digits with an optional '.', an optional exponent;
/// no leading space or '+'. Not ok (and `out` untouched) when no number
/// starts there or it is out of the type's range.
ReadResult Read(const char* first, const char* last, float& out);
ReadResult Read(const char* first, const char* last, double& out);

/// Reads the whole of `text` as a number: false when anything else is in it.
bool ReadWhole(std::string_view text, float& out);
bool ReadWhole(std::string_view text, double& out);

/// Writes the shortest text that reads back as exactly `value` (12.5, 0.1);
/// returns the end of the text, or `first` when [first, last) is too short
/// (32 characters always do).
char* WriteShortest(char* first, char* last, float value);
char* WriteShortest(char* first, char* last, double value);
/// Writes `value` with `digits` decimals, correctly rounded (0.62).
char* WriteFixed(char* first, char* last, double value, int digits);

}  // namespace NumberText

}  // namespace kolva
