#include "flow/LeaderboardsState.hpp"

#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/DailyRun.hpp"
#include "flow/GameplayState.hpp"
#include "flow/LeaderboardsCard.hpp"
#include "flow/UILeaderboardsScreen.hpp"
#include "flow/WorldRasters.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"

namespace kolva {

void LeaderboardsState::HandleEnter(AState* /*prevState*/) {
  ++m_Visit;
  // From here a run starts again (Retry) or the title shows.
  WorldRasters::Hold(WorldRasters::NEXT, WorldRasters::NextWorld(0));
  WorldRasters::Hold(WorldRasters::STEED, EPrefab::PlayerObject);
  WorldRasters::Hold(WorldRasters::TITLE, EPrefab::TitleScreenObjects);
  m_LeaderboardsCard = Handle<LeaderboardsCard>(
      Game::Prefabs().InstantiatePrefabAs<LeaderboardsCard>(EPrefab::LeaderboardsObjects, nullptr));
  UI& ui = Game::UI();
  m_LeaderboardsScreen = Handle<UILeaderboardsScreen>(
      dynamic_cast<UILeaderboardsScreen*>(ui.InstantiatePanel(EUIPanel::LeaderboardsScreen, true)));
  if (UILeaderboardsScreen* screen = m_LeaderboardsScreen.Get()) {
    screen->Init();
    screen->OnRetryClicked.Subscribe<&LeaderboardsState::HandleRetryClicked>(this);
    screen->OnLeaderboardsClicked.Subscribe<&LeaderboardsState::HandleLeaderboardsClicked>(this);
    screen->OnReturnClicked.Subscribe<&LeaderboardsState::HandleReturnClicked>(this);
    screen->OnWatchClicked.Subscribe<&LeaderboardsState::HandleWatchClicked>(this);
    if (const GameplayState* gameplay = Gameplay()) {
      const std::optional<CalendarDate>& daily = gameplay->Runs().GetDailyDate();
      screen->ShowTodaysBest(daily ? std::optional<int>(DailyRun::BestOf(Game::Settings(), *daily)) : std::nullopt);
      screen->ShowWatch(gameplay->Runs().HasEndedRun());
    }
  } else {
    Log::Error("LeaderboardsState: there is no results panel (UILeaderboardsScreen); the results cannot be left");
  }
  // Retry comes first on the panel, selected (its glow shows) as the screen
  // fades in: Enter or the pad's south button plays again at once. The
  // buttons act from the start: a player who wants another go does not wait
  // for the fade (a press takes the fade over, from where it stands).
  if (UILeaderboardsScreen* screen = m_LeaderboardsScreen.Get()) {
    if (UiSystem* uiSystem = screen->GetEngine().FindSystem<UiSystem>()) {
      uiSystem->GetEventSystem().SelectFirst(&screen->GetGameObject());
    }
  }
  m_Interactable = true;
  ui.TargetFadeIn(ui.GetFadeOutImage(), [this, asked = m_Visit]() {
    if (asked != m_Visit) {
      return;
    }
    if (LeaderboardsCard* card = m_LeaderboardsCard.Get()) {
      card->ThrowKolva();
    }
  });
}

void LeaderboardsState::HandleUpdate() {
  // Escape (or the pad's east button) is the title screen's button.
  const UILeaderboardsScreen* screen = m_LeaderboardsScreen.Get();
  const UiSystem* uiSystem = screen != nullptr ? screen->GetEngine().FindSystem<UiSystem>() : nullptr;
  if (m_Interactable && uiSystem != nullptr && uiSystem->GetEventSystem().WasCancelPressed()) {
    HandleReturnClicked();
  }
}

GameplayState* LeaderboardsState::Gameplay() const {
  FiniteStateMachine* machine = GetParent();
  return machine != nullptr ? dynamic_cast<GameplayState*>(machine->GetState(EState::Gameplay)) : nullptr;
}

void LeaderboardsState::HandleRetryClicked() {
  if (!m_Interactable) {
    return;
  }
  m_Interactable = false;
  // After today's run (played or watched) the retry is today's run again.
  if (GameplayState* gameplay = Gameplay(); gameplay != nullptr && gameplay->Runs().IsDailyRun()) {
    gameplay->Runs().PlayDailyNext(Game::Instance()->GetEngine().GetDevice().GetToday());
  }
  Game::Audio().StopMusic(RETRY_MUSIC_FADE);
  LeaveFor(static_cast<int>(EState::Gameplay));
}

void LeaderboardsState::HandleWatchClicked() {
  GameplayState* gameplay = Gameplay();
  if (!m_Interactable || gameplay == nullptr || !gameplay->Runs().HasEndedRun()) {
    return;
  }
  m_Interactable = false;
  gameplay->Runs().WatchNext(gameplay->Runs().GetRecorder().GetRecording());
  Game::Audio().StopMusic(RETRY_MUSIC_FADE);
  LeaveFor(static_cast<int>(EState::Gameplay));
}

void LeaderboardsState::HandleLeaderboardsClicked() {
  // The flag stays set here because the screen is not left: the player can open the leaderboards
  // again, or go on to retry or return.
  if (m_Interactable) {
    Game::Platform().DisplayLeaderboards();
  }
}

void LeaderboardsState::HandleReturnClicked() {
  if (!m_Interactable) {
    return;
  }
  m_Interactable = false;
  // The music goes on: the title keeps whatever plays.
  LeaveFor(static_cast<int>(EState::TitleScreen));
}

void LeaderboardsState::LeaveFor(int next) {
  UI& ui = Game::UI();
  // The next screen's images are made behind the fade.
  ui.PreparePanel(next == static_cast<int>(EState::Gameplay) ? EUIPanel::GameplayScreen : EUIPanel::TitleScreen);
  ui.TargetFadeOut(ui.GetFadeOutImage(), [this, next, asked = m_Visit]() {
    if (asked == m_Visit) {
      if (FiniteStateMachine* machine = GetParent()) {
        machine->TransitionTo(next);
      }
    }
  });
}

void LeaderboardsState::HandleLeave(AState* /*nextState*/) {
  ++m_Visit;
  m_Interactable = false;
  Game::Prefabs().DestroyInstance(EPrefab::LeaderboardsObjects);
  WorldRasters::Release(WorldRasters::RESULTS);
  if (UILeaderboardsScreen* screen = m_LeaderboardsScreen.Get()) {
    screen->OnReturnClicked.Unsubscribe<&LeaderboardsState::HandleReturnClicked>(this);
    screen->OnLeaderboardsClicked.Unsubscribe<&LeaderboardsState::HandleLeaderboardsClicked>(this);
    screen->OnRetryClicked.Unsubscribe<&LeaderboardsState::HandleRetryClicked>(this);
    screen->OnWatchClicked.Unsubscribe<&LeaderboardsState::HandleWatchClicked>(this);
  }
  Game::UI().DestroyPanel(EUIPanel::LeaderboardsScreen);
  m_LeaderboardsScreen.Reset();
  m_LeaderboardsCard.Reset();
}

}  // namespace kolva
