#include "app/GameContent.hpp"

#include "app/ShowcasePanel.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/UiComponents.hpp"
#include "services/ServicesComponents.hpp"
#include "ui/UIComponents.hpp"
#include "world/SunMoonController.hpp"

namespace kolva {

GameContent::GameContent()
    : m_Registry(std::make_unique<ComponentRegistry>()), m_Library(std::make_unique<TemplateLibrary>(*m_Registry)) {
  RegisterAllComponents(*m_Registry);
}

void GameContent::RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
  RegisterServicesComponents(registry);
  RegisterGameUiComponents(registry);
  SunMoonController::Register(registry);
  ShowcasePanel::Register(registry);
}

bool GameContent::Load(const std::string& dataDir, DataReport& report) {
  return m_Library->LoadFolder(dataDir + "/templates", report);
}

}  // namespace kolva
