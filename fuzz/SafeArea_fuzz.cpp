// Fuzzes the --safe-area margin parser: any text is either refused or gives
// margins that are finite and not negative.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/Log.hpp"
#include "platform/ui/UiSystem.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolva::Log::SetLevel(kolva::LogLevel::Off);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kolva::UiMargins margins;
  if (kolva::UiSystem::ParseSafeArea(text, margins)) {
    for (const float m : {margins.left, margins.top, margins.right, margins.bottom}) {
      if (!std::isfinite(m) || m < 0.0f) {
        std::abort();
      }
    }
  }
  return 0;
}
