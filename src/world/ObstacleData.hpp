#pragma once

#include <string>
#include <vector>

#include "platform/scene/templates/TemplateRef.hpp"

namespace kolva {

/// One obstacle or enemy kind of a level (an entry of LevelData::Obstacles).
struct ObstacleData {
  /// The name of the kind's template, or EMPTY_PREFAB when the entry names
  /// none (set when the record is read).
  std::string name;
  /// Weight of this kind when the obstacle layer picks one (0 to 1).
  float probability = 0.0f;
  /// The template cloned for this kind; its Obstacle's Sound also decides
  /// whether the kind is a ground obstacle, a manticore or a raven. Not set
  /// when the record was read without a template library.
  TemplateRef Prefab;
  /// Heights in world units: two entries are a range (lowest, highest) that
  /// the spawn height is drawn from and that bounds the vertical motion; one
  /// entry is a fixed height; more are a list picked from with equal chances.
  /// Never empty once loaded.
  std::vector<float> yPos{1.0f, 1.0f};
  /// Multiply the speed factor by a random factor at each spawn.
  bool randomizeVelocity = true;
  /// Manticore: vertical speed relative to the scroll. Raven: angular
  /// frequency of the bob in radians per second of game time.
  float ySpeed = 0.0f;
  /// Speed factor of the kind relative to the world's scroll.
  float baseSpeed = 1.0f;

  /// The name given to an entry without a template.
  static constexpr const char* EMPTY_PREFAB = "EMPTY PREFAB";
};

}  // namespace kolva
