#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Component.hpp"

namespace kolva {

class PreferenceStore;

/// The game's seam to the device platform and the online game service, a
/// component of the game root (Game::Platform()). Each public operation
/// forwards to a Handle… method that holds the platform's side. Only the
/// settings storage and the device-language query do real work here; the
/// online hooks do nothing and contact nothing.
class PlatformManager final : public Component {
 public:
  KOLVA_COMPONENT(PlatformManager, Component)

  /// `store` is the preference store the settings live in; the manager owns it.
  explicit PlatformManager(std::unique_ptr<PreferenceStore> store);
  ~PlatformManager() override;

  /// Start-up hook (before the settings store); does nothing here.
  void Init() { HandlePlatformInit(); }
  /// Per-frame hook, run by the game root after its state machine; does nothing here.
  void PlatformUpdate() { HandlePlatformUpdate(); }

  /// Whether the player is signed in to the online game service: always false.
  bool IsAuthenticated() const { return m_IsAuthenticated; }
  /// Receives the online service's sign-in status; does nothing.
  void ProcessAuthentication(bool status);
  /// Reports a score; completes at once, sends nothing and calls neither callback.
  void ReportScore(long long points, const std::function<void()>& onSuccessCallback,
                   const std::function<void()>& onFailureCallback);
  /// Shows the online leaderboard screen; does nothing.
  void DisplayLeaderboards() { HandleDisplayLeaderboards(); }

  /// The stored value of `key`, or `def` when there is none.
  std::string LoadSetting(const std::string& key, const std::string& def) const { return HandleLoadSetting(key, def); }
  /// Stores `val` under `key`: written through at once, or at the end of
  /// the step after SaveSettingsAtEndOfStep.
  void SaveSetting(const std::string& key, const std::string& val) { HandleSaveSetting(key, val); }
  /// From now on, the settings stored during a step are saved once, at the
  /// end of that step (PreferenceFlushSystem), as one replacement of the
  /// file; the store saves what is still waiting when it closes. Called
  /// once by the game root's builder.
  void SaveSettingsAtEndOfStep();

  /// The device's system language as a language name of the localization
  /// table ("Polski", "Português"); "English" for languages the game has no
  /// name for.
  std::string DetectSystemLanguage() const;
  /// The same for a given ISO 639-1 code ("pl"); used by DetectSystemLanguage.
  std::string LanguageNameForCode(const std::string& languageCode) const;

  /// The preference store itself (the settings store tests for keys and
  /// writes defaults through it). Lives as long as this component.
  PreferenceStore& GetPreferenceStore() { return *m_Store; }

  /// Configuration of the online service; nothing in this game reads them.
  std::string m_iOSLeaderboardID;
  std::string m_AndroidLeaderboardID;

 private:
  void HandlePlatformInit() {}
  void HandlePlatformUpdate() {}
  void HandleReportScoreAsync(long long score, const std::function<void()>& onSuccessCallback,
                              const std::function<void()>& onFailureCallback);
  void HandleDisplayLeaderboards() {}
  std::string HandleLoadSetting(const std::string& key, const std::string& def) const;
  void HandleSaveSetting(const std::string& key, const std::string& val);

  std::unique_ptr<PreferenceStore> m_Store;
  bool m_IsAuthenticated = false;
  /// Device language (ISO 639-1 code) to the name stored for it.
  std::map<std::string, std::string> m_SystemLanguageKeys;
};

}  // namespace kolva
