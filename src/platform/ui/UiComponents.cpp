/*
 * Passes one registry to the Register function of nine UI component types in turn, and nothing
 * else happens here. A UI component added later needs its own call in this list before this
 * function makes it known to the registry.
 */
#include "platform/ui/UiComponents.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace kolva {

void RegisterUiComponents(ComponentRegistry& registry) {
  RectTransform::Register(registry);
  Canvas::Register(registry);
  Image::Register(registry);
  RawImage::Register(registry);
  Text::Register(registry);
  Button::Register(registry);
  ButtonHandlers::Register(registry);
  VerticalLayoutGroup::Register(registry);
  SafeArea::Register(registry);
}

}  // namespace kolva
