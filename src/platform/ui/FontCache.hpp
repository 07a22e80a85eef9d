#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/ui/Font.hpp"

namespace kolva {

/// Opens fonts once per file, pixel size and style and keeps them. Owned by
/// the UiSystem. Finds the default face (DejaVu Sans from the system's font
/// package) at start-up; a file that cannot be opened is reported once, by
/// name, and its text is not drawn.
class FontCache final {
 public:
  /// Initialises the TrueType library and looks for the default faces.
  FontCache();
  /// Closes every font, then the library.
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// Paths of the default regular and bold faces; empty when not found.
  const std::string& GetDefaultRegularPath() const { return m_DefaultRegular; }
  const std::string& GetDefaultBoldPath() const { return m_DefaultBold; }
  /// Replaces the default faces (an empty bold path: the regular one emboldened).
  void SetDefaultFonts(std::string regularPath, std::string boldPath);

  /// The font of `path` (empty: the default face) at `pixelSize` in the
  /// regular or bold style, opened on first use. nullptr when the file cannot
  /// be opened (reported once per file). Owned by the cache.
  Font* Get(const std::string& path, int pixelSize, bool bold);

  /// Where the default faces are looked for: known paths first, then a search
  /// of the system font folders. Empty strings when nothing is found.
  static void FindDefaultFonts(std::string& regular, std::string& bold);

 private:
  bool m_Initialised = false;
  std::string m_DefaultRegular;
  std::string m_DefaultBold;
  std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Font>> m_Fonts;
  std::set<std::string> m_Failed;  // files already reported
};

}  // namespace kolva
