/*
 * Translates prefab ids to names and back through one constant table, so both directions agree.
 */
#include "core/EPrefab.hpp"

namespace kolva {

namespace {

constexpr EnumNames NAMES(EPREFAB_NAMES, "Unknown");

}  // namespace

const char* ToString(EPrefab prefab) {
  return NAMES.Name(prefab);
}

std::optional<EPrefab> EPrefabFromName(std::string_view name) {
  return NAMES.FromName(name);
}

}  // namespace kolva
