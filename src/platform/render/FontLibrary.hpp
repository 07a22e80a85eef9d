#pragma once

#include <string>

namespace kolva {

class Font;

/// The TrueType faces a backend can draw text with (Renderer::
/// GetFontLibrary). Opens each face once per file, pixel size and style and
/// keeps it until the library goes. Main thread.
class FontLibrary {
 public:
  FontLibrary() = default;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  virtual ~FontLibrary() = default;

  /// The face of the file at `path` at `pixelSize` (at least 1), emboldened
  /// when `syntheticBold`; opened on first use, owned by the library. nullptr,
  /// with `error` saying why, when the file cannot be opened (asked again,
  /// it is tried again: the caller reports once).
  virtual Font* Open(const std::string& path, int pixelSize, bool syntheticBold, std::string& error) = 0;
};

}  // namespace kolva
