#include "platform/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/Transform.hpp"

namespace kolva {

namespace {
// A tween of N seconds ends on the step where the accumulated deltas reach N;
// the tolerance keeps 60 steps of 1/60 s equal to one second.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

TweenManager::~TweenManager() = default;

// ---- records ---------------------------------------------------------------

std::uint32_t TweenManager::Allocate(TweenKind kind, ObjectHandle owner) {
  std::uint32_t index = 0;
  if (!m_FreeSlots.empty()) {
    index = m_FreeSlots.back();
    m_FreeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_Records.size());
    m_Records.push_back(std::make_unique<Tween>());
  }
  Tween& t = *m_Records[index];
  t.inUse = true;
  t.kind = kind;
  t.owner = owner;
  t.ease = kind == TweenKind::Sequence ? Ease::Linear : Ease::Default;
  (m_Updating ? m_Pending : m_Active).push_back(index);
  return index;
}

Tween* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
  if (index >= m_Records.size()) {
    return nullptr;
  }
  Tween* t = m_Records[index].get();
  return t->inUse && !t->dead && t->generation == generation ? t : nullptr;
}

void TweenManager::Kill(std::uint32_t index) {
  Tween& t = *m_Records[index];
  if (!t.inUse || t.dead) {
    return;
  }
  t.dead = true;
  ++t.generation;
  for (const SequenceEntry& e : t.entries) {
    if (e.child != NO_TWEEN) {
      Kill(e.child);
    }
  }
}

void TweenManager::KillAll() {
  for (std::uint32_t i = 0; i < m_Records.size(); ++i) {
    Kill(i);
  }
}

std::size_t TweenManager::GetActiveCount() const {
  std::size_t count = 0;
  for (const auto* list : {&m_Active, &m_Pending}) {
    for (const std::uint32_t index : *list) {
      const Tween& t = *m_Records[index];
      count += t.inUse && !t.dead && !t.isChild ? 1 : 0;
    }
  }
  return count;
}

void TweenManager::Free(std::uint32_t index) {
  Tween& t = *m_Records[index];
  if (!t.inUse) {
    return;
  }
  t.inUse = false;
  for (const SequenceEntry& e : t.entries) {
    if (e.child != NO_TWEEN) {
      Free(e.child);
    }
  }
  const std::uint32_t generation = t.dead ? t.generation : t.generation + 1;
  t = Tween{};  // drops the callbacks and whatever they hold now
  t.generation = generation;
  m_FreeSlots.push_back(index);
}

void TweenManager::Compact() {
  // Children were listed when made and are driven by their sequence now;
  // the sequence frees them with itself.
  const auto drop = [this](std::uint32_t index) {
    Tween& t = *m_Records[index];
    if (!t.inUse || t.isChild) {
      return true;
    }
    if (t.dead) {
      Free(index);
      return true;
    }
    return false;
  };
  std::erase_if(m_Active, drop);
  for (const std::uint32_t index : m_Pending) {
    if (!drop(index)) {
      m_Active.push_back(index);
    }
  }
  m_Pending.clear();
}

bool TweenManager::IsOwnerAlive(const Tween& t) const {
  return t.owner.IsNone() || (m_Scene != nullptr && m_Scene->Resolve(t.owner) != nullptr);
}

// ---- the step --------------------------------------------------------------

void TweenManager::OnStep(Engine& engine) {
  m_Scene = &engine.GetScene();
  const Clock& clock = engine.GetClock();
  const double scaled = clock.GetDeltaTime();
  const double unscaled = clock.GetUnscaledDeltaTime();
  m_Updating = true;
  // Index loop over a list nothing appends to while it runs (new records go
  // to m_Pending); kills only mark records.
  for (std::size_t i = 0; i < m_Active.size(); ++i) {
    const std::uint32_t index = m_Active[i];
    Tween& t = *m_Records[index];
    if (t.dead || t.isChild) {
      continue;
    }
    if (!IsOwnerAlive(t)) {
      Kill(index);
      continue;
    }
    if (!t.playing) {
      continue;
    }
    const double dt = t.unscaled ? unscaled : scaled;
    if (dt <= 0.0 && t.startCalled) {
      continue;  // paused time: it stands still
    }
    t.elapsed += dt;
    Goto(index, t.elapsed);
  }
  m_Updating = false;
  Compact();
}

void TweenManager::Goto(std::uint32_t index, double time) {
  // Records never move or go away during the update, so `t` stays valid
  // across callbacks; a callback may only mark it dead.
  Tween& t = *m_Records[index];
  if (t.dead || t.loopDone) {
    return;
  }
  if (!IsOwnerAlive(t)) {
    Kill(index);
    return;
  }
  if (time + TIME_EPSILON < t.delay) {
    return;
  }
  if (!t.startCaptured) {
    t.startCaptured = true;
    if (t.kind == TweenKind::Value) {
      t.get(t.start.data());
    }
  }
  if (!t.startCalled) {
    t.startCalled = true;
    if (t.onStart) {
      // Called from a local: the callback may set a new one on its own tween.
      const std::function<void()> onStart = std::move(t.onStart);
      onStart();
      if (t.dead) {
        return;
      }
    }
  }
  const double active = std::max(0.0, time - t.delay);
  int loop = 0;
  double position = t.duration;
  bool done = t.duration <= 0.0;
  if (!done) {
    const double passed = std::floor((active + TIME_EPSILON) / t.duration);
    if (t.loops > 0 && passed >= t.loops) {
      loop = t.loops - 1;
      done = true;
    } else {
      loop = static_cast<int>(std::min(passed, 1e9));
      position = std::max(0.0, active - passed * t.duration);
    }
  }
  if (loop > t.loop) {
    // Finish the loop that has ended, then start again from the beginning
    // (loops skipped within one step are not played).
    ApplyAt(index, t.duration);
    if (t.dead) {
      return;
    }
    Rewind(index);
    t.loop = loop;
  }
  ApplyAt(index, position);
  if (t.dead || !done) {
    return;
  }
  t.loopDone = true;
  if (t.onComplete) {
    // Moved out while it runs (moving allocates nothing), then put back for
    // the next pass of a sequence unless the callback set another.
    std::function<void()> onComplete = std::move(t.onComplete);
    onComplete();
    if (!t.onComplete) {
      t.onComplete = std::move(onComplete);
    }
  }
  if (!t.isChild) {
    Kill(index);  // completed: inactive from now on
  }
}

void TweenManager::ApplyAt(std::uint32_t index, double position) {
  Tween& t = *m_Records[index];
  const float fraction = t.duration > 0.0 ? static_cast<float>(position / t.duration) : 1.0f;
  if (t.kind == TweenKind::Value) {
    t.ApplyValue(t.Shape(fraction));
    return;
  }
  double mapped = position;
  if (t.hasCurve || t.ease != Ease::Linear) {
    mapped = std::clamp(static_cast<double>(t.Shape(fraction)) * t.duration, 0.0, t.duration);
  }
  PlayTimeline(index, mapped);
}

void TweenManager::PlayTimeline(std::uint32_t index, double position) {
  Tween& t = *m_Records[index];
  const double previous = t.lastPosition;
  bool anyChildAlive = false;
  // Index loop: a started sequence's timeline is never changed.
  for (std::size_t i = 0; i < t.entries.size(); ++i) {
    const SequenceEntry& e = t.entries[i];
    if (e.child == NO_TWEEN) {
      if (e.at <= position + TIME_EPSILON && e.at > previous + TIME_EPSILON) {
        e.callback();
        if (t.dead) {
          return;
        }
      }
      continue;
    }
    Goto(e.child, position - e.at);
    if (t.dead) {
      return;
    }
    anyChildAlive = anyChildAlive || !m_Records[e.child]->dead;
  }
  t.lastPosition = position;
  if (!anyChildAlive && !t.hasCallbacks && !t.entries.empty()) {
    Kill(index);  // everything it animated is gone
  }
}

void TweenManager::Rewind(std::uint32_t index) {
  Tween& t = *m_Records[index];
  if (t.kind != TweenKind::Sequence) {
    return;
  }
  for (std::size_t i = t.entries.size(); i-- > 0;) {
    const SequenceEntry& e = t.entries[i];
    if (e.child == NO_TWEEN) {
      continue;
    }
    Tween& c = *m_Records[e.child];
    if (c.dead || !IsOwnerAlive(c)) {
      continue;  // a child whose target is gone is left for Goto to kill
    }
    if (c.kind == TweenKind::Sequence) {
      Rewind(e.child);
    } else if (c.startCaptured) {
      c.set(c.start.data());
    }
    c.loopDone = false;
    c.loop = 0;
  }
  t.lastPosition = -1.0;
}

// ---- makers ----------------------------------------------------------------

TweenHandle TweenManager::MakeValue(ObjectHandle owner, std::uint8_t components, const float* end, float duration,
                                    TweenGetter get, TweenSetter set) {
  const std::uint32_t index = Allocate(TweenKind::Value, owner);
  Tween& t = *m_Records[index];
  t.components = components;
  std::copy(end, end + components, t.end.begin());
  t.duration = std::max(0.0f, duration);
  t.get = std::move(get);
  t.set = std::move(set);
  return TweenHandle(*this, index, t.generation);
}

Sequence TweenManager::CreateSequence(ObjectHandle owner) {
  const std::uint32_t index = Allocate(TweenKind::Sequence, owner);
  return Sequence(*this, index, m_Records[index]->generation);
}

TweenHandle TweenManager::To(ObjectHandle owner, std::function<float()> getter, std::function<void(float)> setter,
                             float end, float duration) {
  return MakeValue(
      owner, 1, &end, duration, [get = std::move(getter)](float* out) { out[0] = get(); },
      [set = std::move(setter)](const float* in) { set(in[0]); });
}

TweenHandle TweenManager::To(ObjectHandle owner, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                             Vec2 end, float duration) {
  const float values[2] = {end.x, end.y};
  return MakeValue(
      owner, 2, values, duration,
      [get = std::move(getter)](float* out) {
        const Vec2 v = get();
        out[0] = v.x;
        out[1] = v.y;
      },
      [set = std::move(setter)](const float* in) { set(Vec2(in[0], in[1])); });
}

TweenHandle TweenManager::To(ObjectHandle owner, std::function<Color()> getter, std::function<void(Color)> setter,
                             Color end, float duration) {
  const float values[4] = {end.r, end.g, end.b, end.a};
  return MakeValue(
      owner, 4, values, duration,
      [get = std::move(getter)](float* out) {
        const Color c = get();
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
      },
      [set = std::move(setter)](const float* in) { set(Color(in[0], in[1], in[2], in[3])); });
}

// The Transform makers keep a raw pointer: the manager checks the owner
// object is alive right before every get and set, and objects are only
// freed at the end of a step, outside the update.

TweenHandle TweenManager::MakeTransform(Transform& transform, const TransformAccess& access, int axis, Vec2 end,
                                        float duration) {
  Transform* tr = &transform;
  Vec2 (Transform::*get)() const = access.get;
  void (Transform::*set)(Vec2) = access.set;
  const float values[2] = {axis == 1 ? end.y : end.x, end.y};
  const std::uint8_t components = axis < 0 ? 2 : 1;
  return MakeValue(
      transform.GetGameObject().GetHandle(), components, values, duration,
      [tr, get, axis](float* out) {
        const Vec2 v = (tr->*get)();
        out[0] = axis == 1 ? v.y : v.x;
        out[1] = v.y;
      },
      [tr, get, set, axis](const float* in) {
        Vec2 v = (tr->*get)();
        if (axis < 0) {
          v = Vec2(in[0], in[1]);
        } else if (axis == 0) {
          v.x = in[0];
        } else {
          v.y = in[0];
        }
        (tr->*set)(v);
      });
}

namespace {
constexpr TweenManager::TransformAccess WORLD_POSITION{&Transform::GetPosition, &Transform::SetPosition};
constexpr TweenManager::TransformAccess LOCAL_POSITION{&Transform::GetLocalPosition, &Transform::SetLocalPosition};
constexpr TweenManager::TransformAccess LOCAL_SCALE{&Transform::GetLocalScale, &Transform::SetLocalScale};
}  // namespace

TweenHandle TweenManager::Move(Transform& transform, Vec2 end, float duration) {
  return MakeTransform(transform, WORLD_POSITION, -1, end, duration);
}

TweenHandle TweenManager::MoveX(Transform& transform, float endX, float duration) {
  return MakeTransform(transform, WORLD_POSITION, 0, Vec2(endX, 0.0f), duration);
}

TweenHandle TweenManager::MoveY(Transform& transform, float endY, float duration) {
  return MakeTransform(transform, WORLD_POSITION, 1, Vec2(0.0f, endY), duration);
}

TweenHandle TweenManager::LocalMove(Transform& transform, Vec2 end, float duration) {
  return MakeTransform(transform, LOCAL_POSITION, -1, end, duration);
}

TweenHandle TweenManager::LocalMoveX(Transform& transform, float endX, float duration) {
  return MakeTransform(transform, LOCAL_POSITION, 0, Vec2(endX, 0.0f), duration);
}

TweenHandle TweenManager::LocalMoveY(Transform& transform, float endY, float duration) {
  return MakeTransform(transform, LOCAL_POSITION, 1, Vec2(0.0f, endY), duration);
}

TweenHandle TweenManager::Scale(Transform& transform, Vec2 end, float duration) {
  return MakeTransform(transform, LOCAL_SCALE, -1, end, duration);
}

}  // namespace kolva
