#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.hpp"
#include "platform/math/Color.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/scene/ObjectHandle.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace kolva {

class Clock;
class Scene;
class Transform;

/// Runs every value animation of the game: an EngineSystem added in
/// StepPhase::Animation that advances tweens and sequences once per step with
/// the clock's scaled delta (or unscaled, for tweens told so). Reach it with
/// `GetEngine().GetSystem<TweenManager>()`.
///
/// Rules:
/// - A tween reads its start value when it starts (after its delay), not when
///   it is made.
/// - Top-level tweens and sequences are applied in creation order, so of two
///   tweens on the same value the later-made one wins within a step.
/// - Tweens made outside the manager's update are advanced by its next update
///   (the same step when made in Update); tweens made by a callback during the
///   update start advancing from the next step. Kills take effect at once.
/// - Every tween names an owner object; once that object is gone (freed at
///   the end of a step) the tween dies without calling its setter or any of
///   its callbacks. A none owner is never checked.
/// - On scaled time a tween stands still while the time scale is 0.
/// - A tween or sequence of zero length completes at its first update, even
///   when told to loop.
/// - Records are pooled: nothing is allocated while tweens run, only when one
///   is made (its callbacks and, for sequences, the timeline).
class TweenManager final : public EngineSystem {
 public:
  TweenManager() = default;
  ~TweenManager() override;

  /// Advances every playing tween by this step's delta. Engine only.
  void OnStep(Engine& engine) override;

  // Generic tweens through a getter and a setter. `owner` is the object the
  // setter writes into (none: not checked). The getter is read once, at start.
  TweenHandle To(ObjectHandle owner, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration);
  TweenHandle To(ObjectHandle owner, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                 float duration);
  TweenHandle To(ObjectHandle owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration);

  // Moves of a Transform, owned by its object. World moves go through the
  // parent chain; the X and Y moves change that axis alone (another tween may
  // move the other axis at the same time).
  TweenHandle Move(Transform& transform, Vec2 end, float duration);
  TweenHandle MoveX(Transform& transform, float endX, float duration);
  TweenHandle MoveY(Transform& transform, float endY, float duration);
  TweenHandle LocalMove(Transform& transform, Vec2 end, float duration);
  TweenHandle LocalMoveX(Transform& transform, float endX, float duration);
  TweenHandle LocalMoveY(Transform& transform, float endY, float duration);
  TweenHandle Scale(Transform& transform, Vec2 end, float duration);

  /// An empty sequence, playing from the next update. With an `owner` the
  /// whole sequence dies with that object.
  Sequence CreateSequence(ObjectHandle owner = {});

  /// Kills every tween and sequence.
  void KillAll();
  /// Number of active top-level tweens and sequences.
  std::size_t GetActiveCount() const;

  /// The record behind a handle, or nullptr once it is inactive. For handles.
  Tween* Find(std::uint32_t index, std::uint32_t generation) const;
  /// Kills a record (and its children) without completing it. For handles.
  void Kill(std::uint32_t index);

  /// Which pair of Transform accessors a Transform tween drives. Internal.
  struct TransformAccess {
    Vec2 (Transform::*get)() const;
    void (Transform::*set)(Vec2);
  };

 private:
  TweenHandle MakeTransform(Transform& transform, const TransformAccess& access, int axis, Vec2 end, float duration);
  std::uint32_t Allocate(TweenKind kind, ObjectHandle owner);
  TweenHandle MakeValue(ObjectHandle owner, std::uint8_t components, const float* end, float duration, TweenGetter get,
                        TweenSetter set);
  void Goto(std::uint32_t index, double time);
  void ApplyAt(std::uint32_t index, double position);
  void PlayTimeline(std::uint32_t index, double position);
  void Rewind(std::uint32_t index);
  bool IsOwnerAlive(const Tween& tween) const;
  void Free(std::uint32_t index);
  void Compact();

  std::vector<std::unique_ptr<Tween>> m_Records;  // stable addresses: callbacks may add records
  std::vector<std::uint32_t> m_FreeSlots;
  std::vector<std::uint32_t> m_Active;   // top-level records in creation order
  std::vector<std::uint32_t> m_Pending;  // made during the update; joined after it
  const Scene* m_Scene = nullptr;        // of the step being run
  bool m_Updating = false;
};

}  // namespace kolva
