#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "services/DefaultSettingEntry.hpp"

namespace kolva {

class PlatformManager;

/// The game's persistent settings: string values by string key in the
/// platform's preference store, with author-set defaults. A component of the
/// game root (Game::Settings()). The store is the single source of truth;
/// nothing is cached. Main thread only.
class SettingsManager final : public Component {
 public:
  KOLVA_COMPONENT(SettingsManager, Component)

  /// Setting keys the game reads and writes.
  static constexpr const char* SOUND_VOLUME = "soundVol";
  static constexpr const char* MUSIC_VOLUME = "musicVol";
  static constexpr const char* BORDER = "border";
  static constexpr const char* LANGUAGE = "language";
  static constexpr const char* HIGHSCORE = "highscore";
  static constexpr const char* LASTSCORE = "lastscore";

  /// `platform` (on the same root object) reads and writes the store;
  /// `defaults` is the author's list, in order.
  SettingsManager(Handle<PlatformManager> platform, std::vector<DefaultSettingEntry> defaults);

  /// Start-up: stores the device language under "language" when nothing is
  /// stored there, then LoadDefaultValues. Run once by the game root, before
  /// telemetry, localization and audio.
  void Init();
  /// Rebuilds the defaults map from the list; writes each default whose key
  /// has no stored value (a player's value is never overwritten). A second
  /// entry for a key logs "[SETTINGS] Found default entry duplicate {0}" and
  /// is skipped (the first one stays both stored and the fallback).
  void LoadDefaultValues();

  /// The stored value, else the key's default, else key + "MISSINGDEFAULT".
  std::string LoadSetting(const std::string& key) const;
  /// The stored value, else `def`. The defaults are not consulted.
  std::string LoadSetting(const std::string& key, const std::string& def) const;
  /// Stores `value` under `key`, replacing any previous value.
  void SaveSetting(const std::string& key, const std::string& value);

  /// An integer setting ("soundVol", "border"...). A stored value that is
  /// not a decimal integer (ParseInt; a hand-edited "loud") logs an error and
  /// reads as the key's default; a default that is no integer either reads
  /// as 0. The stored text is left as it is.
  int LoadIntSetting(const std::string& key) const;
  /// LoadIntSetting, clamped to [min, max]: a stored value outside (a
  /// hand-edited "14") logs one error naming it and reads as the nearer
  /// bound. The stored text is left as it is.
  int LoadIntSetting(const std::string& key, int min, int max) const;
  /// Stores `value` as plain decimal text.
  void SaveIntSetting(const std::string& key, int value);
  /// A score setting ("highscore", "lastscore"): a whole number from 0 to
  /// the largest int, read by ParseInt. Anything else (a hand-edited
  /// "1500abc" or "1500.5", "-5", 20 digits) is no score: nullopt, after
  /// one error line naming the file, the key and the text, ending with
  /// `ifUnreadable` (what the caller does instead: "shown as 0"). Unlike
  /// LoadIntSetting, the default is not put in its place: a caller that
  /// would replace the stored best must know it could not be read.
  std::optional<int> LoadScoreSetting(const std::string& key, const std::string& ifUnreadable) const;

  /// Whether the last Init found a store without a language: the game's
  /// first start-up on this store (a new player; the program then forgets
  /// the first-run tips, TipSettings).
  bool WasFirstStartUp() const { return m_FirstStartUp; }

  /// The keys that have a default, each once.
  std::vector<std::string> Keys() const;
  /// The author's list, in order.
  const std::vector<DefaultSettingEntry>& GetDefaultEntries() const { return m_DefaultEntriesList; }

  /// Parses decimal text within the range of int ("-12", "1250", and what
  /// is as plain: " 1250 " with spaces or tabs around, "+1250"); false for
  /// anything else ("", "12.5", "12abc", "1 2", full-width digits, a value
  /// past the range).
  static bool ParseInt(const std::string& text, int& out);

 private:
  PlatformManager& Platform() const;

  Handle<PlatformManager> m_Platform;
  std::vector<DefaultSettingEntry> m_DefaultEntriesList;
  std::map<std::string, std::string> m_DefaultEntries;
  bool m_FirstStartUp = false;
};

}  // namespace kolva
