#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Handle.hpp"
#include "services/audio/ESound.hpp"

namespace kolva {

/// One sound of the sound table: its id and one prepared audio source per
/// variant (clip, volume, mixer group and looping set from the table). The
/// sources live on child objects of the audio manager's object.
struct SoundDatabaseEntry final {
  /// Label for people reading the table; not used at run time.
  std::string EntryName;
  ESound SoundID = ESound::EMPTYORINVALID;
  std::vector<Handle<AudioSource>> AudioSourceVariants;
};

}  // namespace kolva
