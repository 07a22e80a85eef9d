#pragma once

#include <optional>
#include <string_view>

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
};

/// The enumerator's name ("World1Object"); "Unknown" for values that name none.
const char* ToString(EPrefab prefab);
/// The id named `name` exactly ("World1Object"), or nullopt.
std::optional<EPrefab> EPrefabFromName(std::string_view name);

}  // namespace kolva
