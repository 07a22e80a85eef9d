/*
 * Flushes the platform's preference store on each step while the platform services still exist.
 */
#include "services/PreferenceFlushSystem.hpp"

#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"

namespace kolva {

void PreferenceFlushSystem::OnStep(Engine& /*engine*/) {
  if (PlatformManager* platform = m_Platform.Get()) {
    platform->GetPreferenceStore().Flush();
  }
}

}  // namespace kolva
