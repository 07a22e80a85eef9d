#pragma once

#include <vector>

#include "platform/data/AssetRef.hpp"

namespace kolva {

class DataNode;
class GameData;
class TemplateLibrary;

/// Reads the GameData record with its level records from the document of
/// game/gamedata.json, checking every value. Each problem is one message
/// "<file>: <JSON path>: <what was expected>" in the node's report; what is
/// wrong keeps its default (a level or an obstacle entry that cannot be used
/// is left out), so the record is always safe to use, but the data is not
/// fit to start the game when anything was reported.
///
/// Checked beyond types: delays are 0 or more and each maximum is at least
/// its minimum; factors and speeds are above 0; chances and weights lie in
/// 0..1; Worlds is not empty; every level has a positive length and at least
/// one obstacle kind; every obstacle kind names a template (an entry without
/// one is reported as "EMPTY PREFAB") and has at least one height; unknown
/// fields are reported.
class GameDataReader final {
 public:
  /// Where the names in the record are looked up; each part may be left out.
  struct Sources {
    /// Obstacle templates are resolved (and must hold an Obstacle on their
    /// root) when given; otherwise ObstacleData::Prefab stays unset.
    const TemplateLibrary* templates = nullptr;
    /// The decoration sprites' names are added here (with where they stand)
    /// when given, for the data check to look up.
    std::vector<AssetRef>* assets = nullptr;
  };

  static void Read(const DataNode& root, GameData& out, const Sources& sources);
};

}  // namespace kolva
