/*
 * Fills the results panel from the stored scores and passes its button clicks on as events.
 * Register ties the template's fields to handles, Awake puts the named handlers on the panel's
 * ButtonHandlers, and Init writes the labels. Init also hides the day's best line and the Watch
 * button, so ShowTodaysBest and ShowWatch have to be called after it. A label or button that the
 * template lacks is skipped.
 */
#include "flow/UILeaderboardsScreen.hpp"

#include <string>

#include "core/Game.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiTween.hpp"
#include "services/Localization.hpp"
#include "services/SettingsManager.hpp"
#include "ui/UI.hpp"

namespace kolva {

namespace {

/// The stored score under `key`; 0, after one error naming the file and the
/// value, when it is no score.
int LoadScore(const char* key) {
  return Game::Settings().LoadScoreSetting(key, "shown as 0").value_or(0);
}

}  // namespace

void UILeaderboardsScreen::Register(ComponentRegistry& registry) {
  registry.Register<UILeaderboardsScreen>("UILeaderboardsScreen", [](UILeaderboardsScreen& panel, ComponentData& data) {
    data.GetComponentRef("m_ScoreLabel", panel.m_ScoreLabel);
    data.GetComponentRef("m_HighScoreLabel", panel.m_HighScoreLabel);
    data.GetObjectRef("m_LeaderboardsButton", panel.m_LeaderboardsButton);
    data.GetComponentRef("m_TodaysBestLabel", panel.m_TodaysBestLabel);
    data.GetObjectRef("m_WatchButton", panel.m_WatchButton);
  });
}

void UILeaderboardsScreen::Awake() {
  auto* handlers = GetGameObject().GetComponent<ButtonHandlers>();
  if (handlers == nullptr) {
    Log::Error("UILeaderboardsScreen on '{0}': the panel has no ButtonHandlers; its buttons do nothing",
               GetGameObject().GetName());
    return;
  }
  const Handle<UILeaderboardsScreen> self(this);
  // The stored handlers hold a handle instead of `this`, so a click that arrives once the panel is
  // gone finds null and does nothing.
  auto bind = [self](void (UILeaderboardsScreen::*handler)()) {
    return [self, handler]() {
      if (UILeaderboardsScreen* panel = self.Get()) {
        (panel->*handler)();
      }
    };
  };
  handlers->Add("HandleRetryClicked", bind(&UILeaderboardsScreen::HandleRetryClicked));
  handlers->Add("HandleLeaderboardsClicked", bind(&UILeaderboardsScreen::HandleLeaderboardsClicked));
  handlers->Add("HandleReturnClicked", bind(&UILeaderboardsScreen::HandleReturnClicked));
  handlers->Add("HandleWatchClicked", bind(&UILeaderboardsScreen::HandleWatchClicked));
}

void UILeaderboardsScreen::Init() {
  if (GameObject* leaderboards = m_LeaderboardsButton.Get()) {
    leaderboards->SetActive(false);
  }
  ShowTodaysBest(std::nullopt);
  ShowWatch(false);
  const int last = LoadScore(SettingsManager::LASTSCORE);
  const int high = LoadScore(SettingsManager::HIGHSCORE);
  if (Text* score = m_ScoreLabel.Get()) {
    score->SetTextFormat("{0}", last);
  }
  Text* label = m_HighScoreLabel.Get();
  if (label == nullptr) {
    return;
  }
  // Equality stands for a new or tied best, which relies on the high score being stored before the
  // panel is filled. Last 140 and high 140 give the blinking line; last 90 and high 140 give the
  // best score with its number. Two scores that both read as 0 are equal as well.
  if (high == last) {
    label->SetText(Game::L10N().GetText(HIGHSCORE_KEY));
    PlayHighScoreAnimation();
  } else {
    label->SetText(Game::L10N().GetText(BESTSCORE_KEY) + " : " + std::to_string(high));
  }
}

void UILeaderboardsScreen::ShowTodaysBest(std::optional<int> best) {
  Text* label = m_TodaysBestLabel.Get();
  if (label == nullptr) {
    return;
  }
  // A best of 0 is still a value and shows the line; only an absent one hides it.
  label->GetGameObject().SetActive(best.has_value());
  if (best) {
    label->SetText(Game::L10N().GetText(TODAYSBEST_KEY) + " : " + std::to_string(*best));
  }
}

void UILeaderboardsScreen::ShowWatch(bool shown) {
  if (GameObject* watch = m_WatchButton.Get()) {
    watch->SetActive(shown);
  }
}

void UILeaderboardsScreen::PlayHighScoreAnimation() {
  // Killed ahead of the early returns, so a call that starts no new blink still ends the old one.
  m_HighScoreAnimation.Kill();
  Text* label = m_HighScoreLabel.Get();
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  if (label == nullptr || tweens == nullptr) {
    return;
  }
  if (UI::ReducedMotionNow()) {
    return;  // nothing blinks for a player who asked for less motion
  }
  m_HighScoreAnimation = tweens->CreateSequence(GetGameObject().GetHandle());
  // One loop lasts 2 seconds: down to 0.5 in the first, back to 1 in the second. Ending at full
  // alpha lets the next loop begin without a jump.
  m_HighScoreAnimation.Append(UiTween::Alpha(*tweens, *label, BLINK_ALPHA, BLINK_SECONDS).SetEase(Ease::Linear))
      .Append(UiTween::Alpha(*tweens, *label, 1.0f, BLINK_SECONDS).SetEase(Ease::Linear))
      .SetLoops(-1)
      .Play();
}

}  // namespace kolva
