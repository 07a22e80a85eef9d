/*
 * Finds the font files of the default face on the system and hands out opened fonts for labels.
 * The constructor settles the default and fallback paths; Get and GetFor then pick one of them, or
 * take the caller's path, and have the library open it. Both share a set of files that failed, so
 * a broken file is tried and logged once for as long as the same library is passed in. Get resets
 * that set when the library changes, so GetFor relies on calling it first.
 */
#include "platform/ui/FontCache.hpp"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/io/Log.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/FontLibrary.hpp"

namespace kolva {

const FontCache::Family FontCache::DISPLAY = {"Comfortaa", "fonts-comfortaa", "Comfortaa-Regular.ttf",
                                              "Comfortaa-Bold.ttf", "comfortaa"};
const FontCache::Family FontCache::FALLBACK = {"DejaVu Sans", "fonts-dejavu-core", "DejaVuSans.ttf",
                                               "DejaVuSans-Bold.ttf", "dejavu"};

namespace {

/// The first file called `name` below `root`, or an empty string.
std::string SearchBelow(const std::filesystem::path& root, const char* name) {
  namespace fs = std::filesystem;
  // The error_code overloads make a missing or unreadable folder end the search instead of
  // throwing.
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    return {};
  }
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
  FindFamily(DISPLAY, m_DefaultRegular, m_DefaultBold);
  FindFamily(FALLBACK, m_FallbackRegular, m_FallbackBold);
  if (m_DefaultRegular.empty()) {
    Log::Error("Font file {0} not found (install the {1} package); labels are drawn in {2}", DISPLAY.regular,
               DISPLAY.package, FALLBACK.name);
    // The fallback is promoted to default and its own paths are emptied, which makes GetFor stop
    // after Get. The clear calls matter because a moved-from string has no guaranteed content.
    m_DefaultRegular = std::move(m_FallbackRegular);
    m_DefaultBold = std::move(m_FallbackBold);
    m_FallbackRegular.clear();
    m_FallbackBold.clear();
  } else if (m_FallbackRegular.empty()) {
    Log::Error(
        "Font file {0} not found (install the {1} package); text that {2} cannot show is drawn with "
        "missing-glyph boxes",
        FALLBACK.regular, FALLBACK.package, DISPLAY.name);
  }
  if (m_DefaultRegular.empty()) {
    Log::Error("Font file {0} not found (install the {1} package); text is not drawn", FALLBACK.regular,
               FALLBACK.package);
  }
}

void FontCache::FindFamily(const Family& family, std::string& regular, std::string& bold) {
  namespace fs = std::filesystem;
  static constexpr std::array<const char*, 3> KNOWN_ROOTS = {
      "/usr/share/fonts/truetype",
      "/usr/local/share/fonts/truetype",
      "/usr/share/fonts/TTF",
  };
  regular.clear();
  bold.clear();
  std::error_code ec;
  for (const char* root : KNOWN_ROOTS) {
    // The family's own folder is tried before the root itself. The bold file is accepted only from
    // beside the regular one; without it bold stays empty, and Get emboldens the regular face
    // instead.
    for (const fs::path& dir : {fs::path(root) / family.folder, fs::path(root)}) {
      const fs::path candidate = dir / family.regular;
      if (fs::is_regular_file(candidate, ec)) {
        regular = candidate.string();
        const fs::path boldCandidate = dir / family.bold;
        if (fs::is_regular_file(boldCandidate, ec)) {
          bold = boldCandidate.string();
        }
        return;
      }
    }
  }
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    regular = SearchBelow(root, family.regular);
    if (!regular.empty()) {
      const fs::path boldCandidate = fs::path(regular).parent_path() / family.bold;
      if (fs::is_regular_file(boldCandidate, ec)) {
        bold = boldCandidate.string();
      }
      return;
    }
  }
}

void FontCache::FindDefaultFonts(std::string& regular, std::string& bold) {
  FindFamily(DISPLAY, regular, bold);
  if (regular.empty()) {
    FindFamily(FALLBACK, regular, bold);
  }
}

void FontCache::SetDefaultFonts(std::string regularPath, std::string boldPath) {
  m_DefaultRegular = std::move(regularPath);
  m_DefaultBold = std::move(boldPath);
  m_FallbackRegular.clear();
  m_FallbackBold.clear();
}

Font* FontCache::Get(FontLibrary& library, const std::string& path, int pixelSize, bool bold) {
  if (&library != m_Library) {
    m_Library = &library;
    m_Failed.clear();  // another backend may open what this one could not
  }
  pixelSize = std::max(pixelSize, 1);
  const bool isDefault = path.empty();
  const std::string& file = isDefault ? (bold && !m_DefaultBold.empty() ? m_DefaultBold : m_DefaultRegular) : path;
  // Only the default face can have a real bold file, which is not emboldened again. Bold with a
  // caller's path, or with no default bold file, opens the chosen file with synthetic emboldening.
  const bool synthetic = bold && !(isDefault && !m_DefaultBold.empty());
  // Failures are kept per file, so one failed size or style blocks the others too.
  if (file.empty() || m_Failed.contains(file)) {
    return nullptr;
  }
  std::string error;
  Font* font = library.Open(file, pixelSize, synthetic, error);
  if (font == nullptr) {
    m_Failed.insert(file);
    Log::Error("Cannot open font file '{0}': {1}; text in this font is not drawn", file, error);
  }
  return font;
}

Font* FontCache::GetFor(FontLibrary& library, const std::string& path, int pixelSize, bool bold,
                        std::string_view text) {
  Font* display = Get(library, path, pixelSize, bold);
  // The result of Get is final for a caller's own path, without a second family, or when it covers
  // the text; otherwise even a null display goes on to the fallback.
  if (!path.empty() || m_FallbackRegular.empty() || (display != nullptr && display->Covers(text))) {
    return display;
  }
  const std::string& file = bold && !m_FallbackBold.empty() ? m_FallbackBold : m_FallbackRegular;
  if (m_Failed.contains(file)) {
    return display;
  }
  std::string error;
  Font* fallback = library.Open(file, std::max(pixelSize, 1), bold && m_FallbackBold.empty(), error);
  if (fallback == nullptr) {
    m_Failed.insert(file);
    Log::Error("Cannot open font file '{0}': {1}; text in this font is not drawn", file, error);
    return display;
  }
  // The condition groups as (covers or no display): when neither family covers the text the
  // display font is returned, and an uncovering fallback is used only if there is no display font.
  return fallback->Covers(text) || display == nullptr ? fallback : display;
}

}  // namespace kolva
