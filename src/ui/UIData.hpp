#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/UIBorderSetting.hpp"
#include "ui/UIPrefabDatabaseEntry.hpp"

namespace kolva {

class DataReport;
class TemplateLibrary;

/// The UI's authored tables, read from `<data>/ui.json`:
///
///     {"panels": [{"PrefabID": "OptionsScreen", "PrefabObject": "UIOptionsCard"}],
///      "borderSettings": [{"Background": "ui/borders/meadow_background",
///                          "BordersVisible": true, "AspectRatioLimit": 1.78,
///                          "UsableIn169": false}]}
///
/// A border setting may also name "LeftBorder" and "RightBorder" sprites.
struct UIData final {
  static constexpr const char* FILE_NAME = "ui.json";

  std::vector<UIPrefabDatabaseEntry> Panels;
  std::vector<UIBorderSetting> BorderSettings;
  /// Index in the file's "panels" array of each row of Panels (for messages).
  std::vector<std::size_t> PanelRows;

  /// Reads and checks the file. Each problem is one message in `report`
  /// (file, JSON path, what was expected): an unknown panel id, an id on two
  /// rows, a sprite that `<dataDir>/sprites` does not hold, a field of the
  /// wrong type or an unknown one. Rows with a problem are left out. False
  /// when there was any problem.
  static bool Load(const std::string& dataDir, UIData& out, DataReport& report);

  /// Reports every panel row whose template `library` does not hold. False
  /// when there was any.
  bool CheckTemplates(const TemplateLibrary& library, DataReport& report) const;
};

}  // namespace kolva
