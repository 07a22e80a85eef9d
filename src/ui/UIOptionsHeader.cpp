/*
 * Turns the upper-case key handed to a header row into the lower-case key given to its
 * LocalizedLabel, reached through a reference that Register binds from the template.
 */
#include "ui/UIOptionsHeader.hpp"

#include <cctype>

#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Text.hpp"
#include "services/LocalizedLabel.hpp"

namespace kolva {

void UIOptionsHeader::Register(ComponentRegistry& registry) {
  registry.Register<UIOptionsHeader>("UIOptionsHeader", [](UIOptionsHeader& header, ComponentData& data) {
    data.GetComponentRef("m_UILabel", header.m_UILabel);
    data.GetComponentRef("m_LocalizedLabel", header.m_LocalizedLabel);
  });
}

void UIOptionsHeader::Setup(const std::string& label) {
  // Keys are ASCII: a plain lower-casing gives the key back.
  std::string key = label;
  for (char& c : key) {
    // The cast keeps negative char values away from tolower, whose argument must be EOF or fit an
    // unsigned char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (LocalizedLabel* localized = m_LocalizedLabel.Get()) {
    localized->SetKey(key);
  }
}

}  // namespace kolva
