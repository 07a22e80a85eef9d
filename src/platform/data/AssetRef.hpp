#pragma once

#include <string>
#include <utility>

#include "platform/data/DataNode.hpp"

namespace kolva {

/// Kinds of asset a data file can name that another loader provides.
enum class AssetKind {
  Sprite,              ///< data/sprites/<name>.svg
  AnimatorController,  ///< data/animators/<name>.json
  VideoClip,           ///< <build>/generated/video/<name>, made from data/video
};

/// A name in a data file that must match an asset loaded elsewhere, with
/// where it stands, for the one message a missing asset gets. Collected at
/// load (templates collect theirs, see ComponentData::GetAssetName) and
/// looked up once everything is loaded (the game's data check).
struct AssetRef final {
  AssetKind Kind = AssetKind::Sprite;
  std::string Name;
  /// The file and JSON path of the field that names it, as messages show them.
  std::string File;
  std::string Path;

  /// The asset `name` of `kind`, named by `field`.
  static AssetRef At(const DataNode& field, AssetKind kind, std::string name) {
    return AssetRef{kind, std::move(name), std::string(field.GetFileName()), field.GetPath()};
  }
};

}  // namespace kolva
