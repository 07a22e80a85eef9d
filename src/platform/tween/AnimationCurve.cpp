/*
 * Stores keyframes sorted by time and interpolates between the two around the requested time; keys
 * enter through AddKey, which keeps the order that the binary search in Evaluate needs.
 */
#include "platform/tween/AnimationCurve.hpp"

#include <algorithm>

namespace kolva {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) {
  for (const Key& key : keys) {
    AddKey(key.time, key.value);
  }
}

void AnimationCurve::AddKey(float time, float value) {
  const auto at =
      std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  m_Keys.insert(at, Key{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (m_Keys.empty()) {
    return time;
  }
  if (time <= m_Keys.front().time) {
    return m_Keys.front().value;
  }
  if (time >= m_Keys.back().time) {
    return m_Keys.back().value;
  }
  // First key strictly after `time`; the one before it is at or before it.
  const auto next =
      std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  // With time strictly between the first and last key times, there is a key on each side, so both
  // accesses stay inside the vector.
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) {
    return b.value;
  }
  // Keys (0, 0) and (2, 10) at time 0.5 give 0 + 10 * 0.25 = 2.5.
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace kolva
