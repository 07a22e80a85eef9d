/*
 * Passes named events to the analytics SDK and uses the settings store to remember which one-off
 * events were sent. Init sets the authorisation wait, debug mode and key before it starts the SDK.
 * A one-off event passes a name check and a store lookup, goes out through RegisterEvent like any
 * other event, and is then marked in the store.
 */
#include "services/Telemetry.hpp"

#include <algorithm>
#include <cassert>
#include <map>

#include "platform/analytics/AnalyticsSdk.hpp"
#include "platform/io/Log.hpp"
#include "services/SettingsManager.hpp"

namespace kolva {

Telemetry::Telemetry(std::unique_ptr<AnalyticsSdk> sdk, Handle<SettingsManager> settings, TelemetryConfig config)
    : m_Sdk(std::move(sdk)), m_Settings(std::move(settings)), m_Config(std::move(config)) {
  assert(m_Sdk != nullptr && "telemetry needs an analytics facility");
}

// Defined here because AnalyticsSdk is only forward declared in the header, and destroying the
// unique_ptr needs the complete type.
Telemetry::~Telemetry() = default;

void Telemetry::Init() {
  Log::Info("[TELEMETRY] Initialising analytics: {0}", m_Sdk->GetName());
  m_Sdk->WaitForTrackingAuthorization(TRACKING_AUTHORIZATION_TIMEOUT);
  m_Sdk->SetDebug(true);
  m_Sdk->Init(m_Config.AnalyticsDevKey, "");
  m_Sdk->Start();
}

const std::string& Telemetry::TelemetryKeyOf(EPrefab world) const {
  // Static, so the returned reference stays valid after the call when a world has no entry.
  static const std::string NONE;
  const auto it = m_Config.WorldTelemetryKeys.find(world);
  return it != m_Config.WorldTelemetryKeys.end() ? it->second : NONE;
}

void Telemetry::RegisterEvent(const std::string& ev) {
  Log::Info("[TELEMETRY] Registering event {0} ", ev);
  m_Sdk->SendEvent(ev, {});
}

bool Telemetry::IsUsableFirstTimeKey(const std::string& ev, const std::vector<std::string>& defaultedKeys) {
  // Checked besides defaultedKeys because a game key need not have a default: "highscore" is
  // refused even if the author's list leaves it out, and SettingsManager::Init stores "language"
  // without one.
  static constexpr const char* RESERVED[] = {
      SettingsManager::SOUND_VOLUME, SettingsManager::MUSIC_VOLUME, SettingsManager::BORDER,
      SettingsManager::LANGUAGE,     SettingsManager::HIGHSCORE,    SettingsManager::LASTSCORE,
  };
  if (ev.empty()) {
    return false;
  }
  for (const char* key : RESERVED) {
    if (ev == key) {
      return false;
    }
  }
  return std::find(defaultedKeys.begin(), defaultedKeys.end(), ev) == defaultedKeys.end();
}

void Telemetry::RegisterEvenFirstTimeOnly(const std::string& ev) {
  SettingsManager* settings = m_Settings.Get();
  assert(settings != nullptr && "telemetry needs the settings store");
  if (!IsUsableFirstTimeKey(ev, settings->Keys())) {
    // Each level transition asks again; one report per name is enough.
    if (m_RefusedFirstTimeKeys.insert(ev).second) {
      Log::Error("[TELEMETRY] Event name \"{0}\" cannot be a first-time-only event: it is empty or a setting key", ev);
    }
    return;
  }
  // Any non-empty stored text counts as sent; it is not compared with "set".
  if (!settings->LoadSetting(ev, "").empty()) {
    return;
  }
  Log::Info("[TELEMETRY] Registering event {0} first time only", ev);
  RegisterEvent(ev);
  // Marked after sending: if the game ends between the two steps, the event may go out again on a
  // later run, whereas the reverse order could lose it.
  settings->SaveSetting(ev, "set");
}

void Telemetry::onConversionDataSuccess(const std::string& conversionData) {
  m_Sdk->WriteLog("onConversionDataSuccess", conversionData);
  const std::map<std::string, std::string> data = m_Sdk->ParseCallbackData(conversionData);
  (void)data;
}

void Telemetry::onConversionDataFail(const std::string& error) {
  m_Sdk->WriteLog("onConversionDataFail", error);
}

void Telemetry::onAppOpenAttribution(const std::string& attributionData) {
  m_Sdk->WriteLog("onAppOpenAttribution", attributionData);
  const std::map<std::string, std::string> data = m_Sdk->ParseCallbackData(attributionData);
  (void)data;
}

void Telemetry::onAppOpenAttributionFailure(const std::string& error) {
  m_Sdk->WriteLog("onAppOpenAttributionFailure", error);
}

}  // namespace kolva
