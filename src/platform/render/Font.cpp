/*
 * Decodes a UTF-8 string one code point at a time and asks HasGlyph about each one except line
 * breaks, stopping at the first failure; an empty string is covered.
 */
#include "platform/render/Font.hpp"

namespace kolva {

bool Font::Covers(std::string_view utf8) const {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      // For example, bytes C3 A9 give 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
      length = 2;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string fails here, before its missing bytes are read.
    if (i + static_cast<std::size_t>(length) > utf8.size()) {
      return false;
    }
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    if (code == '\n' || code == '\r') {
      continue;
    }
    if (!HasGlyph(code)) {
      return false;
    }
  }
  return true;
}

}  // namespace kolva
