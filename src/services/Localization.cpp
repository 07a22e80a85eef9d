/*
 * Parses a semicolon-separated table into one key-to-text map per language and answers lookups
 * from those maps. Loading runs from the loader's text through NextLine and SplitCells into
 * ParseTable, which fixes the column order from the header before it reads any texts. Language
 * names pass through FormatLanguageKey, so lookups need the same normalised spelling. ParseTable
 * also records each accepted key with its line, and ReportGaps uses that record afterwards to find
 * missing texts. A failed lookup yields a visible marker string.
 */
#include "services/Localization.hpp"

#include <set>
#include <utility>

#include "platform/io/Log.hpp"
#include "platform/io/Utf8.hpp"
#include "services/SettingsManager.hpp"

namespace kolva {

namespace {

// --- Culture-independent case mapping over UTF-8 -----------------------------

bool InRange(char32_t cp, char32_t lo, char32_t hi) {
  // Both ends belong to the range.
  return cp >= lo && cp <= hi;
}

// Latin Extended-A pairs: upper case at even code points in these ranges...
bool EvenUpperPair(char32_t cp) {
  // The first two ranges stop short of 0x0130, 0x0131 and 0x0138, which do not follow the even/odd
  // pairing; the first two are mapped by the switches below.
  return InRange(cp, 0x0100, 0x012F) || InRange(cp, 0x0132, 0x0137) || InRange(cp, 0x014A, 0x0177) ||
         InRange(cp, 0x0460, 0x0481) || InRange(cp, 0x048A, 0x04BF);
}
// ...and at odd code points in these.
bool OddUpperPair(char32_t cp) {
  return InRange(cp, 0x0139, 0x0148) || InRange(cp, 0x0179, 0x017E);
}

// Tries the blocks with a fixed distance first, then the neighbouring pairs, then single
// exceptions. A code point that matches none comes back unchanged.
char32_t ToLowerCp(char32_t cp) {
  // 0x00D7 is the multiplication sign and 0x03A2 is unassigned, so neither may be shifted although
  // both lie inside letter ranges. Example: 0x0410 becomes 0x0430.
  if (InRange(cp, 'A', 'Z') || (InRange(cp, 0x00C0, 0x00DE) && cp != 0x00D7) ||
      (InRange(cp, 0x0391, 0x03AB) && cp != 0x03A2) || InRange(cp, 0x0410, 0x042F)) {
    return cp + 0x20;
  }
  if (InRange(cp, 0x0400, 0x040F)) {
    return cp + 0x50;
  }
  // Parity tells the upper-case half of a pair: 0x010C is even and becomes 0x010D, while 0x0179 is
  // odd and becomes 0x017A.
  if ((EvenUpperPair(cp) && cp % 2 == 0) || (OddUpperPair(cp) && cp % 2 == 1)) {
    return cp + 1;
  }
  switch (cp) {
    case 0x0130:
      return 'i';  // the pair of 0x0131, which upper-cases to 'I'
    case 0x0178:
      return 0x00FF;
    case 0x0386:
      return 0x03AC;
    case 0x0388:
    case 0x0389:
    case 0x038A:
      // Accented Greek capitals lie outside the regular block: 0x0388 + 37 (0x25) gives 0x03AD.
      return cp + 37;
    case 0x038C:
      return 0x03CC;
    case 0x038E:
    case 0x038F:
      return cp + 63;
    default:
      return cp;
  }
}

// Mirrors ToLowerCp, but not as an exact inverse: 0x0130 lowers to 'i', which comes back as 'I'.
char32_t ToUpperCp(char32_t cp) {
  // 0x00F7 is the division sign. 0x03C2, the final sigma, has no capital 0x20 below it and
  // therefore stays as it is.
  if (InRange(cp, 'a', 'z') || (InRange(cp, 0x00E0, 0x00FE) && cp != 0x00F7) ||
      (InRange(cp, 0x03B1, 0x03CB) && cp != 0x03C2) || InRange(cp, 0x0430, 0x044F)) {
    return cp - 0x20;
  }
  if (InRange(cp, 0x0450, 0x045F)) {
    return cp - 0x50;
  }
  if ((EvenUpperPair(cp) && cp % 2 == 1) || (OddUpperPair(cp) && cp % 2 == 0 && cp != 0x0178)) {
    return cp - 1;
  }
  switch (cp) {
    case 0x00FF:
      return 0x0178;
    case 0x0131:
      return 'I';
    case 0x03AC:
      return 0x0386;
    case 0x03AD:
    case 0x03AE:
    case 0x03AF:
      return cp - 37;
    case 0x03CC:
      return 0x038C;
    case 0x03CD:
    case 0x03CE:
      return cp - 63;
    default:
      return cp;
  }
}

// Decodes one code point at `pos`; an ill-formed byte is returned as itself
// (flagged by `valid` = false) so it is copied through unchanged.
char32_t DecodeAt(std::string_view s, std::size_t& pos, bool& valid) {
  // Reads s[pos] unchecked, so the caller must keep pos below s.size().
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    length = 1;
    cp = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  }
  // Length is still 0 for a stray continuation byte or a lead byte of 0xF8 and above. The size
  // test stops a sequence cut off by the end of the text from being read past it.
  valid = length > 0 && pos + static_cast<std::size_t>(length) <= s.size();
  for (int k = 1; valid && k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(k)]);
    valid = (b & 0xC0) == 0x80;
    // Each continuation byte adds six bits: for C4 8D, 4 shifted left by six plus 0x0D gives
    // 0x010D.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (!valid) {
    // Only the one byte is consumed, so decoding resumes at the very next byte, which may start a
    // good character.
    pos += 1;
    return b0;
  }
  pos += static_cast<std::size_t>(length);
  return cp;
}

// Appends the UTF-8 form of a code point, the reverse of DecodeAt: 0x010C becomes C4 8C. The
// thresholds pick the shortest form, with 7, 11, 16 or more bits.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// --- Table reading -------------------------------------------------------------

// Splits at every ';', keeping empty cells; no quoting, no trimming.
void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
  // The cells are views into the line's storage and are valid only as long as that is. There is at
  // least one cell even for an empty line, so cells[0] can be read without a check; "a;;b;" gives
  // "a", "", "b" and "".
  cells.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t sep = line.find(';', start);
    if (sep == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return;
    }
    cells.push_back(line.substr(start, sep - start));
    start = sep + 1;
  }
}

// The next line at `pos`: it ends at "\n", "\r" or "\r\n", which is not part
// of it. False at the end of the text.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
  // A line end that closes the text therefore yields no extra empty line, while empty lines in
  // between are returned and can be counted.
  if (pos >= text.size()) {
    return false;
  }
  const std::size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    line = text.substr(pos);
    pos = text.size();
    return true;
  }
  line = text.substr(pos, end - pos);
  // "\r\n" must be skipped as one line end, or each such line would be followed by a false empty
  // one and the reported line numbers would be wrong.
  pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  return true;
}

}  // namespace

std::string Localization::FormatLanguageKey(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const std::size_t begin = pos;
    bool valid = true;
    const char32_t cp = DecodeAt(text, pos, valid);
    if (!valid) {
      out.append(text.substr(begin, pos - begin));
    } else {
      const char32_t lower = ToLowerCp(cp);
      // Lower-casing before upper-casing makes the result independent of the input's case: both
      // "ČEŠTINA" and "čeština" give "Čeština".
      Encode(first ? ToUpperCp(lower) : lower, out);
    }
    // Cleared after an ill-formed byte too, so a letter behind one is not capitalised.
    first = false;
  }
  return out;
}

// The settings need their language stored before this runs, otherwise LoadSetting returns its
// fallback. ReportGaps has to follow LoadDictionary because it reads the tables built there.
Localization::Localization(TextLoader loader, SettingsManager& settings) : m_Loader(std::move(loader)) {
  LoadDictionary();
  ReportGaps();
  m_CurrentLanguage = settings.LoadSetting("language");
  Log::Info("[L10N] {0} languages; current language {1}", m_AvailableLanguages.size(), m_CurrentLanguage);
  OnLangaugeChanged.Raise();
}

// The language must be spelled as FormatLanguageKey would spell it; it is not normalised here.
// Gaps are not reported.
Localization::Localization(TextLoader loader, std::string language) : m_Loader(std::move(loader)) {
  LoadDictionary();
  m_CurrentLanguage = std::move(language);
  OnLangaugeChanged.Raise();
}

void Localization::LoadDictionary() {
  m_Dictionary.clear();
  m_AvailableLanguages.clear();
  m_KeyLines.clear();
  // Set before the load is tried, so a failure is not retried on each GetText; lookups then return
  // the missing-language marker.
  m_Loaded = true;
  m_LoadErrors = 0;
  Log::Info("[L10N] Loading dictionary");
  // An empty loader is treated like a resource that cannot be loaded.
  std::optional<std::string> text = m_Loader ? m_Loader(RESOURCE_NAME) : std::nullopt;
  if (!text) {
    Log::Error("[L10N] Cannot load dictionary asset");
    ++m_LoadErrors;
    return;
  }
  ParseTable(*text);
}

void Localization::ParseTable(std::string_view text) {
  std::size_t pos = 0;
  std::string_view line;
  std::vector<std::string_view> cells;
  if (!NextLine(text, pos, line)) {
    Log::Error("[L10N] The dictionary '{0}' is empty: it has no header line", RESOURCE_NAME);
    ++m_LoadErrors;
    return;
  }

  // Header: the key column's heading, then one language per column. A
  // column that cannot name a language is skipped (its texts are ignored).
  SplitCells(line, cells);
  if (cells[0].empty()) {
    Log::Error("[L10N] Dictionary header: the key column's heading (cell 1) is empty");
    ++m_LoadErrors;
  }
  // One entry per header column, with a null pointer for a skipped one, so that columns[n] keeps
  // matching cells[n + 1]. With the header "key;English;;Polski", the third text of a line still
  // goes to Polski. The pointers stay valid while languages are added, because std::map does not
  // move its elements.
  std::vector<std::map<std::string, std::string, std::less<>>*> columns;
  for (std::size_t c = 1; c < cells.size(); ++c) {
    std::string name = FormatLanguageKey(cells[c]);
    if (name.empty()) {
      Log::Error("[L10N] Dictionary header: cell {0} is empty; that column is skipped", c + 1);
      ++m_LoadErrors;
      columns.push_back(nullptr);
      continue;
    }
    // The names are compared after normalisation, so "ENGLISH" and "english" count as the same
    // language.
    auto [it, inserted] = m_Dictionary.try_emplace(name);
    if (!inserted) {
      Log::Error("[L10N] Dictionary header: language {0} (cell {1}) is named twice; that column is skipped", name,
                 c + 1);
      ++m_LoadErrors;
      columns.push_back(nullptr);
      continue;
    }
    m_AvailableLanguages.push_back(name);
    columns.push_back(&it->second);
  }

  // Texts: the key, then one text per language in header order.
  std::set<std::string, std::less<>> keys;
  int lineNumber = 1;
  std::string mended;
  while (NextLine(text, pos, line)) {
    ++lineNumber;
    if (line.empty()) {
      continue;
    }
    if (const std::size_t bad = Utf8::FirstInvalid(line); bad != std::string_view::npos) {
      // A text that is not UTF-8 would reach the font engine as garbage.
      Log::Error("[L10N] Dictionary line {0}: not UTF-8 from byte {1} on; each byte that is not UTF-8 reads as U+FFFD",
                 lineNumber, bad + 1);
      ++m_LoadErrors;
      // The line becomes a view of this string, so it must outlive the handling of the line; hence
      // it is declared outside the loop.
      mended = Utf8::Repair(line);
      line = mended;
    }
    SplitCells(line, cells);
    const std::string_view key = cells[0];
    if (!keys.emplace(key).second) {
      Log::Error("[L10N] Dictionary line {0}: key {1} stands on an earlier line; this line is ignored", lineNumber,
                 key);
      ++m_LoadErrors;
      continue;
    }
    m_KeyLines.emplace_back(lineNumber, std::string(key));
    const std::size_t texts = cells.size() - 1;
    if (texts > columns.size()) {
      Log::Error("[L10N] Dictionary line {0}: key {1} has {2} texts for {3} columns; the extra ones are ignored",
                 lineNumber, key, texts, columns.size());
      ++m_LoadErrors;
    }
    // A short line leaves its last languages without an entry, which ReportGaps logs. An empty
    // cell is stored as an empty text and does not count as a gap.
    for (std::size_t n = 0; n < texts && n < columns.size(); ++n) {
      if (columns[n] != nullptr) {
        columns[n]->insert_or_assign(std::string(key), std::string(cells[n + 1]));
      }
    }
  }
}

int Localization::ReportGaps() const {
  if (m_AvailableLanguages.empty()) {
    return 0;  // no table: LoadDictionary said why
  }
  int problems = 0;
  // These views point into m_KeyLines, which does not change during this call.
  std::set<std::string_view> keys;
  for (const auto& [line, key] : m_KeyLines) {
    keys.insert(key);
    std::string missing;
    std::size_t count = 0;
    for (const std::string& language : m_AvailableLanguages) {
      // The lookup cannot fail: ParseTable lists a language only after adding its map.
      const auto& texts = m_Dictionary.find(language)->second;
      if (texts.find(key) == texts.end()) {
        missing += (count++ == 0 ? "" : ", ") + language;
      }
    }
    if (count > 0) {
      Log::Error("[L10N] Dictionary line {0}: key {1} has no text for {2} of the {3} languages ({4})", line, key, count,
                 m_AvailableLanguages.size(), missing);
      ++problems;
    }
  }
  for (const std::string& key : CodeKeys()) {
    if (!keys.contains(key)) {
      Log::Error("[L10N] Dictionary: there is no line for the key {0}, which the game shows", key);
      ++problems;
    }
  }
  return problems;
}

// ReportGaps checks the table against this list, so a key newly used by the code must be added
// here to be checked. The list is built once and the reference stays valid.
const std::vector<std::string>& Localization::CodeKeys() {
  static const std::vector<std::string> KEYS{
      "game_score",     "game_points",    "results_highscore",  "results_bestscore", "options_volume",
      "options_sounds", "options_music",  "options_border",     "options_language",  "options_reduced_motion",
      "options_on",     "options_off",    "results_todaysbest", "options_shadow",    "options_tips",
      "tip_jump",       "tip_doublejump", "tip_glitch",         "tip_bar",           "tip_carrot"};
  return KEYS;
}

// The event comes after the assignment because handlers read CurrentLanguage. It is raised even if
// the language stays the same.
void Localization::SetLangauge(const std::string& lang) {
  m_CurrentLanguage = lang;
  OnLangaugeChanged.Raise();
}

std::string Localization::GetText(const std::string& key) {
  return GetText(m_CurrentLanguage, key);
}

// Both lookups match exactly, including case. The result is a copy, so a later reload does not
// affect it.
std::string Localization::GetText(const std::string& lang, const std::string& key) {
  if (!m_Loaded) {
    LoadDictionary();
  }
  const auto language = m_Dictionary.find(lang);
  if (language == m_Dictionary.end()) {
    return "[MISSINGLANG]" + lang;
  }
  const auto text = language->second.find(key);
  if (text == language->second.end()) {
    return "[MISSINGKEY]" + key;
  }
  return text->second;
}

}  // namespace kolva
