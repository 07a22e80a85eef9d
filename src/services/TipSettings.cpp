/*
 * Keeps the tips mask and its on/off flag in step: SetLearnt trims the mask first, then derives
 * both stored values from the trimmed number.
 */
#include "services/TipSettings.hpp"

#include "services/SettingsManager.hpp"

namespace kolva {

int TipSettings::GetLearnt(const SettingsManager& settings) {
  return settings.LoadIntSetting(LEARNT_SETTING, 0, ALL_LEARNT);
}

void TipSettings::SetLearnt(SettingsManager& settings, int learnt) {
  const int mask = learnt & ALL_LEARNT;
  settings.SaveIntSetting(LEARNT_SETTING, mask);
  settings.SaveSetting(TIPS_SETTING, mask == ALL_LEARNT ? "0" : "1");
}

}  // namespace kolva
