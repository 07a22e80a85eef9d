#pragma once

#include "platform/scene/Component.hpp"
#include "services/audio/ESound.hpp"

namespace kolva {

class ComponentRegistry;

/// Something the steed collects: an apple (tagged "Pickups/Points") or a
/// carrot ("Pickups/Powerup"). What collecting does is the steed's business;
/// the pickup only announces itself and disappears.
class Pickup final : public Component {
 public:
  KOLVA_COMPONENT(Pickup, Component)

  /// Registers "Pickup" for templates: "Sound" (a sound id by name) and
  /// "points"; both optional.
  static void Register(ComponentRegistry& registry);

  /// Played when the pickup is spawned.
  ESound Sound = ESound::EMPTYORINVALID;
  /// Points the steed receives for it.
  int points = 0;

  /// Plays Sound (the pickup layer calls it at each spawn).
  void Init();
  /// Hides the pickup (the steed calls it on touching it). It stays in its
  /// pool's list of objects in play, invisible, until it passes the
  /// recycling line.
  void OnPickup();
};

}  // namespace kolva
