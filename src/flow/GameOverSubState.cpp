#include "flow/GameOverSubState.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "core/RunJournal.hpp"
#include "flow/GameplayState.hpp"
#include "flow/WorldRasters.hpp"
#include "hud/UIGameplayPanel.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "player/Player.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "services/Telemetry.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

/// Sets the rider's running look, when it is drawn with an animation.
void SetRunning(const Handle<Animator>& animator, bool running) {
  // The handle gives nullptr once the animator is gone, so the tween callbacks may call this late.
  if (Animator* a = animator.Get(); a != nullptr && a->GetController() != nullptr) {
    a->SetBool(GameOverSubState::IS_RUNNING, running);
  }
}

}  // namespace

void GameOverSubState::HandleEnter(AState* /*prevState*/) {
  ++m_Visit;
  WorldRasters::Hold(WorldRasters::RESULTS, EPrefab::LeaderboardsObjects);
  m_Skipped = false;
  m_DiedAt = Game::Instance()->GetEngine().GetClock().GetTime();
  GameplayState& run = *m_ParentState;
  if (UIGameplayPanel* hud = run.GameplayPanel()) {
    hud->SetPauseButtonVisibility(false);
  }
  if (World* world = Game::World()) {
    world->StopSpawning();
  }
  // A watched run is a run played again: it keeps nothing.
  const bool watched = run.Runs().IsWatching();
  run.EndRun();
  if (!watched) {
    KeepTheRun(run);
  }
  GameObject* rider = Game::Prefabs().InstantiatePrefab(EPrefab::VarrekObject, nullptr);
  m_VarrekObject = Handle<GameObject>(rider);
  m_VarrekAnimator = Handle<Animator>(rider != nullptr ? rider->GetComponentInChildren<Animator>(true) : nullptr);
  if (rider != nullptr) {
    rider->GetTransform().SetPosition({RIDER_START_X, RIDER_START_Y});
  }
  PlayOutro();
}

void GameOverSubState::KeepTheRun(GameplayState& run) {
  Telemetry& telemetry = Game::Telemetry();
  telemetry.RegisterEvent(telemetry.RaceOverKey());
  SettingsManager& settings = Game::Settings();
  const int points = run.Points();
  const std::optional<int> best =
      settings.LoadScoreSetting(SettingsManager::HIGHSCORE, "replaced by this run's " + std::to_string(points));
  // Both reach the disk together, at the end of this step (the store saves
  // once per step), so a kill never leaves the last score without its best.
  settings.SaveSetting(SettingsManager::LASTSCORE, std::to_string(points));
  if (!best.has_value() || points > *best) {
    settings.SaveSetting(SettingsManager::HIGHSCORE, std::to_string(points));
  }
  Game::Platform().ReportScore(points, {}, {});
  if (RunJournal* journal = Game::Instance()->GetEngine().FindSystem<RunJournal>()) {
    const Player* steed = Game::Player();
    RunResult result;
    result.Points = points;
    result.Level = run.Level();
    result.Loop = run.Loop();
    result.Seconds = static_cast<float>(Game::Instance()->GetEngine().GetClock().GetTime() - run.GetRunStartTime());
    result.KilledBy = steed != nullptr ? steed->GetKilledBy() : std::string();
    journal->RecordRunEnd(std::move(result));
  }
}

void GameOverSubState::PlayOutro() {
  UIGameplayPanel* hud = m_ParentState->GameplayPanel();
  const RectTransform* panelRect = hud != nullptr ? hud->GetGameObject().GetComponent<RectTransform>() : nullptr;
  const float panelHeight = panelRect != nullptr ? panelRect->GetCurrentHeight() : 0.0f;
  m_OutroSequence.Kill();
  TweenManager* tweens = Game::Instance()->GetEngine().FindSystem<TweenManager>();
  if (tweens == nullptr) {
    OnOutroEnded();
    return;
  }
  // The sequence lives on the HUD: leaving the run destroys it with it.
  m_OutroSequence = tweens->CreateSequence(hud != nullptr ? hud->GetGameObject().GetHandle() : ObjectHandle{});
  Player* steed = Game::Player();
  const bool inPit = steed != nullptr && steed->FellIntoPit();
  if (steed != nullptr && !inPit) {
    // Made after the death's own slide, so it decides where the steed ends;
    // like the slide it waits while the moment of the death is shown, and
    // the steed is at rest when the sign starts to drop, as it always was.
    m_OutroSequence.Insert(Player::DEATH_HOLD,
                           tweens->LocalMoveX(steed->GetTransform(), OUTRO_X, OUTRO_MOVE_TIME - Player::DEATH_HOLD)
                               .SetEase(Ease::OutQuint));
  }
  if (GameObject* rider = m_VarrekObject.Get()) {
    // Over a fall the rider stops at the hole's edge.
    const float riderEnd = inPit ? steed->GetPitX() - RIDER_PIT_GAP : OUTRO_X;
    TweenHandle run = tweens->LocalMoveX(rider->GetTransform(), riderEnd, OUTRO_MOVE_TIME);
    run.SetEase(Ease::Linear)
        .OnStart([animator = m_VarrekAnimator]() {
          SetRunning(animator, true);
          Game::Audio().PlaySound(ESound::Varrek_PassBy);
        })
        .OnComplete([animator = m_VarrekAnimator]() { SetRunning(animator, false); });
    m_OutroSequence.Insert(0.0f, run);
  }
  if (RectTransform* sign = hud != nullptr ? hud->GameOverSign() : nullptr) {
    const float end = SignEnd(*hud, panelHeight, sign->GetCurrentHeight());
    Handle<RectTransform> target(sign);
    TweenHandle drop = tweens->To(
        sign->GetGameObject().GetHandle(), [target]() { return target.Get()->GetAnchoredPosition().y; },
        [target](float y) {
          RectTransform* rect = target.Get();
          rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, y});
        },
        end, SIGN_DROP_TIME);
    m_OutroSequence.Insert(OUTRO_MOVE_TIME, drop.SetEase(Ease::Linear));
  }
  m_OutroSequence.InsertCallback(OUTRO_MOVE_TIME + SIGN_DROP_TIME, [this, asked = m_Visit]() {
    if (asked != m_Visit) {
      return;
    }
    UI& ui = Game::UI();
    ui.TargetFadeOut(ui.GetFadeOutImage(), [this, asked]() {
      if (asked == m_Visit) {
        OnOutroEnded();
      }
    });
  });
  m_OutroSequence.Play();
}

float GameOverSubState::SignEnd(const UIGameplayPanel& hud, float panelHeight, float signHeight) {
  // The middle of the panel, as the sign always hung...
  const float middle = -0.5f * panelHeight - 0.5f * signHeight;
  const auto* panel = hud.GetGameObject().GetComponent<RectTransform>();
  const Canvas* canvas = panel != nullptr ? panel->FindCanvas() : nullptr;
  const float aspect = Game::Instance()->GetEngine().GetDevice().GetAspectRatio();
  if (canvas == nullptr || aspect <= 0.0f) {
    return middle;
  }
  // ... unless the steed would be under it: on a screen taller than 16:9
  // the world stands lower on the panel. The sign's bottom stays above the
  // top of a standing steed (the world is drawn over the whole canvas
  // height, the camera at the world's origin).
  const float viewHeight = Camera::VIEW_WIDTH / aspect;
  const float canvasHeight = canvas->GetCanvasRect().height;
  const float steedTop = (STEED_TOP_Y + 0.5f * viewHeight) / viewHeight * canvasHeight;
  const float panelTop = panel->GetRect().YMax();
  const float clear = steedTop + SIGN_CLEARANCE - panelTop;
  // Never above the panel's own top edge: the whole sign stays in sight.
  return std::min(std::max(middle, clear), -signHeight);
}

void GameOverSubState::HandleUpdate() {
  if (m_Skipped || Game::Instance() == nullptr) {
    return;
  }
  Engine& engine = Game::Instance()->GetEngine();
  if (engine.GetClock().GetTime() - m_DiedAt < SKIP_AFTER) {
    return;
  }
  const Input& input = engine.GetInput();
  if (input.WasPointerPressed() || input.WasAnyKeyPressed() || input.WasAnyGamepadButtonPressed()) {
    SkipToResults();
  }
}

void GameOverSubState::SkipToResults() {
  m_Skipped = true;
  m_OutroSequence.Kill();
  UI& ui = Game::UI();
  // The fade replaces the outro's own when that has begun (from where it stands).
  ui.TargetFadeOut(ui.GetFadeOutImage(), [this, asked = m_Visit]() {
    if (asked == m_Visit) {
      OnOutroEnded();
    }
  });
}

void GameOverSubState::OnOutroEnded() {
  if (GameObject* world = Game::Prefabs().GetInstance(Game::Instance()->CurrentWorldPrefab)) {
    world->SetActive(false);
  }
  Game::Instance()->States->TransitionTo(EState::Leaderboards);
}

void GameOverSubState::HandleLeave(AState* /*nextState*/) {
  // Raised on leaving too, so a fade still under way finds another number and cannot enter the
  // results.
  ++m_Visit;
  Game::Prefabs().DestroyInstance(EPrefab::VarrekObject);
  m_VarrekObject.Reset();
  m_VarrekAnimator.Reset();
  if (World* world = Game::World()) {
    world->RefreshObjects();
  }
}

}  // namespace kolva
