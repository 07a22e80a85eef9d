#pragma once

#include <string>
#include <vector>

namespace kolva {

/// The panels `--show-panel NAME` can put on screen before the game flow
/// shows them itself: "Options" (the options card), "Gameplay" (the HUD) and
/// "HoursLater" (the card of a level transition).
const std::vector<std::string>& PreviewPanelNames();

/// Leaves the game flow (no top-level state runs on), then makes the panel
/// `name` of PreviewPanelNames() inside the UI's safe area
/// and sets it up as its screen would (the card builds its rows, the HUD
/// shows a run under way: a score, a level, a popup, the cooldown bar and
/// the day-night cycle of a 60 s level).
/// The game root must have started. False, after
/// an error line, for an unknown name or a panel that cannot be made.
bool ShowPreviewPanel(const std::string& name);

}  // namespace kolva
