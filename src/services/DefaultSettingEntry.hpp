#pragma once

#include <string>

namespace kolva {

/// One author-set default: the value written to the store when `Key` has no
/// stored value yet.
struct DefaultSettingEntry final {
  std::string Key;
  std::string DefaultValue;
};

}  // namespace kolva
