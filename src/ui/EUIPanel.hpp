#pragma once

#include <optional>
#include <string_view>

namespace kolva {

/// Ids of the screen panels in the UI's registry (UI::InstantiatePanel).
enum class EUIPanel : int {
  TitleScreen = 0,         ///< UITitleCard, made by the title screen within the safe area
  GameplayScreen = 1,      ///< UIGameplayPanel (the HUD), made by the gameplay state within the safe area
  OptionsScreen = 2,       ///< UIOptionsCard, made by the title screen within the safe area
  LeaderboardsScreen = 3,  ///< UILeaderboardsScreen, made by the results screen within the safe area
  SplashScreen = 4,        ///< UILogos, made by the splash screen on the main canvas, outside the safe area
};

/// The enumerator's name ("OptionsScreen"); "Unknown" for values that name none.
const char* ToString(EUIPanel panel);
/// The id named `name` exactly ("OptionsScreen"), or nullopt.
std::optional<EUIPanel> EUIPanelFromName(std::string_view name);

}  // namespace kolva
