/*
 * Starts from the default gravity and replaces it only with an authored vector whose y is below 0,
 * so Load hands back usable settings even when the file fails to load or a value is refused.
 */
#include "platform/physics/PhysicsSettings.hpp"

#include <fmt/format.h>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"

namespace kolva {

bool PhysicsSettings::Read(const DataNode& root) {
  DataReport* report = root.GetReport();
  // The report may already hold errors from elsewhere, so success means the count did not grow
  // here: 2 errors before and 2 after still returns true.
  const std::size_t before = report != nullptr ? report->GetErrorCount() : 0;
  if (!root.IsObject()) {
    root.ExpectedError("an object such as {\"gravity\": [0, -9.81]}");
    return false;
  }
  Vec2 gravity;
  if (root.GetVec2("gravity", gravity, Presence::Optional)) {
    if (gravity.y < 0.0f) {
      m_Gravity = gravity;
    } else {
      // The steed would rise from every jump and never come down.
      root.Child("gravity").Error(
          fmt::format("expected a gravity that pulls down (y below 0), got [{}, {}]; the "
                      "default [0, -9.81] is used",
                      gravity.x, gravity.y));
    }
  }
  root.ReportUnusedFields("physics settings");
  return report == nullptr || report->GetErrorCount() == before;
}

PhysicsSettings PhysicsSettings::Load(const std::string& path, DataReport& report) {
  PhysicsSettings settings;
  DataFile file;
  if (file.Load(path, report)) {
    settings.Read(file.GetRoot(report));
  }
  return settings;
}

}  // namespace kolva
