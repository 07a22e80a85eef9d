/*
 * Locates the default font files on disk and passes requests for fonts to a FontLibrary,
 * remembering which files failed. The constructor fills both default paths through
 * FindDefaultFonts, and SetDefaultFonts can replace them. Get picks the file, decides whether bold
 * has to be synthesised and asks the library. A failed file is neither tried nor logged again
 * until a different library is passed in.
 */
#include "platform/ui/FontCache.hpp"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/io/Log.hpp"
#include "platform/render/FontLibrary.hpp"

namespace kolva {

namespace {

constexpr const char* REGULAR_NAME = "DejaVuSans.ttf";
constexpr const char* BOLD_NAME = "DejaVuSans-Bold.ttf";

/// The first file called `name` below `root`, or an empty string.
std::string SearchBelow(const std::filesystem::path& root, const char* name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    return {};
  }
  // An error in opening or advancing the iterator lands in `ec` instead of being thrown, and ends
  // the search.
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == name && it->is_regular_file(ec)) {
      return it->path().string();
    }
  }
  return {};
}

}  // namespace

FontCache::FontCache() {
  FindDefaultFonts(m_DefaultRegular, m_DefaultBold);
  if (m_DefaultRegular.empty()) {
    Log::Error("Font file {0} not found (install the fonts-dejavu-core package); text is not drawn", REGULAR_NAME);
  }
}

void FontCache::FindDefaultFonts(std::string& regular, std::string& bold) {
  namespace fs = std::filesystem;
  static constexpr std::array<const char*, 3> KNOWN_DIRS = {
      "/usr/share/fonts/truetype/dejavu",
      "/usr/local/share/fonts/truetype/dejavu",
      "/usr/share/fonts/TTF",
  };
  regular.clear();
  bold.clear();
  std::error_code ec;
  for (const char* dir : KNOWN_DIRS) {
    const fs::path candidate = fs::path(dir) / REGULAR_NAME;
    if (fs::is_regular_file(candidate, ec)) {
      regular = candidate.string();
      const fs::path boldCandidate = fs::path(dir) / BOLD_NAME;
      if (fs::is_regular_file(boldCandidate, ec)) {
        bold = boldCandidate.string();
      }
      // The first directory with the regular face decides, even when no bold face lies beside it;
      // `bold` then stays empty and Get falls back to synthetic bold.
      return;
    }
  }
  // Walking whole trees is slow, so it comes only after the known directories have failed.
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    regular = SearchBelow(root, REGULAR_NAME);
    if (!regular.empty()) {
      const fs::path boldCandidate = fs::path(regular).parent_path() / BOLD_NAME;
      if (fs::is_regular_file(boldCandidate, ec)) {
        bold = boldCandidate.string();
      }
      return;
    }
  }
}

void FontCache::SetDefaultFonts(std::string regularPath, std::string boldPath) {
  m_DefaultRegular = std::move(regularPath);
  m_DefaultBold = std::move(boldPath);
}

Font* FontCache::Get(FontLibrary& library, const std::string& path, int pixelSize, bool bold) {
  if (&library != m_Library) {
    m_Library = &library;
    m_Failed.clear();  // another backend may open what this one could not
  }
  pixelSize = std::max(pixelSize, 1);
  const bool isDefault = path.empty();
  const std::string& file = isDefault ? (bold && !m_DefaultBold.empty() ? m_DefaultBold : m_DefaultRegular) : path;
  // Bold is synthesised for an explicit path, whose own weight is not known here, and for a
  // default without a bold file. When the default bold file exists it is opened as it is, so it is
  // not emboldened twice.
  const bool synthetic = bold && !(isDefault && !m_DefaultBold.empty());
  if (file.empty() || m_Failed.contains(file)) {
    return nullptr;
  }
  std::string error;
  Font* font = library.Open(file, pixelSize, synthetic, error);
  if (font == nullptr) {
    // The file alone is the key, so a failure at one size blocks the file at every size and style.
    m_Failed.insert(file);
    Log::Error("Cannot open font file '{0}': {1}; text in this font is not drawn", file, error);
  }
  return font;
}

}  // namespace kolva
