#pragma once

#include <string>

namespace kolva {

class Engine;

/// The world part of the showcase (scenery sprites, pickups, the animated
/// steed with its overlay layer, a tinted and a flipped steed).
inline constexpr const char* SHOWCASE_TEMPLATE = "Showcase";
/// The UI part (a panel with text in several scripts, a filled bar, a button
/// counting clicks, the build line). The world shows through the game UI's
/// game image, or, without the game's UI, as the render system draws it.
inline constexpr const char* SHOWCASE_PANEL_TEMPLATE = "ShowcasePanel";

/// Fills an empty scene with a picture of every drawing facility: instances
/// of the SHOWCASE_TEMPLATE and SHOWCASE_PANEL_TEMPLATE templates of the
/// engine's GameContent (AssembleGame must have added it; without it an
/// error is logged and nothing is built). The program builds it only while
/// the game assembles no scene of its own; without `withPanel` only its world
/// (behind a panel shown with --show-panel).
void BuildShowcase(Engine& engine, const std::string& dataDir, bool withPanel = true);

}  // namespace kolva
