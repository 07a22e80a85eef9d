/*
 * Builds an engine without a window in a fixed order: device settings, the render system and its
 * data, the other engine systems, the play-testing session, then the game itself. Each stage works
 * on the engine the earlier ones filled, and a failing stage returns nullptr, which destroys
 * whatever was built so far.
 */
#include "app/HeadlessGame.hpp"

#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "app/PlaytestSession.hpp"
#include "app/WorldPreview.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

namespace {

/// The output the headless game lays out against (the program's default).
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

}  // namespace

HeadlessGame::~HeadlessGame() {
  m_Session.reset();
  m_Engine.reset();
}

std::unique_ptr<HeadlessGame> HeadlessGame::Start(const AppOptions& options, const std::string& dataDir) {
  std::unique_ptr<HeadlessGame> game(new HeadlessGame());
  game->m_Engine = std::make_unique<Engine>(options.seed);
  Engine& engine = *game->m_Engine;
  // Detection runs before the setters below, so a language or date given in the options has the
  // last word.
  engine.GetDevice().DetectFromEnvironment();
  if (!options.deviceLanguage.empty()) {
    engine.GetDevice().SetLocale(options.deviceLanguage);
  }
  if (options.today) {
    engine.GetDevice().SetToday(*options.today);
  }
  engine.GetDevice().SetModel("Headless");
  engine.GetDevice().SetAspectRatio(static_cast<float>(WIDTH) / static_cast<float>(HEIGHT));
  engine.AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(dataDir);
  if (!InstallEngineSystems(engine, options, dataDir)) {
    return nullptr;
  }
  if (UiSystem* ui = engine.FindSystem<UiSystem>()) {
    ui->SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
  }
  game->m_Session = std::make_unique<PlaytestSession>(options);
  // The session is installed before the game is assembled, and a failed Install means AssembleGame
  // is not called at all.
  if (!game->m_Session->Install(engine, WIDTH, HEIGHT) || !AssembleGame(engine, options, dataDir)) {
    return nullptr;
  }
  game->m_Session->PrepareTips();
  if (options.watch) {
    StartWatching(*options.watch);
  }
  if (options.world > 0 && !ShowWorldPreview(options.world, options.loop)) {
    return nullptr;
  }
  return game;
}

}  // namespace kolva
