#pragma once

#include <string>

#include "ui/EUIPanel.hpp"

namespace kolva {

/// One authored row of the UI's panel list (data/ui.json "panels").
struct UIPrefabDatabaseEntry final {
  /// Label of the row: always the name of PrefabID (UI::SetPanels sets it).
  std::string EntryName;
  EUIPanel PrefabID = EUIPanel::TitleScreen;
  /// Name of the panel's object template.
  std::string PrefabObject;
};

}  // namespace kolva
