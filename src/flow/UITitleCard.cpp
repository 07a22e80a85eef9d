/*
 * Runs the title screen's panel: it connects named button clicks to events and slides the logo
 * between two heights. Register binds the template's fields to the handles, and Awake uses them to
 * lay out the button column and put the four handlers on the object's ButtonHandlers. A click then
 * goes through its handler, which plays a sound and raises an event for whoever subscribed.
 * ShowLogo and HideLogo share MoveLogo, which reports completion through a callback.
 */
#include "flow/UITitleCard.hpp"

#include "core/Game.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiTween.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva {

void UITitleCard::Register(ComponentRegistry& registry) {
  registry.Register<UITitleCard>("UITitleCard", [](UITitleCard& card, ComponentData& data) {
    data.GetComponentRef("m_Logo", card.m_Logo);
    data.GetComponentRef("m_ButtonHolder", card.m_ButtonHolder);
    data.GetObjectRef("m_LeaderboardsButton", card.m_LeaderboardsButton);
  });
}

void UITitleCard::Awake() {
  if (auto* handlers = GetGameObject().GetComponent<ButtonHandlers>()) {
    // The stored callbacks hold a handle instead of `this` and look the card up at each click, so
    // a click that arrives when the handle yields nothing is ignored.
    const Handle<UITitleCard> self(this);
    auto bind = [self](void (UITitleCard::*handler)()) {
      return [self, handler]() {
        if (UITitleCard* card = self.Get()) {
          (card->*handler)();
        }
      };
    };
    handlers->Add("HandleStartClicked", bind(&UITitleCard::HandleStartClicked));
    handlers->Add("HandleDailyClicked", bind(&UITitleCard::HandleDailyClicked));
    handlers->Add("HandleOptionsClicked", bind(&UITitleCard::HandleOptionsClicked));
    handlers->Add("HandleLeaderboardsClicked", bind(&UITitleCard::HandleLeaderboardsClicked));
  } else {
    Log::Error("UITitleCard on '{0}': the card has no ButtonHandlers; its buttons do nothing",
               GetGameObject().GetName());
  }
  if (VerticalLayoutGroup* holder = m_ButtonHolder.Get()) {
    holder->SetSpacing(BUTTON_HOLDER_SPACING);
  }
  if (GameObject* leaderboards = m_LeaderboardsButton.Get()) {
    leaderboards->SetActive(false);
  }
  // Rebuilt last, so that the layout is computed with both the new spacing and the leaderboards
  // button already inactive.
  if (VerticalLayoutGroup* holder = m_ButtonHolder.Get()) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(holder->GetGameObject());
  }
}

void UITitleCard::ShowLogo(std::function<void()> onLogoShown) {
  MoveLogo(LOGO_SHOWN_Y, std::move(onLogoShown));
}

void UITitleCard::HideLogo(std::function<void()> onLogoHidden) {
  MoveLogo(LOGO_HIDDEN_Y, std::move(onLogoHidden));
}

// Changes only y; the anchored x stays. Without a TweenManager the logo jumps: ShowLogo puts it
// straight at y = -15 and `done` runs before ShowLogo returns. Without a logo nothing moves, but
// `done` still runs, so a caller waiting for it goes on.
void UITitleCard::MoveLogo(float y, std::function<void()> done) {
  RectTransform* logo = m_Logo.Get();
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  if (logo == nullptr || tweens == nullptr) {
    if (logo != nullptr) {
      logo->SetAnchoredPosition({logo->GetAnchoredPosition().x, y});
    }
    if (done) {
      done();
    }
    return;
  }
  UiTween::AnchoredPositionY(*tweens, *logo, y, LOGO_MOVE_SECONDS).SetEase(Ease::Linear).OnComplete(std::move(done));
}

void UITitleCard::HandleStartClicked() {
  Game::Audio().PlaySound(ESound::Game_Start);
  OnStartClicked.Raise();
}

void UITitleCard::HandleDailyClicked() {
  Game::Audio().PlaySound(ESound::Game_Start);
  OnDailyClicked.Raise();
}

void UITitleCard::HandleOptionsClicked() {
  OnButtonClicked();
  OnOptionsClicked.Raise();
}

void UITitleCard::HandleLeaderboardsClicked() {
  OnButtonClicked();
  OnLeaderboardsClicked.Raise();
}

void UITitleCard::OnButtonClicked() {
  Game::Audio().PlaySound(ESound::UI_Click);
}

}  // namespace kolva
