/*
 * Converts music ids to and from their names and integers through one compile-time table, which
 * all three functions search, so an id added to the enum needs a row here and a larger array
 * count.
 */
#include "services/audio/EMusic.hpp"

#include <array>

#include "core/EnumNames.hpp"

namespace kolva {
namespace {

constexpr std::array<EnumName<EMusic>, 5> ENTRIES{{
    {EMusic::Brannoch, "Brannoch"},
    {EMusic::Emberdusk, "Emberdusk"},
    {EMusic::Quelstead, "Quelstead"},
    {EMusic::Harrowind, "Harrowind"},
    {EMusic::Tindravel, "Tindravel"},
}};
constexpr EnumNames NAMES(ENTRIES, "EMusic(?)");

}  // namespace

std::string_view ToString(EMusic music) {
  return NAMES.Name(music);
}

std::optional<EMusic> EMusicFromInt(int value) {
  return NAMES.FromInt(value);
}

std::optional<EMusic> EMusicFromName(std::string_view name) {
  return NAMES.FromName(name);
}

}  // namespace kolva
