#include "services/audio/EMusic.hpp"

#include <array>

namespace kolva {
namespace {

constexpr std::array<std::string_view, 5> NAMES = {"Brannoch", "Emberdusk", "Quelstead", "Harrowind", "Tindravel"};

}  // namespace

std::string_view ToString(EMusic music) {
  const int index = static_cast<int>(music);
  return index >= 0 && index < static_cast<int>(NAMES.size()) ? NAMES[static_cast<size_t>(index)] : "EMusic(?)";
}

std::optional<EMusic> EMusicFromInt(int value) {
  if (value < 0 || value >= static_cast<int>(NAMES.size())) {
    return std::nullopt;
  }
  return static_cast<EMusic>(value);
}

}  // namespace kolva
