/*
 * Teaches the registry to fill a LocalizedLabel from template data: InitKey runs only when the
 * node supplies a key, and the Text reference goes straight into the field that LabelField
 * returns.
 */
#include "services/ServicesComponents.hpp"

#include <string>

#include "platform/data/DataNode.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Text.hpp"
#include "services/LocalizedLabel.hpp"

namespace kolva {

void RegisterServicesComponents(ComponentRegistry& registry) {
  registry.Register<LocalizedLabel>("LocalizedLabel", [](LocalizedLabel& label, ComponentData& data) {
    std::string key;
    if (data.GetNode().GetString("m_Key", key, Presence::Optional)) {
      label.InitKey(key);
    }
    data.GetComponentRef("m_Label", label.LabelField(), Presence::Optional);
  });
}

}  // namespace kolva
