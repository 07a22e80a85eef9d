/*
 * Translates prefab ids to names and back through one constexpr table, so the two directions
 * cannot disagree.
 */
#include "core/EPrefab.hpp"

#include <array>

#include "core/EnumNames.hpp"

namespace kolva {

namespace {

// A new prefab needs a row here and a larger count; without the row it prints as "Unknown" and
// cannot be found by name. The count must not exceed the rows, because leftover entries would hold
// a null name that the lookup by name then compares against.
constexpr std::array<EnumName<EPrefab>, 20> ENTRIES{{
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
constexpr EnumNames NAMES(ENTRIES, "Unknown");

}  // namespace

const char* ToString(EPrefab prefab) {
  return NAMES.Name(prefab);
}

// Case matters: "Enemy_Raven" gives the id 19, "enemy_raven" gives nullopt.
std::optional<EPrefab> EPrefabFromName(std::string_view name) {
  return NAMES.FromName(name);
}

}  // namespace kolva
