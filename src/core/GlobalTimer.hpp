#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/DelayedEvent.hpp"
#include "platform/scene/Component.hpp"

namespace kolva {

/// The game's single clock of delayed and repeating callbacks, a component of
/// the game root (Game::GlobalTimer()). Each step it counts every registered
/// event down by the scaled delta, so nothing runs while the game is paused.
///
/// Callbacks run from the tick may register new events (they are counted
/// down in the same pass). Events a callback takes out (itself or others,
/// or all of them) leave the list when the pass ends, so no other event
/// loses its countdown for the frame; an event taken out and registered
/// again in the same pass is counted down at most once in it.
class GlobalTimer final : public Component {
 public:
  KOLVA_COMPONENT(GlobalTimer, Component)

  /// Creates an event, gives it the next id, appends it and returns it.
  std::shared_ptr<DelayedEvent> NewDelayedEvent(std::function<void()> delayedEvent, float delay, bool continuous);
  /// The same without a callback: firing it calls nothing.
  std::shared_ptr<DelayedEvent> NewDelayedEvent(float delay, bool continuous);
  /// Registers `delayedEvent` under the next id unless an event with its id
  /// is registered already.
  void AddDelayedEvent(const std::shared_ptr<DelayedEvent>& delayedEvent);
  /// Removes the first registered event whose id equals the given one's.
  void RemoveEvent(const std::shared_ptr<DelayedEvent>& delayedEvent);
  /// Restarts the countdown; appends this very event (keeping its id) when it
  /// is not registered.
  void ResetEvent(const std::shared_ptr<DelayedEvent>& delayedEvent);
  /// Restarts both; `newEvent` takes `oldEvent`'s place when that one is
  /// registered, else it is appended. Ids are kept.
  void SwapEvents(const std::shared_ptr<DelayedEvent>& oldEvent, const std::shared_ptr<DelayedEvent>& newEvent);
  /// Empties the list; ids go on from where they were.
  void RemoveAllEvents();

  /// One countdown pass over the list with `deltaTime` (Update calls it with
  /// the step's scaled delta).
  void Tick(float deltaTime);

  /// The registered events in registration order; valid for the call only.
  /// Not from a callback of the tick: events taken out then are still in
  /// the list, as empty pointers, until the pass ends.
  const std::vector<std::shared_ptr<DelayedEvent>>& GetEvents() const { return m_Events; }

  void Awake() override;
  void Update() override;

 private:
  /// Takes the event at `index` out: at once, or at the end of a pass.
  void RemoveAt(std::size_t index);

  std::vector<std::shared_ptr<DelayedEvent>> m_Events;
  /// The next id to give; only grows.
  int m_NextId = 0;
  /// Numbers the tick passes; see DelayedEvent's m_CountedInPass.
  std::uint64_t m_Pass = 0;
  bool m_Ticking = false;
  bool m_HasRemoved = false;
};

}  // namespace kolva
