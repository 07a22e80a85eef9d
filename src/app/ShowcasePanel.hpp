#pragma once

#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class Image;
class Text;

/// The showcase panel's behaviour: its button ("handler":
/// "OnShowcaseClicked") counts clicks into m_ClicksLabel and fills m_Fill a
/// step further each time, starting over past full. Sits on the panel beside
/// a ButtonHandlers, whose handler it adds in Awake; both references are
/// template fields and may be empty (that part is then left alone).
class ShowcasePanel final : public Component {
 public:
  KOLVA_COMPONENT(ShowcasePanel, Component)

  /// The handler name the panel's button is bound to.
  static constexpr const char* CLICK_HANDLER = "OnShowcaseClicked";
  /// How much each click adds to the bar's fill.
  static constexpr float FILL_STEP = 0.1f;

  /// Registers "ShowcasePanel" (fields "m_ClicksLabel", "m_Fill") with `registry`.
  static void Register(ComponentRegistry& registry);

  /// Counts one click: the label shows "Clicks: <n>", the bar grows by FILL_STEP.
  void OnClicked();
  int GetClicks() const { return m_Clicks; }

  void Awake() override;

 private:
  Handle<Text> m_ClicksLabel;
  Handle<Image> m_Fill;
  int m_Clicks = 0;
};

}  // namespace kolva
