#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.hpp"

namespace kolva {

class ComponentRegistry;

/// The named click handlers of a panel, which its buttons are bound to by
/// name (authored data says `"handler": "OnPauseClicked"`). A panel
/// component adds one of these on its object and fills it in its Awake; a
/// Button looks for its name in the nearest ButtonHandlers up the tree that
/// has it.
class ButtonHandlers final : public Component {
  KOLVA_COMPONENT(ButtonHandlers, Component)

  /// Registers "ButtonHandlers" for templates (no fields).
  static void Register(ComponentRegistry& registry);

  using Handler = std::function<void()>;

  /// Adds the handler called `name`, or replaces the one of that name.
  void Add(std::string name, Handler handler);
  /// Whether a handler of that name exists.
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  /// Calls the handler `name`; false when there is none.
  bool Invoke(std::string_view name) const;
  /// Names in the order added (for error messages).
  std::string ListNames() const;

 private:
  const Handler* Find(std::string_view name) const;

  std::vector<std::pair<std::string, Handler>> m_Handlers;
};

}  // namespace kolva
