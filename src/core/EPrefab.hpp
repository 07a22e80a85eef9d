#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/EnumNames.hpp"

namespace kolva {

/// Ids of the object templates in the PrefabDatabase. There is no value 1.
enum class EPrefab : int {
  PlayerObject = 0,
  TitleScreenObjects = 2,
  UITitleScreen = 3,
  UIGameplayScreen = 4,
  PlayerGhostObject = 5,
  VarrekObject = 6,
  LeaderboardsObjects = 7,
  World1Object = 8,
  World2Object = 9,
  World3Object = 10,
  World4Object = 11,
  World5Object = 12,
  Obstacle_Fence = 13,
  Obstacle_FenceDouble = 14,
  Obstacle_FenceTall = 15,
  Obstacle_FenceTallDouble = 16,
  Obstacle_Pit = 17,
  Enemy_Manticore = 18,
  Enemy_Raven = 19,
  DayNightObjects = 20,
  ShadowSteedObject = 21,
};

/// The worlds, in the order of their numbers (world 1 first). Adding a world
/// to the game is its id in the enum, its name in EPREFAB_NAMES and its id
/// here; everything else is data (data/game/README.md, "Adding a world").
inline constexpr std::array WORLD_PREFABS{EPrefab::World1Object, EPrefab::World2Object, EPrefab::World3Object,
                                          EPrefab::World4Object, EPrefab::World5Object};

/// Whether `prefab` is one of WORLD_PREFABS.
constexpr bool IsWorld(EPrefab prefab) {
  return std::find(WORLD_PREFABS.begin(), WORLD_PREFABS.end(), prefab) != WORLD_PREFABS.end();
}

/// Every id with its name, as data files and logs write it.
inline constexpr auto EPREFAB_NAMES = std::to_array<EnumName<EPrefab>>({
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
    {EPrefab::ShadowSteedObject, "ShadowSteedObject"},
});

/// The enumerator's name ("PlayerObject"); "Unknown" for values that name none.
const char* ToString(EPrefab prefab);
/// The id named `name` exactly ("PlayerObject"), or nullopt.
std::optional<EPrefab> EPrefabFromName(std::string_view name);

}  // namespace kolva
