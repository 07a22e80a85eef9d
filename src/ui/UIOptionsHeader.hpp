#pragma once

#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class LocalizedLabel;
class Text;

/// A header row of the options card: one localized title. Its template
/// names m_UILabel (the Text) and m_LocalizedLabel (the label beside it).
class UIOptionsHeader final : public Component {
 public:
  KOLVA_COMPONENT(UIOptionsHeader, Component)

  /// Shows the text of `label` in lower case (the card hands the key over
  /// in upper case, as its object's name shows it).
  void Setup(const std::string& label);

  Text* GetLabel() const { return m_UILabel.Get(); }

  /// Registers "UIOptionsHeader" (fields "m_UILabel", "m_LocalizedLabel").
  static void Register(ComponentRegistry& registry);

 private:
  Handle<Text> m_UILabel;
  Handle<LocalizedLabel> m_LocalizedLabel;
};

}  // namespace kolva
