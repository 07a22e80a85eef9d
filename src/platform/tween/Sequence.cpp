/*
 * Builds a sequence's timeline by storing tweens and callbacks as entries on the sequence's own
 * Tween. Append, Join and Insert differ only in the time they hand to Place, which checks both
 * sides and marks the child before Tween::AddEntry sorts it in. AddEntry also updates duration and
 * lastInsert, which later Append and Join calls read as their start times, so the order of the
 * building calls shapes the result.
 */
#include "platform/tween/Sequence.hpp"

#include <algorithm>

#include "platform/io/Log.hpp"

namespace kolva {

Tween* Sequence::Editable(const char* what) const {
  Tween* s = Get();
  if (s == nullptr) {
    return nullptr;  // killed or empty: building it further does nothing
  }
  if (s->startCaptured || s->isChild) {
    Log::Error("Sequence.{0}: the sequence has already started or is placed in another; the item is ignored", what);
    return nullptr;
  }
  return s;
}

void Sequence::Place(double at, const TweenHandle& tween, const char* what) {
  Tween* s = Editable(what);
  if (s == nullptr) {
    return;
  }
  Tween* c = tween.Get();
  // The test c == s keeps a sequence from being placed inside itself.
  if (c == nullptr || c == s || c->isChild || c->startCaptured || c->elapsed > 0.0) {
    Log::Error("Sequence.{0}: the tween is inactive, already placed or already running; it is ignored", what);
    return;
  }
  if (c->loops < 0) {
    Log::Error("Sequence.{0}: an endless tween cannot be placed in a sequence; it plays once", what);
    // An endless tween has no finite length to put on the timeline, so loops is settled before
    // Span() is read below.
    c->loops = 1;
  }
  c->isChild = true;
  s->AddEntry(SequenceEntry{std::max(0.0, at), tween.GetIndex(), {}}, c->Span());
}

void Sequence::PlaceCallback(double at, std::function<void()> callback) {
  Tween* s = Editable("Callback");
  if (s == nullptr || !callback) {
    return;
  }
  s->hasCallbacks = true;
  // A callback takes no time, but one placed past the end still lengthens the sequence: at 5 s on
  // a 3 s timeline, the duration becomes 5 s.
  s->AddEntry(SequenceEntry{std::max(0.0, at), NO_TWEEN, std::move(callback)}, 0.0);
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (const Tween* s = Get()) {
    Place(s->duration, tween, "Append");
  }
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  if (const Tween* s = Get()) {
    Place(s->lastInsert, tween, "Join");
  }
  return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
  Place(seconds, tween, "Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Tween* s = Editable("AppendInterval")) {
    // A Join after an interval starts where the interval began: with 2 s built, AppendInterval(1)
    // leaves lastInsert at 2 and duration at 3.
    s->lastInsert = s->duration;
    s->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (const Tween* s = Get()) {
    PlaceCallback(s->duration, std::move(callback));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  PlaceCallback(seconds, std::move(callback));
  return *this;
}

float Sequence::GetDuration() const {
  const Tween* s = Get();
  return s != nullptr ? static_cast<float>(s->duration) : 0.0f;
}

}  // namespace kolva
