/*
 * Gives screen panel ids their names and finds ids by exact name, both from one constant table.
 * The fallback text "Unknown" has no row, so it does not read back as an id.
 */
#include "ui/EUIPanel.hpp"

#include <array>

#include "core/EnumNames.hpp"

namespace kolva {

namespace {

constexpr std::array<EnumName<EUIPanel>, 5> ENTRIES{{
    {EUIPanel::TitleScreen, "TitleScreen"},
    {EUIPanel::GameplayScreen, "GameplayScreen"},
    {EUIPanel::OptionsScreen, "OptionsScreen"},
    {EUIPanel::LeaderboardsScreen, "LeaderboardsScreen"},
    {EUIPanel::SplashScreen, "SplashScreen"},
}};
constexpr EnumNames NAMES(ENTRIES, "Unknown");

}  // namespace

const char* ToString(EUIPanel panel) {
  return NAMES.Name(panel);
}

std::optional<EUIPanel> EUIPanelFromName(std::string_view name) {
  return NAMES.FromName(name);
}

}  // namespace kolva
