#include "app/Showcase.hpp"

#include "app/GameContent.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

void BuildShowcase(Engine& engine, const std::string& /*dataDir*/, bool withPanel) {
  GameContent* content = engine.FindSystem<GameContent>();
  if (content == nullptr) {
    Log::Error("The showcase needs the game's templates, which are not loaded; nothing is shown");
    return;
  }
  if (engine.FindSystem<UiSystem>() == nullptr) {
    // The program normally installs the UI with the other systems.
    UiSystem::Install(engine, "");
  }
  const TemplateLibrary& library = content->GetLibrary();
  Scene& scene = engine.GetScene();
  // The world: sky, ground, props, pickups and three steeds.
  library.Instantiate(SHOWCASE_TEMPLATE, scene);
  // The UI: the game image, a panel with texts, a bar and a button, the build line.
  if (!withPanel) {
    return;
  }
  if (GameObject* canvas = library.Instantiate(SHOWCASE_PANEL_TEMPLATE, scene)) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas);
  }
}

}  // namespace kolva
