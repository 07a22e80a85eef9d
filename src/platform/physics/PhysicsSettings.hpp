#pragma once

#include <string>

#include "platform/math/Vec2.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace kolva {

class DataNode;
class DataReport;

/// The world-wide physics values authored in data/physics.json:
///   {"gravity": [0, -9.81]}
/// Every field is optional; an absent or bad one keeps its default.
class PhysicsSettings final {
 public:
  /// Global gravity in world units/s² (default (0, -9.81)).
  Vec2 GetGravity() const { return m_Gravity; }

  /// Reads the fields of `root` (the file's root object). Problems go to the
  /// node's report; the fields concerned keep their defaults. Returns false
  /// when something was reported.
  bool Read(const DataNode& root);

  /// Loads and reads the file at `path`. A missing, unreadable or broken file
  /// is reported to `report` and gives the defaults.
  static PhysicsSettings Load(const std::string& path, DataReport& report);

 private:
  Vec2 m_Gravity = PhysicsWorld::DEFAULT_GRAVITY;
};

}  // namespace kolva
