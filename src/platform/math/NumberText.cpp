/*
 * Converts between floating-point numbers and text by one of two paths, chosen when compiling: the
 * standard library's charconv, or strtod and snprintf with checks around them. The float and
 * double overloads hand over to shared templates, and ReadWholeAny goes through Read, so it works
 * the same on either path. Failure shows in the result alone: readers leave the caller's value as
 * it was, and writers return the start of the range.
 */
#include "platform/math/NumberText.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

// KOLVA_FLOAT_CHARCONV=0 from outside builds the C library's path on any
// toolchain (its test does that).
#ifndef KOLVA_FLOAT_CHARCONV
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define KOLVA_FLOAT_CHARCONV 1
#else
#define KOLVA_FLOAT_CHARCONV 0
#endif
#endif

namespace kolva::NumberText {

namespace {

#if !KOLVA_FLOAT_CHARCONV
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The length of the number std::from_chars would read at `first`, 0 if none.
std::size_t NumberLength(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') {
    ++p;
  }
  const char* digits = p;
  while (p != last && IsDigit(*p)) {
    ++p;
  }
  // A digit on either side of the point is enough: "5." and ".5" are numbers, "-" and "-." are
  // not.
  bool any = p != digits;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && IsDigit(*p)) {
      ++p;
    }
    any = any || p != fraction;
    if (!any) {
      return 0;
    }
  }
  if (!any) {
    return 0;
  }
  // The exponent counts only once it has a digit: "2e+" gives length 1 and leaves "e+" unread.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) {
      ++exponent;
    }
    const char* expDigits = exponent;
    while (exponent != last && IsDigit(*exponent)) {
      ++exponent;
    }
    if (exponent != expDigits) {
      p = exponent;
    }
  }
  return static_cast<std::size_t>(p - first);
}

// Measures first and parses afterwards, because strtod alone would accept more: leading spaces, a
// '+' or hexadecimal. Of "0x10" only the "0" is read.
template <typename T>
ReadResult ReadWithC(const char* first, const char* last, T& out) {
  const std::size_t length = NumberLength(first, last);
  if (length == 0) {
    return {first, false};
  }
  const std::string text(first, length);  // strtod needs the end marked
  char* end = nullptr;
  errno = 0;
  T value;
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(text.c_str(), &end);
  } else {
    value = std::strtod(text.c_str(), &end);
  }
  // strtod must use up exactly the measured text; under a locale with another decimal mark it
  // would stop at the '.', which counts as a failure. ERANGE may also be set for a subnormal
  // result, so it is a failure only together with infinity.
  if (end != text.c_str() + length || (errno == ERANGE && std::isinf(value))) {
    return {first, false};
  }
  out = value;
  return {first + length, true};
}
#endif

template <typename T>
ReadResult ReadAny(const char* first, const char* last, T& out) {
#if KOLVA_FLOAT_CHARCONV
  T value{};
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc()) {
    return {first, false};
  }
  out = value;
  return {end, true};
#else
  return ReadWithC(first, last, out);
#endif
}

// Reads into a local first, so that "12.5x", where Read succeeds but stops before the 'x', returns
// false without touching `out`.
template <typename T>
bool ReadWholeAny(std::string_view text, T& out) {
  T value{};
  const ReadResult result = Read(text.data(), text.data() + text.size(), value);
  if (!result.ok || result.end != text.data() + text.size()) {
    return false;
  }
  out = value;
  return true;
}

template <typename T>
char* WriteShortestAny(char* first, char* last, T value) {
#if KOLVA_FLOAT_CHARCONV
  const auto [end, ec] = std::to_chars(first, last, value);
  return ec == std::errc() ? end : first;
#else
  // The fewest significant digits that read back as the same value.
  constexpr int MAX_DIGITS = std::is_same_v<T, float> ? 9 : 17;
  // Tries one digit, then two, and so on: 12.5 prints as "1e+01", then "12", then "12.5", which
  // reads back equal and is written. NaN never compares equal, so the digit limit is what ends its
  // search.
  for (int digits = 1; digits <= MAX_DIGITS; ++digits) {
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (n <= 0 || n >= static_cast<int>(sizeof text)) {
      return first;
    }
    T back;
    if constexpr (std::is_same_v<T, float>) {
      back = std::strtof(text, nullptr);
    } else {
      back = std::strtod(text, nullptr);
    }
    if (back == value || digits == MAX_DIGITS) {
      // No terminating null is copied, so the text may fill the range exactly, and the caller must
      // go by the returned end.
      if (n > last - first) {
        return first;
      }
      std::memcpy(first, text, static_cast<std::size_t>(n));
      return first + n;
    }
  }
  return first;
#endif
}

}  // namespace

ReadResult Read(const char* first, const char* last, float& out) {
  return ReadAny(first, last, out);
}
ReadResult Read(const char* first, const char* last, double& out) {
  return ReadAny(first, last, out);
}
bool ReadWhole(std::string_view text, float& out) {
  return ReadWholeAny(text, out);
}
bool ReadWhole(std::string_view text, double& out) {
  return ReadWholeAny(text, out);
}

char* WriteShortest(char* first, char* last, float value) {
  return WriteShortestAny(first, last, value);
}
char* WriteShortest(char* first, char* last, double value) {
  return WriteShortestAny(first, last, value);
}

char* WriteFixed(char* first, char* last, double value, int digits) {
#if KOLVA_FLOAT_CHARCONV
  const auto [end, ec] = std::to_chars(first, last, value, std::chars_format::fixed, digits);
  return ec == std::errc() ? end : first;
#else
  // snprintf needs room for its terminating null as well: on this path "0.62" takes a range of at
  // least 5 characters, though the returned end comes after 4.
  const auto room = static_cast<std::size_t>(last - first);
  const int n = std::snprintf(first, room, "%.*f", digits, value);
  return n > 0 && static_cast<std::size_t>(n) < room ? first + n : first;
#endif
}

}  // namespace kolva::NumberText
