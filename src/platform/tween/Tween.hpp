#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/ObjectHandle.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Ease.hpp"

namespace kolva {

/// Index of no tween record.
inline constexpr std::uint32_t NO_TWEEN = UINT32_MAX;

/// What a tween record animates.
enum class TweenKind : std::uint8_t {
  Value,     ///< up to four floats through a getter and a setter
  Sequence,  ///< other records and callbacks placed on a timeline
};

/// Reads the animated value into its first `components` floats.
using TweenGetter = std::function<void(float* out)>;
/// Writes the animated value from its first `components` floats.
using TweenSetter = std::function<void(const float* in)>;

/// One item on a sequence's timeline: a child record or a callback.
struct SequenceEntry final {
  double at = 0.0;                 ///< seconds from the sequence's start
  std::uint32_t child = NO_TWEEN;  ///< the child record, or NO_TWEEN for a callback
  std::function<void()> callback;  ///< called when the sequence passes `at`
};

/// The record of one tween or sequence, owned and pooled by the
/// TweenManager. Game code never sees it; it holds a TweenHandle or a
/// Sequence. Times are seconds, kept in double so long runs do not drift.
struct Tween final {
  // Slot bookkeeping.
  std::uint32_t generation = 1;  ///< bumped whenever the record stops being active
  bool inUse = false;
  bool dead = false;     ///< killed or completed; freed at the end of the update
  bool isChild = false;  ///< placed in a sequence, which now drives it

  // Playback.
  TweenKind kind = TweenKind::Value;
  bool playing = true;
  bool unscaled = false;
  bool startCaptured = false;  ///< the start value was read (once, on first reaching the tween)
  bool startCalled = false;    ///< OnStart ran (once)
  bool loopDone = false;       ///< reached the end of its last loop (for a child: until rewound)
  ObjectHandle owner;          ///< none: no liveness check
  double delay = 0.0;
  double duration = 0.0;
  int loops = 1;         ///< −1: endless
  int loop = 0;          ///< current loop
  double elapsed = 0.0;  ///< top-level records: time advanced so far, delay included
  Ease ease = Ease::Default;
  bool hasCurve = false;
  AnimationCurve curve;
  std::function<void()> onStart;
  std::function<void()> onComplete;

  // Value records.
  std::uint8_t components = 0;
  std::array<float, 4> start{};
  std::array<float, 4> end{};
  TweenGetter get;
  TweenSetter set;

  // Sequence records.
  std::vector<SequenceEntry> entries;  ///< sorted by `at`, ties in insertion order
  double lastInsert = 0.0;             ///< where Join places the next child
  double lastPosition = -1.0;          ///< timeline position of the last update; −1 before the first
  bool hasCallbacks = false;

  /// Seconds the record spans inside a sequence: delay plus every loop.
  double Span() const { return delay + duration * (loops > 0 ? loops : 1); }
  /// Progress `fraction` (0..1) through the record's ease or curve.
  float Shape(float fraction) const;
  /// Writes the value at eased progress `e` through the setter.
  void ApplyValue(float e) const;
  /// Puts `entry` on the timeline (after entries of the same time), lasting
  /// `span` seconds; Join then places at its time.
  void AddEntry(SequenceEntry entry, double span);
};

}  // namespace kolva
