#pragma once

#include "platform/engine/EngineSystem.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class PlatformManager;

/// Saves the settings a step changed, once, at the end of that step: the
/// game's preference store defers its saves (PreferenceStore::SetDeferredSaves)
/// and this system flushes it in StepPhase::EndOfStep. So the "lastscore" and
/// "highscore" of a game over reach the disk as one replacement of the file,
/// and a kill between them cannot leave the one without the other. A step
/// that changed nothing touches no file.
///
/// Added by PlatformManager::SaveSettingsAtEndOfStep; owned by the Engine.
/// Holds a handle: once the platform services are gone it does nothing.
class PreferenceFlushSystem final : public EngineSystem {
 public:
  explicit PreferenceFlushSystem(Handle<PlatformManager> platform) : m_Platform(platform) {}

  /// The platform services whose store is flushed from now on.
  void SetPlatform(Handle<PlatformManager> platform) { m_Platform = platform; }

  void OnStep(Engine& engine) override;

 private:
  Handle<PlatformManager> m_Platform;
};

}  // namespace kolva
