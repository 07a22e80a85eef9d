/*
 * Shows a run's state and turns buttons, keys and focus loss into pause, resume and return. Awake
 * puts the three click handlers on the panel's ButtonHandlers, and Update and OnApplicationFocus
 * call the same methods, so every route makes the same changes. Whether the panel is paused is not
 * stored in a field: Update reads it from the overlay's active flag, which the click methods set.
 * Popups work through a queue of hide times that ShowPopup fills and Update empties. Returning to
 * the title is split in two, with the last part run when the fade ends.
 */
#include "hud/UIGameplayPanel.hpp"

#include <algorithm>
#include <charconv>

#include "core/EGameState.hpp"
#include "core/EState.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/Player.hpp"
#include "services/Localization.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

void Show(GameObject* object, bool shown) {
  if (object != nullptr) {
    object->SetActive(shown);
  }
}

/// Appends the decimal digits of `value` without making a string of them.
void AppendDigits(std::string& out, int value) {
  // Sixteen characters hold any 32-bit int, the longest being -2147483648 with 11. Should the
  // conversion fail, nothing is appended.
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, ec == std::errc() ? end : digits);
}

}  // namespace

void UIGameplayPanel::Register(ComponentRegistry& registry) {
  registry.Register<UIGameplayPanel>("UIGameplayPanel", [](UIGameplayPanel& hud, ComponentData& data) {
    data.GetComponentRef("m_Points", hud.m_Points);
    data.GetComponentRef("m_Level", hud.m_Level);
    data.GetComponentRef("m_PointsPopup", hud.m_PointsPopup);
    data.GetComponentRef("m_PointsPopupFace", hud.m_PointsPopupFace, Presence::Optional);
    data.GetComponentRef("m_cooldownBar", hud.m_cooldownBar);
    data.GetObjectRef("m_CooldownBarRoot", hud.m_CooldownBarRoot, Presence::Optional);
    data.GetComponentRef("m_GameOver", hud.m_GameOver);
    data.GetObjectRef("m_PauseButton", hud.m_PauseButton);
    data.GetObjectRef("m_PauseLabel", hud.m_PauseLabel);
    data.GetObjectRef("m_ResumeButton", hud.m_ResumeButton, Presence::Optional);
  });
}

void UIGameplayPanel::Awake() {
  m_PopupHides.reserve(8);
  m_PopupText.reserve(48);
  auto* handlers = GetGameObject().GetComponent<ButtonHandlers>();
  if (handlers == nullptr) {
    Log::Error("UIGameplayPanel on '{0}': the panel has no ButtonHandlers; its buttons do nothing",
               GetGameObject().GetName());
    return;
  }
  // The callbacks keep a handle and not a bare pointer, so a click that arrives after the panel is
  // gone finds null and does nothing.
  const Handle<UIGameplayPanel> self(this);
  auto bind = [self](void (UIGameplayPanel::*handler)()) {
    return [self, handler]() {
      if (UIGameplayPanel* hud = self.Get()) {
        (hud->*handler)();
      }
    };
  };
  handlers->Add(PAUSE_HANDLER, bind(&UIGameplayPanel::OnPauseClicked));
  handlers->Add(RESUME_HANDLER, bind(&UIGameplayPanel::OnResumeClicked));
  handlers->Add(RETURN_HANDLER, bind(&UIGameplayPanel::OnReturnClicked));
}

EventSystem* UIGameplayPanel::Events() const {
  return UiSystem::FindEventSystem(GetEngine());
}

void UIGameplayPanel::OnEnable() {
  if (EventSystem* events = Events()) {
    // Paired with RemoveNavigationScope in OnDisable. Update answers the pause keys only while
    // this object is the current scope.
    events->PushNavigationScope(GetGameObject());
    // A run starts with nothing selected: the south button is the steed's.
    events->ClearSelection();
  }
}

void UIGameplayPanel::OnDisable() {
  if (EventSystem* events = Events()) {
    events->RemoveNavigationScope(GetGameObject());
  }
}

void UIGameplayPanel::SetPoints(const std::string& val) {
  if (Text* points = m_Points.Get()) {
    points->SetText(val);
  }
}

void UIGameplayPanel::SetPoints(int val) {
  SetPoints(std::to_string(val));  // a score fits the short-string buffer: nothing is allocated
}

void UIGameplayPanel::SetLevel(int loop, int level) {
  if (Text* label = m_Level.Get()) {
    label->SetText(std::to_string(loop) + "-" + std::to_string(level));
  }
}

void UIGameplayPanel::ShowPopup(int points) {
  Localization& l10n = Game::L10N();
  // The lookup is repeated only after a language change or while the word is empty, so a run of
  // apples reuses the stored text.
  if (m_PointsWordLanguage != l10n.CurrentLanguage() || m_PointsWord.empty()) {
    m_PointsWordLanguage = l10n.CurrentLanguage();
    m_PointsWord = l10n.GetText(POINTS_KEY);
  }
  // Built in a member string whose capacity is kept between popups. With 10 points and the word "
  // points" it reads "+10 points"; any space has to come from the word itself.
  m_PopupText.assign("+");
  AppendDigits(m_PopupText, points);
  m_PopupText.append(m_PointsWord);
  if (Text* popup = m_PointsPopup.Get()) {
    popup->SetText(m_PopupText);
    popup->GetGameObject().SetActive(true);
  }
  if (Text* face = m_PointsPopupFace.Get()) {
    face->SetText(m_PopupText);
  }
  // What a routine waiting one second per popup would do, without making a
  // routine per apple: every popup hides the label once, a second after it.
  m_PopupHides.push_back(GetEngine().GetClock().GetTime() + POPUP_SECONDS);
}

void UIGameplayPanel::SetCooldownBarFill(float fill) {
  Image* bar = m_cooldownBar.Get();
  if (bar == nullptr) {
    return;
  }
  // A template without a separate root object has the bar's own object switched instead.
  GameObject* root = m_CooldownBarRoot ? m_CooldownBarRoot.Get() : &bar->GetGameObject();
  const bool running = fill < 1.0f;
  root->SetActive(running);
  // A fill of 0.4 shows the bar and sets it; a fill of 1 only hides it and leaves the old amount
  // on the image.
  if (running) {
    bar->SetFillAmount(fill);
  }
}

void UIGameplayPanel::SetPauseButtonVisibility(bool val) {
  Show(m_PauseButton.Get(), val);
}

void UIGameplayPanel::OnPauseClicked() {
  // These two flags are also the panel's record of being paused, so they must change together with
  // Game::SetIsPaused. Repeating the call while paused sets the same values again.
  Show(m_PauseButton.Get(), false);
  Show(m_PauseLabel.Get(), true);
  Game::SetIsPaused(true);
  if (EventSystem* events = Events()) {
    GameObject* resume = m_ResumeButton.Get();
    Button* button = resume != nullptr ? resume->GetComponent<Button>() : nullptr;
    if (button != nullptr) {
      events->SetSelected(button);
    } else {
      // Without a resume button in the template, the selection falls to whatever SelectFirst finds
      // under the overlay, so that a gamepad still has a starting point.
      events->SelectFirst(m_PauseLabel.Get());
    }
  }
}

void UIGameplayPanel::OnResumeClicked() {
  Show(m_PauseButton.Get(), true);
  Show(m_PauseLabel.Get(), false);
  Game::SetIsPaused(false);
  if (EventSystem* events = Events()) {
    events->ClearSelection();
  }
}

void UIGameplayPanel::OnReturnClicked() {
  // Time runs again first: the fade below runs on game time.
  Show(m_PauseLabel.Get(), false);
  Game::SetIsPaused(false);
  if (EventSystem* events = Events()) {
    events->ClearSelection();
  }
  if (Player* steed = Game::Player()) {
    steed->StopGame();
    // The steed runs off to the right while the screen fades.
    if (TweenManager* tweens = GetEngine().FindSystem<TweenManager>()) {
      tweens->LocalMoveX(steed->GetTransform(), STEED_EXIT_X, STEED_EXIT_TIME).SetEase(Ease::OutQuint);
    }
    steed->SetPlayerState(false);  // out of play, running look, no points tick
  }
  Game& game = *Game::Instance();
  // Only the routines are stopped here. The world object stays active so that it remains visible
  // during the fade, and is hidden in the callback below.
  if (GameObject* world = Game::Prefabs().GetInstance(game.CurrentWorldPrefab)) {
    // Every routine on the world object stops: the World's spawning, and
    // whatever else runs on it.
    for (std::size_t i = 0; i < world->GetComponentCount(); ++i) {
      world->GetComponentAt(i).StopAllRoutines();
    }
  }
  // The callback captures nothing and looks up the game, world and prefab instance again when the
  // fade ends, so it does not depend on this panel or on the pointers used above still being
  // valid.
  Game::UI().FadeOut([]() {
    Game* root = Game::Instance();
    if (root == nullptr) {
      return;
    }
    // What is on screen goes back into its pools before the world is hidden.
    if (World* current = Game::World()) {
      current->RefreshObjects();
    }
    if (GameObject* current = Game::Prefabs().GetInstance(root->CurrentWorldPrefab)) {
      current->SetActive(false);
    }
    // Comes last, after the pools are refilled and the world is hidden, so the title state is
    // entered with the run already cleared away.
    root->States->TransitionTo(EState::TitleScreen);
  });
}

bool UIGameplayPanel::IsInGameLoop() {
  const Game* game = Game::Instance();
  // A missing game, state machine or sub-state machine counts as not in the loop, so focus loss
  // during start-up or on other screens pauses nothing.
  if (game == nullptr || game->States == nullptr ||
      game->States->CurrentStateId() != static_cast<int>(EState::Gameplay)) {
    return false;
  }
  const AState* gameplay = game->States->CurrentState();
  const FiniteStateMachine* subStates = gameplay != nullptr ? gameplay->SubStates() : nullptr;
  return subStates != nullptr && subStates->CurrentStateId() == static_cast<int>(EGameState::GameLoop);
}

void UIGameplayPanel::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus && IsInGameLoop()) {
    OnPauseClicked();
  }
}

void UIGameplayPanel::Update() {
  if (!m_PopupHides.empty()) {
    // A tolerance of a microsecond: a second of steps sums to a hair under 1.
    const double now = GetEngine().GetClock().GetTime() + 1e-6;
    std::size_t due = 0;
    // Each time is the clock plus the same constant, so the queue is already sorted and the scan
    // can stop at the first time not yet due. Apples at 5.0 and 5.4 hide the label at 6.0 and 6.4,
    // so one taken at 6.2 loses its popup after 0.2 s.
    while (due < m_PopupHides.size() && m_PopupHides[due] <= now) {
      ++due;
    }
    if (due > 0) {
      if (Text* popup = m_PointsPopup.Get()) {
        popup->GetGameObject().SetActive(false);
      }
      // Runs even when the label is gone, so passed times do not pile up in the queue.
      m_PopupHides.erase(m_PopupHides.begin(), m_PopupHides.begin() + static_cast<std::ptrdiff_t>(due));
    }
  }
  EventSystem* events = Events();
  // While another panel holds the navigation scope, the menu and cancel keys belong to that panel.
  if (events == nullptr || events->GetNavigationScope() != &GetGameObject()) {
    return;
  }
  const GameObject* overlay = m_PauseLabel.Get();
  const GameObject* pause = m_PauseButton.Get();
  // Read from the overlay and not from the game's pause flag, because FirstRunTips also pauses the
  // game, without the overlay. A menu press during that hold therefore opens the pause overlay.
  const bool paused = overlay != nullptr && overlay->IsActiveSelf();
  if (events->WasMenuPressed() || events->WasCancelPressed()) {
    if (paused) {
      OnResumeClicked();
    } else if (pause != nullptr && pause->IsActiveSelf()) {
      OnPauseClicked();
    }
  }
}

}  // namespace kolva
