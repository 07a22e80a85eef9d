/*
 * Gives gameplay sub-state ids their printable names from one constant table.
 */
#include "core/EGameState.hpp"

#include <array>

#include "core/EnumNames.hpp"

namespace kolva {
namespace {

// A new sub-state needs a row and a larger count, or it prints as "Unknown".
constexpr std::array<EnumName<EGameState>, 3> ENTRIES{{
    {EGameState::GameLoop, "GameLoop"},
    {EGameState::GameTransition, "GameTransition"},
    {EGameState::GameOver, "GameOver"},
}};
constexpr EnumNames NAMES(ENTRIES, "Unknown");

}  // namespace

const char* ToString(EGameState state) {
  return NAMES.Name(state);
}

}  // namespace kolva
