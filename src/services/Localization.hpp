#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Event.hpp"

namespace kolva {

class SettingsManager;

/// Turns text keys into the text of the current language. Reads the text
/// resource "localization" (a semicolon-separated table, one column per
/// language) at creation, takes the current language from the "language"
/// setting and announces changes through OnLangaugeChanged. Created and
/// owned by the game root (Game::L10N()); main thread only.
class Localization final {
 public:
  /// Returns the text of a resource by name, or nullopt when it cannot be
  /// loaded (the loader logs why).
  using TextLoader = std::function<std::optional<std::string>(std::string_view name)>;

  /// The resource the table is read from.
  static constexpr const char* RESOURCE_NAME = "localization";

  /// Loads the dictionary through `loader`, reports its gaps (ReportGaps),
  /// then sets the current language to settings.LoadSetting("language").
  /// `settings` is only used here. The game root's start-up uses this one.
  Localization(TextLoader loader, SettingsManager& settings);
  /// Loads the dictionary and starts with `language` (tools and tests).
  Localization(TextLoader loader, std::string language);
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  /// (Re)builds the dictionary and the language list from the resource.
  /// Lines that break the table's rules are reported once each and loading
  /// goes on: extra cells beyond the last language are dropped, a key that
  /// stands on a second line keeps its first line's texts, a column whose
  /// header cell is empty (or repeats an earlier language) is skipped.
  void LoadDictionary();

  /// Sets the current language to `lang` unchanged (no check, no
  /// normalisation) and raises OnLangaugeChanged. Does not store the setting.
  void SetLangauge(const std::string& lang);

  /// GetText(CurrentLanguage(), key).
  std::string GetText(const std::string& key);
  /// The text of `key` in `lang`, or "[MISSINGLANG]lang" when the table has
  /// no such language, or "[MISSINGKEY]key" when the language has no text
  /// for the key. Never logs.
  std::string GetText(const std::string& lang, const std::string& key);

  const std::string& CurrentLanguage() const { return m_CurrentLanguage; }
  /// The language names in header order.
  const std::vector<std::string>& AvailableLanguages() const { return m_AvailableLanguages; }
  /// Problems reported by the last LoadDictionary (a missing resource counts).
  int GetLoadErrorCount() const { return m_LoadErrors; }

  /// Logs, once each, what the table lacks though its lines are readable: a
  /// line without a text for every language of the header ("[L10N]
  /// Dictionary line 7: key game_pause has no text for 2 of the 11
  /// languages (Magyar, Polski)"), and a key of CodeKeys() without a line.
  /// The game shows the missing-key marker there. Nothing is logged for a
  /// dictionary that could not be loaded (that was reported). Returns how
  /// many lines were logged. The data check and the game's start-up run it.
  int ReportGaps() const;

  /// The keys the game's code asks for; every language should have them.
  static const std::vector<std::string>& CodeKeys();

  /// Lower-cases the text, then upper-cases its first character, with
  /// culture-independent rules ("ENGLISH" -> "English", "čeština" ->
  /// "Čeština"). Covers Latin (with Latin-1 and Latin Extended-A), Greek and
  /// Cyrillic letters; other characters are kept as they are.
  static std::string FormatLanguageKey(std::string_view text);

  /// Raised after the current language has been set. Handlers must
  /// unsubscribe before they die.
  Event OnLangaugeChanged;

 private:
  void ParseTable(std::string_view text);

  TextLoader m_Loader;
  bool m_Loaded = false;
  int m_LoadErrors = 0;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_Dictionary;
  std::string m_CurrentLanguage;
  std::vector<std::string> m_AvailableLanguages;
  /// Every key read, with its line number, in table order.
  std::vector<std::pair<int, std::string>> m_KeyLines;
};

}  // namespace kolva
