#pragma once

namespace kolva {

class SettingsManager;

/// What the player has learnt of the first runs' tips, as the settings
/// hold it: "learnt", a decimal bit mask with one bit per tip (the HUD's
/// FirstRunTips names them), and "tips", "1" while a tip is still to come
/// and "0" once none is (the options card's "Tips" row shows and sets it).
/// The two are written together; the mask is what decides.
///
/// The default (data/settings/defaults.json) is every tip learnt: a store
/// that had none before (a player of an earlier version, a test, a bot)
/// gets no tips. A new player's first start-up forgets them all (the
/// program does it, see PlaytestSession).
class TipSettings final {
 public:
  static constexpr const char* LEARNT_SETTING = "learnt";
  static constexpr const char* TIPS_SETTING = "tips";
  /// How many tips there are, and the mask of all of them learnt.
  static constexpr int TIP_COUNT = 5;
  static constexpr int ALL_LEARNT = (1 << TIP_COUNT) - 1;

  /// The stored mask: a value that is no whole number reads as the default
  /// (all learnt), one out of range as the nearer bound, each with one
  /// error line (SettingsManager::LoadIntSetting).
  static int GetLearnt(const SettingsManager& settings);
  /// Stores `learnt` (its bits beyond the tips dropped) and "tips" with it.
  static void SetLearnt(SettingsManager& settings, int learnt);
};

}  // namespace kolva
