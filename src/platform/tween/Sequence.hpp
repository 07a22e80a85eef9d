#pragma once

#include <functional>
#include <utility>

#include "platform/tween/TweenHandle.hpp"

namespace kolva {

/// Refers to a sequence made by TweenManager::CreateSequence: tweens and
/// callbacks placed on one timeline that plays as a whole. Build it fully in
/// the step that made it; from its first update on it refuses new items.
///
/// Timeline rules:
/// - Append places an item after everything so far; Join places it at the
///   same time as the item placed last; Insert places it at a given time.
/// - A child's own delay counts inside the sequence; its own time setting
///   and endless loops do not (the sequence drives it).
/// - A child reads its start value the first time the sequence reaches it
///   (so a move appended after another starts where that one ended) and keeps
///   it: each loop of an endless sequence starts every child again from the
///   value it read then.
/// - Items are updated in timeline order; at a loop's end every child is set
///   back to its start value, latest first, and callbacks fire again.
/// - A child whose owner object is gone dies without touching its target; the
///   rest of the sequence goes on. A sequence whose children have all died and
///   that has no callbacks dies too.
/// - The sequence's ease or curve maps its normalised time (0..1 over its
///   duration) to the normalised time at which its children are played; it
///   should be non-decreasing (callbacks fire only when passed forwards).
///   Sequences play linearly unless told otherwise.
class Sequence final : public TweenHandle {
 public:
  Sequence() = default;
  Sequence(TweenManager& manager, std::uint32_t index, std::uint32_t generation)
      : TweenHandle(manager, index, generation) {}

  /// Places `tween` after everything placed so far.
  Sequence& Append(const TweenHandle& tween);
  /// Places `tween` at the start time of the item placed last.
  Sequence& Join(const TweenHandle& tween);
  /// Places `tween` at `seconds` from the sequence's start.
  Sequence& Insert(float seconds, const TweenHandle& tween);
  /// Adds `seconds` of nothing at the end.
  Sequence& AppendInterval(float seconds);
  /// Calls `callback` when the sequence reaches its current end.
  Sequence& AppendCallback(std::function<void()> callback);
  /// Calls `callback` when the sequence reaches `seconds`.
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

  /// Length of one loop in seconds (without the sequence's own delay).
  float GetDuration() const;

  // The TweenHandle settings, returning the sequence for chaining.
  Sequence& SetEase(Ease ease) {
    TweenHandle::SetEase(ease);
    return *this;
  }
  Sequence& SetEase(AnimationCurve curve) {
    TweenHandle::SetEase(std::move(curve));
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    TweenHandle::SetDelay(seconds);
    return *this;
  }
  Sequence& SetLoops(int count) {
    TweenHandle::SetLoops(count);
    return *this;
  }
  Sequence& SetUnscaledTime(bool unscaled = true) {
    TweenHandle::SetUnscaledTime(unscaled);
    return *this;
  }
  Sequence& OnStart(std::function<void()> callback) {
    TweenHandle::OnStart(std::move(callback));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> callback) {
    TweenHandle::OnComplete(std::move(callback));
    return *this;
  }
  Sequence& Play() {
    TweenHandle::Play();
    return *this;
  }
  Sequence& Pause() {
    TweenHandle::Pause();
    return *this;
  }

 private:
  void Place(double at, const TweenHandle& tween, const char* what);
  void PlaceCallback(double at, std::function<void()> callback);
  Tween* Editable(const char* what) const;
};

}  // namespace kolva
