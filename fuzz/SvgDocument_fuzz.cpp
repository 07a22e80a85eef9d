// Fuzzes the SVG document reader: any text is refused with a reason or gives
// a size of 1 to MAX_SIDE on both sides.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/render/SvgDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int width = 0;
  int height = 0;
  std::string error;
  if (kolva::SvgDocument::Read(text, width, height, error)) {
    if (width < 1 || height < 1 || width > kolva::SvgDocument::MAX_SIDE || height > kolva::SvgDocument::MAX_SIDE) {
      std::abort();
    }
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
