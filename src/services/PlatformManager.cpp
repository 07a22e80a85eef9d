#include "services/PlatformManager.hpp"

#include <cassert>

#include "platform/device/Device.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/Localization.hpp"
#include "services/PreferenceFlushSystem.hpp"

namespace kolva {

PlatformManager::PlatformManager(std::unique_ptr<PreferenceStore> store)
    : m_Store(std::move(store)),
      // Texts as the platform lists them; they are normalised when returned.
      m_SystemLanguageKeys{
          {"en", "English"}, {"fr", "Français"},  {"it", "Italiano"}, {"de", "Deutsch"},
          {"es", "Español"}, {"pt", "português"}, {"cs", "čeština"},  {"hu", "magyar"},
          {"pl", "Polski"},  {"ru", "Русский"},   {"tr", "Türkçe"},
      } {
  assert(m_Store != nullptr && "the platform services need a preference store");
}

PlatformManager::~PlatformManager() = default;

void PlatformManager::ProcessAuthentication(bool status) {
  // Nobody signs in on this platform.
  (void)status;
}

void PlatformManager::ReportScore(long long points, const std::function<void()>& onSuccessCallback,
                                  const std::function<void()>& onFailureCallback) {
  HandleReportScoreAsync(points, onSuccessCallback, onFailureCallback);
}

void PlatformManager::HandleReportScoreAsync(long long score, const std::function<void()>& onSuccessCallback,
                                             const std::function<void()>& onFailureCallback) {
  // There is no online service to report to: the operation is complete at
  // once and neither callback runs.
  (void)score;
  (void)onSuccessCallback;
  (void)onFailureCallback;
}

std::string PlatformManager::HandleLoadSetting(const std::string& key, const std::string& def) const {
  return m_Store->GetString(key, def);
}

void PlatformManager::HandleSaveSetting(const std::string& key, const std::string& val) {
  // A failed write is logged by the store and the value stays set for this run.
  m_Store->SetString(key, val);
}

void PlatformManager::SaveSettingsAtEndOfStep() {
  m_Store->SetDeferredSaves(true);
  Engine& engine = GetEngine();
  if (PreferenceFlushSystem* flush = engine.FindSystem<PreferenceFlushSystem>()) {
    flush->SetPlatform(Handle<PlatformManager>(this));  // a later root of the same engine
    return;
  }
  engine.AddSystem(std::make_unique<PreferenceFlushSystem>(Handle<PlatformManager>(this)), StepPhase::EndOfStep);
}

std::string PlatformManager::LanguageNameForCode(const std::string& languageCode) const {
  const auto it = m_SystemLanguageKeys.find(languageCode);
  const std::string& text = it != m_SystemLanguageKeys.end() ? it->second : m_SystemLanguageKeys.at("en");
  return Localization::FormatLanguageKey(text);
}

std::string PlatformManager::DetectSystemLanguage() const {
  return LanguageNameForCode(GetEngine().GetDevice().GetLanguageCode());
}

}  // namespace kolva
