#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kolva {

/// A multicast list of callbacks taking `Args`. Subscribing appends a handler;
/// Raise calls the handlers in subscription order; unsubscribing removes the
/// last equal subscription (same object and method, or the same id) and does
/// nothing when there is none; raising an empty list does nothing.
///
/// Safe to change while it is being raised: a handler removed during a raise
/// is not called any more in that raise, a handler added during a raise is
/// first called by the next one. Removal during a raise only marks the slot;
/// the list is compacted when the outermost raise ends, so raising never
/// allocates. Handlers are not owned: an object that subscribes a method must
/// unsubscribe before it dies.
template <class... Args>
class EventT final {
 public:
  /// Names one subscription made with SubscribeFunction.
  using SubscriptionId = std::uint64_t;

  EventT() = default;
  EventT(const EventT&) = delete;
  EventT& operator=(const EventT&) = delete;

  /// Subscribes `object->Method` (`ev.Subscribe<&Player::HandleDeath>(this)`).
  template <auto Method, class T>
  void Subscribe(T* object) {
    Entry entry;
    entry.object = object;
    entry.thunk = &Thunk<Method, T>;
    m_Entries.push_back(std::move(entry));
  }

  /// Removes the last subscription of `object->Method`; nothing if none.
  template <auto Method, class T>
  void Unsubscribe(T* object) {
    RemoveLast([&](const Entry& e) { return e.object == object && e.thunk == &Thunk<Method, T>; });
  }

  /// Subscribes a free callback; the returned id removes it again.
  SubscriptionId SubscribeFunction(std::function<void(Args...)> callback) {
    Entry entry;
    entry.function = std::make_unique<std::function<void(Args...)>>(std::move(callback));
    entry.id = ++m_LastId;
    m_Entries.push_back(std::move(entry));
    return m_LastId;
  }

  /// Removes the subscription `id`; nothing if it is gone already.
  void Unsubscribe(SubscriptionId id) {
    RemoveLast([&](const Entry& e) { return e.id == id && id != 0; });
  }

  /// Calls every live handler in subscription order.
  void Raise(Args... args) {
    const std::size_t count = m_Entries.size();
    ++m_RaiseDepth;
    for (std::size_t i = 0; i < count; ++i) {
      // Read by index every time: a handler may append (and so reallocate
      // the list). What is called is copied out first; a free callback lives
      // behind its own pointer, which stays put until the list is compacted.
      const Entry& entry = m_Entries[i];
      if (entry.removed) {
        continue;
      }
      if (entry.thunk != nullptr) {
        void* object = entry.object;
        const auto thunk = entry.thunk;
        thunk(object, args...);
      } else if (entry.function) {
        std::function<void(Args...)>* callback = entry.function.get();
        (*callback)(args...);
      }
    }
    if (--m_RaiseDepth == 0 && m_HasRemoved) {
      Compact();
    }
  }

  /// Number of live subscriptions.
  std::size_t GetCount() const {
    std::size_t n = 0;
    for (const Entry& e : m_Entries) {
      n += e.removed ? 0 : 1;
    }
    return n;
  }
  bool IsEmpty() const { return GetCount() == 0; }

  /// Removes every subscription.
  void Clear() {
    if (m_RaiseDepth > 0) {
      for (Entry& e : m_Entries) {
        e.removed = true;
      }
      m_HasRemoved = true;
    } else {
      m_Entries.clear();
    }
  }

 private:
  struct Entry {
    void* object = nullptr;
    void (*thunk)(void*, Args...) = nullptr;
    std::unique_ptr<std::function<void(Args...)>> function;
    SubscriptionId id = 0;
    bool removed = false;
  };

  template <auto Method, class T>
  static void Thunk(void* object, Args... args) {
    (static_cast<T*>(object)->*Method)(args...);
  }

  template <class Match>
  void RemoveLast(Match match) {
    for (std::size_t i = m_Entries.size(); i-- > 0;) {
      Entry& e = m_Entries[i];
      if (e.removed || !match(e)) {
        continue;
      }
      if (m_RaiseDepth > 0) {
        e.removed = true;
        m_HasRemoved = true;
      } else {
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }

  void Compact() {
    std::erase_if(m_Entries, [](const Entry& e) { return e.removed; });
    m_HasRemoved = false;
  }

  std::vector<Entry> m_Entries;
  SubscriptionId m_LastId = 0;
  int m_RaiseDepth = 0;
  bool m_HasRemoved = false;
};

/// A parameterless event (state entry, button presses, the steed's death).
using Event = EventT<>;
/// An event with one int (`intVal`): score changes, point popups.
using IntEvent = EventT<int>;
/// An event with one float (`floatVal`): the cooldown bar.
using FloatEvent = EventT<float>;
/// An event with one string (`stringVal`).
using StringEvent = EventT<const std::string&>;

}  // namespace kolva
