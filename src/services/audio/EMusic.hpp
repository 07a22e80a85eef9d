#pragma once

#include <optional>
#include <string_view>

namespace kolva {

/// Ids of the music pieces: the title piece and the four world pieces (each
/// world carries its soundtrack id as author data).
enum class EMusic : int {
  Brannoch = 0,
  Emberdusk = 1,
  Quelstead = 2,
  Harrowind = 3,
  Tindravel = 4,
};

/// The id's name ("Brannoch"); "EMusic(?)" for a value that names no id.
std::string_view ToString(EMusic music);
/// The id of integer `value`, or none when it names no id.
std::optional<EMusic> EMusicFromInt(int value);
/// The id named `name` ("Brannoch"), or none.
std::optional<EMusic> EMusicFromName(std::string_view name);

}  // namespace kolva
