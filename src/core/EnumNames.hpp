#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kolva {

/// One id of an enumeration and its name (a string literal).
template <class E>
struct EnumName {
  E id;
  const char* name;
};

/// The names of an id enumeration, written once as a table of pairs: the
/// game's ids (EPrefab, ESound, EMusic, EState) are written by name in data
/// files and logs, and read back from names and integers. Lookups scan the
/// table; the tables hold a few dozen entries at most.
///
///   constexpr std::array<EnumName<EState>, 4> ENTRIES{{{EState::SplashScreen, "SplashScreen"}, ...}};
///   constexpr EnumNames NAMES(ENTRIES, "Unknown");
template <class E, std::size_t N>
class EnumNames final {
 public:
  using Entry = EnumName<E>;

  /// `entries` in any order, each id and each name once; `unknown` is the
  /// name of values that name no id.
  constexpr EnumNames(const std::array<Entry, N>& entries, const char* unknown)
      : m_Entries(entries), m_Unknown(unknown) {}

  /// The id's name; `unknown` for a value that names no id.
  constexpr const char* Name(E id) const {
    for (const Entry& entry : m_Entries) {
      if (entry.id == id) {
        return entry.name;
      }
    }
    return m_Unknown;
  }
  /// The id named `name` exactly (case matters), or none.
  constexpr std::optional<E> FromName(std::string_view name) const {
    for (const Entry& entry : m_Entries) {
      if (name == entry.name) {
        return entry.id;
      }
    }
    return std::nullopt;
  }
  /// The id whose value is `value`, or none when it names no id.
  constexpr std::optional<E> FromInt(int value) const {
    for (const Entry& entry : m_Entries) {
      if (static_cast<int>(entry.id) == value) {
        return entry.id;
      }
    }
    return std::nullopt;
  }
  /// The table, in the order written.
  constexpr const std::array<Entry, N>& Entries() const { return m_Entries; }

 private:
  std::array<Entry, N> m_Entries;
  const char* m_Unknown;
};

}  // namespace kolva
