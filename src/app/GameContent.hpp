#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/engine/EngineSystem.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

class DataReport;
class Engine;

/// The game's authored content for the whole run: the registry of every
/// component type that templates may name, and the template library loaded
/// from `<data>/templates`. An engine system (never stepped) so that it lives
/// exactly as long as the engine and outlives every scene object.
class GameContent final : public EngineSystem {
 public:
  GameContent();

  /// Registers the component types of every module (physics, rendering, UI,
  /// services, the game's UI) with `registry`.
  static void RegisterAllComponents(ComponentRegistry& registry);

  /// The templates the code instantiates by name (not through a table):
  /// each must be in the library. Add a name here in the commit whose code
  /// asks for it.
  static std::span<const char* const> RequiredTemplates();

  /// Loads every template of `<dataDir>/templates` and checks it, and that
  /// every one of RequiredTemplates() is there; every problem goes to
  /// `report`. False when there was any.
  bool Load(const std::string& dataDir, DataReport& report);

  const ComponentRegistry& GetRegistry() const { return *m_Registry; }
  const TemplateLibrary& GetLibrary() const { return *m_Library; }

 private:
  std::unique_ptr<ComponentRegistry> m_Registry;
  std::unique_ptr<TemplateLibrary> m_Library;
};

}  // namespace kolva
