/*
 * Holds the component registry and the template library built on it. The constructor registers
 * each module's components before a template can be loaded, and Load then reads the templates
 * folder and checks that the templates the game asks for by name are there.
 */
#include "app/GameContent.hpp"

#include <fmt/format.h>

#include "daynight/DayNightComponents.hpp"
#include "devtools/DevtoolsComponents.hpp"
#include "flow/FlowComponents.hpp"
#include "game/GameRootBuilder.hpp"
#include "hud/HudComponents.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/video/VideoComponents.hpp"
#include "player/PlayerComponents.hpp"
#include "services/ServicesComponents.hpp"
#include "ui/UIComponents.hpp"
#include "world/WorldComponents.hpp"

namespace kolva {

GameContent::GameContent()
    : m_Registry(std::make_unique<ComponentRegistry>()), m_Library(std::make_unique<TemplateLibrary>(*m_Registry)) {
  RegisterAllComponents(*m_Registry);
}

void GameContent::RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
  RegisterVideoComponents(registry);
  RegisterServicesComponents(registry);
  RegisterGameUiComponents(registry);
  RegisterDayNightComponents(registry);
  RegisterHudComponents(registry);
  RegisterFlowComponents(registry);
  RegisterWorldComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterDevtoolsComponents(registry);
}

std::span<const char* const> GameContent::RequiredTemplates() {
  // Static, because the returned span only points at the array, which must stay valid after the
  // call.
  static constexpr const char* NAMES[] = {GameRootBuilder::UI_TEMPLATE};
  return NAMES;
}

bool GameContent::Load(const std::string& dataDir, DataReport& report) {
  const std::string folder = dataDir + "/templates";
  // A failed folder does not end the load: the names are still looked up, so one report shows
  // broken files and missing templates together.
  bool ok = m_Library->LoadFolder(folder, report);
  for (const char* name : RequiredTemplates()) {
    if (m_Library->Find(name) == nullptr) {
      report.AddMessage(fmt::format(
          "{}: expected the template {}.json, which the game builds by name, but there is none", folder, name));
      ok = false;
    }
  }
  return ok;
}

}  // namespace kolva
