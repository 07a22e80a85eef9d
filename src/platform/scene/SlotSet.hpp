#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolva {

/// A set of slot indices kept as bits, walked in increasing order. The scene
/// keeps one for each pass of the step (the objects an Update or LateUpdate
/// pass visits), so that a pass costs the objects it visits, not every
/// object the scene holds: inactive, pooled objects are never looked at.
///
/// Owned by value by its user; not thread-safe. Only Reserve allocates, and
/// only when the set grows past what it holds: Set, Reset and Next never do.
class SlotSet final {
 public:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  /// Makes room for the indices below `count` (new ones start out).
  void Reserve(std::size_t count);
  /// Puts `index` in the set or takes it out. `index` must be below the
  /// reserved count.
  void Assign(std::size_t index, bool in) {
    const std::uint64_t bit = std::uint64_t{1} << (index % WORD_BITS);
    std::uint64_t& word = m_Words[index / WORD_BITS];
    word = in ? (word | bit) : (word & ~bit);
  }
  bool Contains(std::size_t index) const {
    return index / WORD_BITS < m_Words.size() && ((m_Words[index / WORD_BITS] >> (index % WORD_BITS)) & 1U) != 0;
  }
  /// The smallest index in the set that is `from` or above, or NONE. Read
  /// afresh at each call, so a walk sees what changed behind and ahead of it.
  std::size_t Next(std::size_t from) const;

 private:
  static constexpr std::size_t WORD_BITS = 64;
  std::vector<std::uint64_t> m_Words;
};

}  // namespace kolva
