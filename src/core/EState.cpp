/*
 * Gives top-level state ids their printable names from one constant table.
 */
#include "core/EState.hpp"

#include <array>

#include "core/EnumNames.hpp"

namespace kolva {
namespace {

// Rows are matched by id, not by position, so their order is free, but the count must equal the
// number of rows.
constexpr std::array<EnumName<EState>, 4> ENTRIES{{
    {EState::SplashScreen, "SplashScreen"},
    {EState::TitleScreen, "TitleScreen"},
    {EState::Gameplay, "Gameplay"},
    {EState::Leaderboards, "Leaderboards"},
}};
constexpr EnumNames NAMES(ENTRIES, "Unknown");

}  // namespace

const char* ToString(EState state) {
  return NAMES.Name(state);
}

}  // namespace kolva
