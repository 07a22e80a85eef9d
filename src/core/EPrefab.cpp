#include "core/EPrefab.hpp"

#include <array>
#include <utility>

namespace kolva {

namespace {

constexpr std::array<std::pair<EPrefab, const char*>, 20> NAMES{{
    {EPrefab::PlayerObject, "PlayerObject"},
    {EPrefab::TitleScreenObjects, "TitleScreenObjects"},
    {EPrefab::UITitleScreen, "UITitleScreen"},
    {EPrefab::UIGameplayScreen, "UIGameplayScreen"},
    {EPrefab::PlayerGhostObject, "PlayerGhostObject"},
    {EPrefab::VarrekObject, "VarrekObject"},
    {EPrefab::LeaderboardsObjects, "LeaderboardsObjects"},
    {EPrefab::World1Object, "World1Object"},
    {EPrefab::World2Object, "World2Object"},
    {EPrefab::World3Object, "World3Object"},
    {EPrefab::World4Object, "World4Object"},
    {EPrefab::World5Object, "World5Object"},
    {EPrefab::Obstacle_Fence, "Obstacle_Fence"},
    {EPrefab::Obstacle_FenceDouble, "Obstacle_FenceDouble"},
    {EPrefab::Obstacle_FenceTall, "Obstacle_FenceTall"},
    {EPrefab::Obstacle_FenceTallDouble, "Obstacle_FenceTallDouble"},
    {EPrefab::Obstacle_Pit, "Obstacle_Pit"},
    {EPrefab::Enemy_Manticore, "Enemy_Manticore"},
    {EPrefab::Enemy_Raven, "Enemy_Raven"},
    {EPrefab::DayNightObjects, "DayNightObjects"},
}};

}  // namespace

const char* ToString(EPrefab prefab) {
  for (const auto& [id, name] : NAMES) {
    if (id == prefab) {
      return name;
    }
  }
  return "Unknown";
}

std::optional<EPrefab> EPrefabFromName(std::string_view name) {
  for (const auto& [id, entryName] : NAMES) {
    if (name == entryName) {
      return id;
    }
  }
  return std::nullopt;
}

}  // namespace kolva
