#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/EPrefab.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class AnalyticsSdk;
class SettingsManager;

/// Configuration of the analytics events (data, not code).
struct TelemetryConfig final {
  /// The developer key that identifies the game to the analytics facility.
  /// A secret: never logged, never written to the events file.
  std::string AnalyticsDevKey;
  /// The game's application id in one store; not passed at initialisation.
  std::string ITunesAppId;
  /// Name of the event sent at every game over.
  std::string RaceOverKey;
  /// The first-time-only event of each world, sent the first time a level
  /// of that world is completed on this installation.
  std::map<EPrefab, std::string> WorldTelemetryKeys;
};

/// Sends named in-app events to the analytics facility, and events sent only
/// once per installation (remembered in the settings store under the event's
/// name). A component of the game root (Game::Telemetry()). Main thread only.
class Telemetry final : public Component {
 public:
  KOLVA_COMPONENT(Telemetry, Component)

  /// `sdk` is owned by the component; `settings` lives on the same root.
  Telemetry(std::unique_ptr<AnalyticsSdk> sdk, Handle<SettingsManager> settings, TelemetryConfig config);
  ~Telemetry() override;

  /// Initialises and starts the analytics facility (debug mode on).
  void Init();
  /// Sends the event `ev` now, with no values.
  void RegisterEvent(const std::string& ev);
  /// Sends `ev` unless it was sent before on this installation, then marks
  /// it as sent ("set" under the setting `ev`). An event name that is one of
  /// the game's own setting keys (or empty) is refused with an error, once
  /// per name, so a marker can never overwrite a setting.
  void RegisterEvenFirstTimeOnly(const std::string& ev);
  /// The name of the event sent at every game over.
  const std::string& RaceOverKey() const { return m_Config.RaceOverKey; }
  /// The first-time-only event of world `world`; empty when it has none.
  const std::string& TelemetryKeyOf(EPrefab world) const;

  /// Whether `ev` may be used as a first-time-only event: not empty and not
  /// a setting key of the game (SettingsManager's keys, "language", and
  /// every key in `defaultedKeys`).
  static bool IsUsableFirstTimeKey(const std::string& ev, const std::vector<std::string>& defaultedKeys);

  // Callbacks of the analytics facility; each writes to its log.
  void onConversionDataSuccess(const std::string& conversionData);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);

  /// Seconds the facility waits for the app-tracking authorisation.
  static constexpr int TRACKING_AUTHORIZATION_TIMEOUT = 60;

 private:
  std::unique_ptr<AnalyticsSdk> m_Sdk;
  Handle<SettingsManager> m_Settings;
  TelemetryConfig m_Config;
  /// Names already refused as first-time-only events (reported once each).
  std::set<std::string> m_RefusedFirstTimeKeys;
};

}  // namespace kolva
