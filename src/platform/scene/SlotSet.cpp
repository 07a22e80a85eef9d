/*
 * Grows the bit set and searches it 64 indices at a time, so a long empty stretch costs one test
 * per word.
 */
#include "platform/scene/SlotSet.hpp"

#include <bit>

namespace kolva {

void SlotSet::Reserve(std::size_t count) {
  // Rounds up: 65 indices take 2 words.
  const std::size_t words = (count + WORD_BITS - 1) / WORD_BITS;
  if (words > m_Words.size()) {
    m_Words.resize(words, 0);
  }
}

std::size_t SlotSet::Next(std::size_t from) const {
  std::size_t w = from / WORD_BITS;
  if (w >= m_Words.size()) {
    return NONE;
  }
  // The first word without the bits below `from`, then whole words.
  std::uint64_t word = m_Words[w] & (~std::uint64_t{0} << (from % WORD_BITS));
  while (word == 0) {
    if (++w == m_Words.size()) {
      return NONE;
    }
    word = m_Words[w];
  }
  // Bit 3 of word 1 gives 67.
  return w * WORD_BITS + static_cast<std::size_t>(std::countr_zero(word));
}

}  // namespace kolva
