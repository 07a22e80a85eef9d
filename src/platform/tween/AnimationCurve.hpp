#pragma once

#include <initializer_list>
#include <vector>

namespace kolva {

/// A curve through keyframes (time, value), evaluated piecewise linearly
/// between neighbouring keys and held flat before the first and after the
/// last key. Used as the time curve of a sequence (sequence-normalised time
/// in, normalised time out) or as the ease of a single tween.
/// Keys are kept sorted by time; an empty curve is the identity.
class AnimationCurve final {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
  };

  /// The identity curve.
  AnimationCurve() = default;
  /// From keys in any order (sorted here; equal times keep their order).
  AnimationCurve(std::initializer_list<Key> keys);

  /// The straight line from (0, 0) to (1, 1).
  static AnimationCurve Linear() { return AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}}); }

  /// Inserts a key, keeping the keys sorted (after keys of the same time).
  void AddKey(float time, float value);
  /// The curve's value at `time`.
  float Evaluate(float time) const;
  const std::vector<Key>& GetKeys() const { return m_Keys; }

 private:
  std::vector<Key> m_Keys;
};

}  // namespace kolva
