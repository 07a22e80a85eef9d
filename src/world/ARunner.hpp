#pragma once

#include "platform/scene/Component.hpp"

namespace kolva {

/// What the world needs of the steed, which lives in a layer above it: the
/// steed's component (Player) derives from this, and the world finds it on
/// the live EPrefab::PlayerObject instance. Without a steed the world
/// treats the steed as dead: nothing is credited, creatures fly on.
class ARunner : public Component {
 public:
  KOLVA_COMPONENT(ARunner, Component)

  /// True whenever the steed takes no part in play (before its first run,
  /// after death, between levels).
  virtual bool IsDead() const = 0;
  /// Adds `points` to the run's score (the steed raises its OnScoreChange).
  virtual void CreditPoints(int points) = 0;
};

}  // namespace kolva
