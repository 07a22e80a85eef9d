/*
 * Keeps a panel's click handlers in a list searched by exact name; Add replaces the entry on a
 * match, so each name occurs once at most.
 */
#include "platform/ui/ButtonHandlers.hpp"

#include "platform/data/DataNode.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

void ButtonHandlers::Add(std::string name, Handler handler) {
  for (auto& [existing, h] : m_Handlers) {
    if (existing == name) {
      h = std::move(handler);
      return;
    }
  }
  m_Handlers.emplace_back(std::move(name), std::move(handler));
}

// The pointer leads into the vector, so it holds only until the next Add, which may move the
// entries.
const ButtonHandlers::Handler* ButtonHandlers::Find(std::string_view name) const {
  for (const auto& [existing, h] : m_Handlers) {
    if (existing == name) {
      return &h;
    }
  }
  return nullptr;
}

// An entry holding an empty std::function counts as absent here, although Has reports its name as
// present.
bool ButtonHandlers::Invoke(std::string_view name) const {
  const Handler* h = Find(name);
  if (h == nullptr || !*h) {
    return false;
  }
  // A copy: the handler may replace itself or destroy this panel.
  const Handler call = *h;
  call();
  return true;
}

std::string ButtonHandlers::ListNames() const {
  std::string names;
  for (const auto& entry : m_Handlers) {
    if (!names.empty()) {
      names += ", ";
    }
    names += entry.first;
  }
  return names;
}

void ButtonHandlers::Register(ComponentRegistry& registry) {
  registry.Register<ButtonHandlers>("ButtonHandlers");
}

}  // namespace kolva
