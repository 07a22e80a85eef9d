#include "ui/EUIPanel.hpp"

#include <array>
#include <utility>

namespace kolva {

namespace {

constexpr std::array<std::pair<EUIPanel, const char*>, 5> NAMES{{
    {EUIPanel::TitleScreen, "TitleScreen"},
    {EUIPanel::GameplayScreen, "GameplayScreen"},
    {EUIPanel::OptionsScreen, "OptionsScreen"},
    {EUIPanel::LeaderboardsScreen, "LeaderboardsScreen"},
    {EUIPanel::SplashScreen, "SplashScreen"},
}};

}  // namespace

const char* ToString(EUIPanel panel) {
  for (const auto& [id, name] : NAMES) {
    if (id == panel) {
      return name;
    }
  }
  return "Unknown";
}

std::optional<EUIPanel> EUIPanelFromName(std::string_view name) {
  for (const auto& [id, text] : NAMES) {
    if (name == text) {
      return id;
    }
  }
  return std::nullopt;
}

}  // namespace kolva
