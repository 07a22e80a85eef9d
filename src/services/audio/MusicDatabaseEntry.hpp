#pragma once

#include <string>

#include "platform/scene/Handle.hpp"
#include "services/audio/EMusic.hpp"

namespace kolva {

class MusicTrack;

/// One piece of the music table: its id and the track that plays it.
struct MusicDatabaseEntry final {
  /// Label for people reading the table; not used at run time.
  std::string EntryName;
  EMusic MusicID = EMusic::Brannoch;
  Handle<MusicTrack> Track;
};

}  // namespace kolva
