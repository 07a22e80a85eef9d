#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kolva {

class Font;
class FontLibrary;

/// Which font file a label's face comes from, and the faces' failures.
/// Owned by the UiSystem.
///
/// The default face is a chain of two families found at start-up in the
/// system's font folders: the display font, Comfortaa (rounded, from the
/// fonts-comfortaa package: Latin with its extensions, Cyrillic, Greek),
/// then DejaVu Sans (fonts-dejavu-core), which covers what the display font
/// lacks. A label in the default face is drawn in the first family of the
/// chain that has a glyph for every character of its text, so one label
/// never mixes two faces' metrics. A missing family is reported once; the
/// chain goes on with what is there.
///
/// The faces themselves are opened and owned by the FontLibrary of the
/// renderer a label is drawn with. A file that cannot be opened is reported
/// once, by name, and its text is not drawn.
class FontCache final {
 public:
  /// The two families of the default face, in chain order.
  struct Family {
    const char* name;     ///< for messages: "Comfortaa"
    const char* package;  ///< the Debian package that installs it
    const char* regular;  ///< file names
    const char* bold;
    const char* folder;  ///< its folder under the system's truetype fonts
  };
  static const Family DISPLAY;
  static const Family FALLBACK;

  /// Looks for the default faces (one error per family not found).
  FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// Paths of the default regular and bold faces (the display font's, or
  /// the fallback's without it); empty when neither is found.
  const std::string& GetDefaultRegularPath() const { return m_DefaultRegular; }
  const std::string& GetDefaultBoldPath() const { return m_DefaultBold; }
  /// Paths of the fallback family; empty when not found.
  const std::string& GetFallbackRegularPath() const { return m_FallbackRegular; }
  /// Replaces the default faces (an empty bold path: the regular one
  /// emboldened). The fallback is dropped: the given faces are the chain.
  void SetDefaultFonts(std::string regularPath, std::string boldPath);

  /// The font of `path` (empty: the default face) at `pixelSize` in the
  /// regular or bold style from `library`. nullptr when the file cannot be
  /// opened (reported once per file and library). Owned by the library;
  /// valid while it lives, so do not keep it past a frame.
  Font* Get(FontLibrary& library, const std::string& path, int pixelSize, bool bold);
  /// The same, for a label showing `text`: in the default face, the first
  /// family of the chain that covers the whole text (the display font when
  /// none does).
  Font* GetFor(FontLibrary& library, const std::string& path, int pixelSize, bool bold, std::string_view text);

  /// Where a family's faces are looked for: known paths first, then a
  /// search of the system font folders. Empty strings when not found.
  static void FindFamily(const Family& family, std::string& regular, std::string& bold);
  /// The default faces: the display font, else the fallback.
  static void FindDefaultFonts(std::string& regular, std::string& bold);

 private:
  std::string m_DefaultRegular;
  std::string m_DefaultBold;
  std::string m_FallbackRegular;  // empty: no second family in the chain
  std::string m_FallbackBold;
  const FontLibrary* m_Library = nullptr;  // whose failures m_Failed lists
  std::set<std::string, std::less<>> m_Failed;
};

}  // namespace kolva
