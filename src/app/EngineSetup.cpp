#include "app/EngineSetup.hpp"

#include <memory>

#include "app/GameFolders.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/backend/sdl/SdlAudioStarter.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/video/VideoSystem.hpp"

namespace kolva {

bool InstallEngineSystems(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  // Each facility adds itself here, in step order.
  {
    // A missing or broken physics.json is reported and the default gravity kept.
    DataReport report;
    const PhysicsSettings physics = PhysicsSettings::Load(dataDir + "/physics.json", report);
    report.LogErrors();
    engine.AddSystem(std::make_unique<PhysicsWorld>(physics.GetGravity()), StepPhase::Physics);
  }
  // UI presses and clicks after the physics step; draws over the world.
  UiSystem::Install(engine, options.safeArea);
  engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  // Headless runs render audio offline, in step with the simulation; otherwise
  // the sound device plays it (or SDL's dummy driver, silently), opened in
  // the background so start-up does not wait for it.
  AudioSystem& audio = engine.AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  if (!options.headless) {
    engine.AddSystem(std::make_unique<SdlAudioStarter>(audio), StepPhase::EndOfStep);
  }
  // Clips come from the generated folder of the data (GameFolders). Headless runs wait for the
  // frame due, so a screenshot shows the same frame every run; a window never
  // waits for a late one. The video module starts loading here, beside the
  // rest of the start-up.
  VideoSystem::Options video;
  video.ClipDir = GameFolders::VideoFor(dataDir);
  video.WaitForFrames = options.headless;
  VideoSystem::Install(engine, video);
  return true;
}

}  // namespace kolva
