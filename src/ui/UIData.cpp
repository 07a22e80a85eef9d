/*
 * Turns ui.json into the panel and border tables and later checks the panel rows against the
 * template library. Loading opens the file, walks the two arrays row by row and keeps a row only
 * when its fields pass, so a bad row costs a message and not the rest of the table. Template names
 * are checked in a separate call because that needs a library, which loading does not take. Both
 * steps share the row indices recorded while loading, so that later messages still point at the
 * right place in the file.
 */
#include "ui/UIData.hpp"

#include <filesystem>
#include <set>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

namespace {

// A sprite name ("ui/borders/oak_left") that the sprite folder holds, or empty.
bool ReadSprite(const DataNode& row, std::string_view key, const std::string& dataDir, std::string& out) {
  // A missing or empty optional name is accepted and leaves out untouched, so the caller's default
  // stays.
  std::string name;
  if (!row.GetString(key, name, Presence::Optional) || name.empty()) {
    return true;
  }
  // With an error code the lookup does not throw; a path that cannot be examined counts as a
  // missing sprite.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(dataDir) / "sprites" / (name + ".svg"), ec)) {
    row.Child(key).Error("expected the name of a sprite of sprites/, got \"" + name + "\", which has no SVG file");
    return false;
  }
  out = name;
  return true;
}

void LoadPanels(const DataNode& root, UIData& out) {
  DataNode rows;
  if (!root.GetArray("panels", rows)) {
    return;
  }
  std::set<EUIPanel> seen;
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    const DataNode row = rows.At(i);
    UIPrefabDatabaseEntry entry;
    std::string id;
    // The reads are done before any of them is judged, so one pass over the file reports the
    // several problems a row may have.
    const bool hasId = row.GetString("PrefabID", id);
    const bool hasTemplate = row.GetString("PrefabObject", entry.PrefabObject);
    const bool known = row.ReportUnusedFields("a panel row") == 0;
    if (!hasId || !hasTemplate || !known) {
      continue;
    }
    const auto panel = EUIPanelFromName(id);
    if (!panel) {
      row.Child("PrefabID")
          .Error(
              "expected the name of a panel id (TitleScreen, GameplayScreen, OptionsScreen, "
              "LeaderboardsScreen or SplashScreen), got \"" +
              id + "\"");
      continue;
    }
    // Only rows that got this far claim an id: a row dropped above for a missing template does not
    // make a later row with the same id a duplicate.
    if (!seen.insert(*panel).second) {
      row.Child("PrefabID").Error("expected each panel id once, but " + id + " stands on an earlier row too");
      continue;
    }
    entry.PrefabID = *panel;
    out.Panels.push_back(entry);
    // Dropped rows shift the indices: if row 0 is bad and row 1 good, Panels[0] pairs with
    // PanelRows[0] = 1, and a later message names /panels/1.
    out.PanelRows.push_back(i);
  }
}

void LoadBorderSettings(const DataNode& root, const std::string& dataDir, UIData& out) {
  DataNode rows;
  if (!root.GetArray("borderSettings", rows)) {
    return;
  }
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    const DataNode row = rows.At(i);
    UIBorderSetting setting;
    bool ok = ReadSprite(row, "Background", dataDir, setting.Background);
    // The read stands left of && so that it runs, and reports, even when an earlier field has
    // already failed.
    ok = ReadSprite(row, "LeftBorder", dataDir, setting.LeftBorder) && ok;
    ok = ReadSprite(row, "RightBorder", dataDir, setting.RightBorder) && ok;
    ok = row.GetBool("BordersVisible", setting.BordersVisible) && ok;
    ok = row.GetFloatInRange("AspectRatioLimit", 0.1f, 10.0f, setting.AspectRatioLimit) && ok;
    ok = row.GetBool("UsableIn169", setting.UsableIn169) && ok;
    ok = row.ReportUnusedFields("a border setting") == 0 && ok;
    if (ok) {
      out.BorderSettings.push_back(setting);
    }
  }
}

}  // namespace

bool UIData::Load(const std::string& dataDir, UIData& out, DataReport& report) {
  // The report may already hold errors from elsewhere, so success means that the count did not
  // grow here.
  const std::size_t before = report.GetErrorCount();
  DataFile file;
  if (!file.Load((std::filesystem::path(dataDir) / FILE_NAME).string(), report, FILE_NAME)) {
    return false;
  }
  const DataNode root = file.GetRoot(report);
  LoadPanels(root, out);
  LoadBorderSettings(root, dataDir, out);
  root.ReportUnusedFields();
  return report.GetErrorCount() == before;
}

bool UIData::CheckTemplates(const TemplateLibrary& library, DataReport& report) const {
  bool ok = true;
  for (std::size_t i = 0; i < Panels.size(); ++i) {
    if (library.Find(Panels[i].PrefabObject) == nullptr) {
      // PanelRows is filled only by Load; for a table put together another way the row's own index
      // is used.
      const std::size_t row = i < PanelRows.size() ? PanelRows[i] : i;
      report.AddError(FILE_NAME, "/panels/" + std::to_string(row) + "/PrefabObject",
                      "expected a template of templates/, got \"" + Panels[i].PrefabObject + "\"");
      ok = false;
    }
  }
  return ok;
}

}  // namespace kolva
