/*
 * Reads and writes settings as strings through the platform services, with typed loaders on top.
 * Init must run first: it settles the language and then writes defaults for keys without a value,
 * which also fills the fallback table that LoadSetting uses. The number loaders parse with
 * ParseInt and log what they cannot use, leaving the stored value as it is.
 */
#include "services/SettingsManager.hpp"

#include <cassert>
#include <charconv>

#include "platform/io/Log.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"

namespace kolva {

SettingsManager::SettingsManager(Handle<PlatformManager> platform, std::vector<DefaultSettingEntry> defaults)
    : m_Platform(std::move(platform)), m_DefaultEntriesList(std::move(defaults)) {}

PlatformManager& SettingsManager::Platform() const {
  PlatformManager* platform = m_Platform.Get();
  assert(platform != nullptr && "the settings store needs the platform services");
  return *platform;
}

void SettingsManager::Init() {
  PreferenceStore& store = Platform().GetPreferenceStore();
  // This test must come before anything is written. LoadDefaultValues runs later, so a default for
  // the language cannot displace the detected one.
  m_FirstStartUp = !store.HasKey(LANGUAGE);
  if (m_FirstStartUp) {
    const std::string language = Platform().DetectSystemLanguage();
    store.SetString(LANGUAGE, language);
    Log::Info("[SETTINGS] First start-up: language set to {0}", language);
  }
  LoadDefaultValues();
  Log::Info("[SETTINGS] Settings ready in {0} ({1} defaults)", store.GetPath(), m_DefaultEntries.size());
}

void SettingsManager::LoadDefaultValues() {
  PreferenceStore& store = Platform().GetPreferenceStore();
  m_DefaultEntries.clear();
  for (const DefaultSettingEntry& entry : m_DefaultEntriesList) {
    if (m_DefaultEntries.contains(entry.Key)) {
      Log::Error("[SETTINGS] Found default entry duplicate {0}", entry.Key);
    }
    // Only absent keys are written, so values the player has stored survive each start.
    if (!store.HasKey(entry.Key)) {
      store.SetString(entry.Key, entry.DefaultValue);
    }
    // A later duplicate is skipped: the first entry is the one the store
    // was given, so it stays the fallback too.
    m_DefaultEntries.try_emplace(entry.Key, entry.DefaultValue);
  }
}

std::string SettingsManager::LoadSetting(const std::string& key) const {
  const auto it = m_DefaultEntries.find(key);
  // A key without a default gives, for "volume", the text "volumeMISSINGDEFAULT", which ParseInt
  // rejects, so the number loaders report it.
  const std::string fallback = it != m_DefaultEntries.end() ? it->second : key + "MISSINGDEFAULT";
  return Platform().LoadSetting(key, fallback);
}

std::string SettingsManager::LoadSetting(const std::string& key, const std::string& def) const {
  return Platform().LoadSetting(key, def);
}

void SettingsManager::SaveSetting(const std::string& key, const std::string& value) {
  Platform().SaveSetting(key, value);
}

// Accepts one whole number with blanks around it: " +42 " gives 42, while "", "+", "4 2", "12abc"
// and values beyond int fail. On failure `out` is left untouched.
bool SettingsManager::ParseInt(const std::string& text, int& out) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin != end && isSpace(*begin)) {
    ++begin;
  }
  while (end != begin && isSpace(end[-1])) {
    --end;
  }
  // from_chars takes a minus but no plus; "+-5" stays unreadable.
  if (end - begin >= 2 && *begin == '+' && begin[1] != '-') {
    ++begin;
  }
  int value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (begin == end || ec != std::errc() || ptr != end) {
    return false;
  }
  out = value;
  return true;
}

// Tries the stored text, then the key's default, then 0.
int SettingsManager::LoadIntSetting(const std::string& key) const {
  const std::string text = LoadSetting(key);
  int value = 0;
  if (ParseInt(text, value)) {
    return value;
  }
  const auto it = m_DefaultEntries.find(key);
  int fallback = 0;
  if (it == m_DefaultEntries.end() || !ParseInt(it->second, fallback)) {
    fallback = 0;
  }
  Log::Error("[SETTINGS] {0}: setting {1} holds \"{2}\", expected a whole number; using {3}",
             Platform().GetPreferenceStore().GetPath(), key, text, fallback);
  return fallback;
}

// Clamps to the nearer bound: with a range of 0 to 10, 15 gives 10 and -3 gives 0. The fallback of
// the other overload is clamped too, so a bad setting may be logged twice.
int SettingsManager::LoadIntSetting(const std::string& key, int min, int max) const {
  assert(min <= max && "an empty range");
  const int value = LoadIntSetting(key);
  if (value >= min && value <= max) {
    return value;
  }
  const int clamped = value < min ? min : max;
  Log::Error("[SETTINGS] {0}: setting {1} holds {2}, expected a whole number from {3} to {4}; using {5}",
             Platform().GetPreferenceStore().GetPath(), key, value, min, max, clamped);
  return clamped;
}

void SettingsManager::SaveIntSetting(const std::string& key, int value) {
  SaveSetting(key, std::to_string(value));
}

// Returns nullopt instead of a fallback, so the caller can tell an unreadable score from a real 0;
// "-5" counts as unreadable. `ifUnreadable` only completes the log message.
std::optional<int> SettingsManager::LoadScoreSetting(const std::string& key, const std::string& ifUnreadable) const {
  const std::string text = LoadSetting(key);
  int value = 0;
  if (ParseInt(text, value) && value >= 0) {
    return value;
  }
  Log::Error("[SETTINGS] {0}: setting {1} holds \"{2}\", which is no score (a whole number from 0); {3}",
             Platform().GetPreferenceStore().GetPath(), key, text, ifUnreadable);
  return std::nullopt;
}

// Lists the keys that have defaults; a key stored without one does not appear.
std::vector<std::string> SettingsManager::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(m_DefaultEntries.size());
  for (const auto& [key, value] : m_DefaultEntries) {
    keys.push_back(key);
  }
  return keys;
}

}  // namespace kolva
