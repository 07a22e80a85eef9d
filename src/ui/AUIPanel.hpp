#pragma once

#include "platform/scene/Component.hpp"

namespace kolva {

/// Base of every screen panel (the title card, the HUD, the options card,
/// the results screen, the splash logos): the component the UI's registry
/// hands back from UI::InstantiatePanel, which callers cast to the panel
/// class they expect. It declares nothing of its own; the panel's object is
/// what UI::SetPanelVisibility shows and hides.
class AUIPanel : public Component {
 public:
  KOLVA_COMPONENT(AUIPanel, Component)

  ~AUIPanel() override = 0;
};

}  // namespace kolva
