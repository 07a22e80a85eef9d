#pragma once

namespace kolva {

/// Shows level `level` of loop `loop` scrolling, in the world of the level
/// cycle that plays it, with its music, its spawns and the steed running in
/// it (presses jump; a dead steed gets up again two seconds later):
/// `kolva --world N [--loop L]`, a look at a level without playing to it
/// (the game is then assembled without its screens). The game root must
/// have started. False, after an error line, for a level
/// outside the cycle or a world that cannot be made.
bool ShowWorldPreview(int level, int loop);

/// Whether the preview can show level `level` of loop `loop`: a level of the
/// cycle, in loop 1 or more. False after the error line that names the
/// range. The game root must have started.
bool CheckWorldPreviewLevel(int level, int loop);

}  // namespace kolva
