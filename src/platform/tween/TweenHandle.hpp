#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

namespace kolva {

class TweenManager;

/// Refers to a tween (or, as the base of Sequence, a sequence) made by the
/// TweenManager. Cheap to copy and safe to keep: once the tween has completed
/// or been killed the handle reads as inactive and every call on it does
/// nothing. An empty handle is inactive. Do not use a handle after the Engine
/// that owns its manager is gone.
///
/// Set a tween up (ease, delay, loops, time, callbacks) right after making
/// it, in the same step, before it is placed in a sequence; it starts playing
/// on its own at the manager's next update.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenManager& manager, std::uint32_t index, std::uint32_t generation)
      : m_Manager(&manager), m_Index(index), m_Generation(generation) {}

  /// Neither completed nor killed (a child is active as long as its sequence is).
  bool IsActive() const { return Get() != nullptr; }
  /// Active and not paused.
  bool IsPlaying() const;
  /// Stops the tween where it stands: no further value is written and its
  /// completion callback is not called. Killing a sequence kills its children;
  /// killing a child leaves the rest of its sequence running.
  void Kill();

  /// The curve from progress to value (default Ease::Default).
  TweenHandle& SetEase(Ease ease);
  /// A keyframed curve from progress to value, instead of an Ease.
  TweenHandle& SetEase(AnimationCurve curve);
  /// Seconds to wait before starting (once, not before every loop).
  TweenHandle& SetDelay(float seconds);
  /// Plays `count` times (−1: endlessly); each loop restarts from the start value.
  TweenHandle& SetLoops(int count);
  /// Runs on unscaled time (goes on while paused) instead of scaled time.
  /// Inside a sequence the sequence's choice counts.
  TweenHandle& SetUnscaledTime(bool unscaled = true);
  /// Called once, when the tween starts after its delay.
  TweenHandle& OnStart(std::function<void()> callback);
  /// Called when the tween reaches its end (inside a sequence: on every
  /// pass of the sequence); never on Kill.
  TweenHandle& OnComplete(std::function<void()> callback);
  /// Resumes a paused tween (tweens play from creation).
  TweenHandle& Play();
  /// Holds the tween where it is until Play.
  TweenHandle& Pause();

  bool operator==(const TweenHandle& other) const {
    return m_Manager == other.m_Manager && m_Index == other.m_Index && m_Generation == other.m_Generation;
  }

  /// The record; for the manager and Sequence only. Null once inactive.
  Tween* Get() const;
  std::uint32_t GetIndex() const { return m_Index; }

 protected:
  TweenManager* m_Manager = nullptr;
  std::uint32_t m_Index = NO_TWEEN;
  std::uint32_t m_Generation = 0;
};

}  // namespace kolva
