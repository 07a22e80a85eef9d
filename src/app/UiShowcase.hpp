#pragma once

#include <string>

namespace kolva {

class Engine;

/// The UI's part of the showcase (a panel with text in several scripts, a
/// button, a filled bar, the game image shown through a raw image), built on
/// top of the world part by BuildShowcase. Owned by the UI module's author.
void AddUiShowcase(Engine& engine, const std::string& dataDir);

}  // namespace kolva
