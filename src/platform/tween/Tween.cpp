/*
 * Shapes a tween's progress, writes the interpolated components to its target, and keeps a
 * sequence's entries sorted by time.
 */
#include "platform/tween/Tween.hpp"

#include <algorithm>

namespace kolva {

float Tween::Shape(float fraction) const {
  return hasCurve ? curve.Evaluate(fraction) : EvaluateEase(ease, fraction);
}

void Tween::ApplyValue(float e) const {
  std::array<float, 4> value{};
  for (std::uint8_t c = 0; c < components; ++c) {
    // A curve may return a value outside 0 to 1, which carries the result beyond start or end.
    value[c] = start[c] + (end[c] - start[c]) * e;
  }
  set(value.data());
}

void Tween::AddEntry(SequenceEntry entry, double span) {
  const double at = entry.at;
  // An entry goes after those with the same time, so items that share a start keep the order they
  // were placed in.
  const auto place =
      std::upper_bound(entries.begin(), entries.end(), at, [](double t, const SequenceEntry& e) { return t < e.at; });
  entries.insert(place, std::move(entry));
  duration = std::max(duration, at + span);
  lastInsert = at;
}

}  // namespace kolva
