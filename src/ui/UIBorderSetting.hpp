#pragma once

#include <string>

namespace kolva {

/// One authored way of framing the game on a screen wider than the game's
/// own view (data/ui.json "borderSettings").
struct UIBorderSetting final {
  /// Sprite shown behind the game; empty: no background picture.
  std::string Background;
  /// Whether the left and right borders are shown.
  bool BordersVisible = false;
  /// Authored with the setting; nothing reads it.
  float AspectRatioLimit = 16.0f / 9.0f;
  /// May be offered on a screen of the reference shape (16:9 within the tolerance).
  bool UsableIn169 = false;
  /// Sprites of the left and right border for this setting; empty keeps the
  /// pictures the UI's template gives the borders.
  std::string LeftBorder;
  std::string RightBorder;
};

}  // namespace kolva
