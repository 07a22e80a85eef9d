#pragma once

#include <set>
#include <string>

namespace kolva {

class Font;
class FontLibrary;

/// Which font file a label's face comes from, and the faces' failures.
/// Owned by the UiSystem. Finds the default face (DejaVu Sans from the
/// system's font package) at start-up; the faces themselves are opened and
/// owned by the FontLibrary of the renderer a label is drawn with. A file
/// that cannot be opened is reported once, by name, and its text is not
/// drawn.
class FontCache final {
 public:
  /// Looks for the default faces (one error when there is none).
  FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// Paths of the default regular and bold faces; empty when not found.
  const std::string& GetDefaultRegularPath() const { return m_DefaultRegular; }
  const std::string& GetDefaultBoldPath() const { return m_DefaultBold; }
  /// Replaces the default faces (an empty bold path: the regular one emboldened).
  void SetDefaultFonts(std::string regularPath, std::string boldPath);

  /// The font of `path` (empty: the default face) at `pixelSize` in the
  /// regular or bold style from `library`. nullptr when the file cannot be
  /// opened (reported once per file and library). Owned by the library;
  /// valid while it lives, so do not keep it past a frame.
  Font* Get(FontLibrary& library, const std::string& path, int pixelSize, bool bold);

  /// Where the default faces are looked for: known paths first, then a search
  /// of the system font folders. Empty strings when nothing is found.
  static void FindDefaultFonts(std::string& regular, std::string& bold);

 private:
  std::string m_DefaultRegular;
  std::string m_DefaultBold;
  const FontLibrary* m_Library = nullptr;  // whose failures m_Failed lists
  std::set<std::string, std::less<>> m_Failed;
};

}  // namespace kolva
