#pragma once

#include <string>

namespace kolva {

class Engine;

/// Fills an empty scene with a picture of every drawing facility (scenery
/// sprites, pickups, the animated steed with its overlay layer, a tinted and
/// flipped sprite), then lets the UI add its part (AddUiShowcase). The
/// program builds it only while the game assembles no scene of its own.
void BuildShowcase(Engine& engine, const std::string& dataDir);

}  // namespace kolva
