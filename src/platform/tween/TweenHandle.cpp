/*
 * Applies game code's calls on a handle to the pooled record behind it. The other methods go
 * through Get first, so on an inactive handle they change nothing. The setters only store settings
 * and flags, which the manager reads in its updates, and return the handle for chaining.
 */
#include "platform/tween/TweenHandle.hpp"

#include <algorithm>
#include <utility>

#include "platform/io/Log.hpp"
#include "platform/tween/TweenManager.hpp"

namespace kolva {

Tween* TweenHandle::Get() const {
  // Find compares generations, so a handle kept past its tween's end gets null even when the slot
  // holds a new record.
  return m_Manager != nullptr ? m_Manager->Find(m_Index, m_Generation) : nullptr;
}

bool TweenHandle::IsPlaying() const {
  const Tween* t = Get();
  return t != nullptr && t->playing;
}

void TweenHandle::Kill() {
  // Checked first because the manager's Kill takes only an index: a stale handle would kill
  // whichever record has the slot now.
  if (Get() != nullptr) {
    m_Manager->Kill(m_Index);
  }
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* t = Get()) {
    t->ease = ease;
    t->hasCurve = false;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(AnimationCurve curve) {
  if (Tween* t = Get()) {
    t->curve = std::move(curve);
    t->hasCurve = true;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Tween* t = Get()) {
    // Goto subtracts the delay from the running time, so changing it after the start would make
    // the value jump.
    if (t->isChild || t->startCaptured) {
      Log::Error("Tween.SetDelay: the tween has started or is in a sequence; the delay stays {0} s", t->delay);
      return *this;
    }
    t->delay = std::max(0.0f, seconds);
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count) {
  if (Tween* t = Get()) {
    if (t->isChild) {
      Log::Error("Tween.SetLoops: the tween is in a sequence; its loops stay {0}", t->loops);
      return *this;
    }
    // Negative counts become −1 (endless) and 0 becomes 1.
    t->loops = count < 0 ? -1 : std::max(1, count);
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (Tween* t = Get()) {
    t->unscaled = unscaled;
  }
  return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
  if (Tween* t = Get()) {
    t->onStart = std::move(callback);
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (Tween* t = Get()) {
    t->onComplete = std::move(callback);
  }
  return *this;
}

TweenHandle& TweenHandle::Play() {
  if (Tween* t = Get()) {
    t->playing = true;
  }
  return *this;
}

TweenHandle& TweenHandle::Pause() {
  if (Tween* t = Get()) {
    t->playing = false;
  }
  return *this;
}

}  // namespace kolva
