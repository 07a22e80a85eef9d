/*
 * Supplies the empty default drawing and the reader of the template fields that graphics share; a
 * field that is not read leaves the component's present value.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/data/DataNode.hpp"

namespace kolva {

void Graphic::DrawGraphic(Renderer& /*renderer*/, UiSystem& /*ui*/, const RectF& /*screenRect*/, float /*scale*/) {}

void Graphic::ReadGraphicFields(const DataNode& json) {
  Color color;
  if (json.GetColor("color", color, Presence::Optional)) {
    SetColor(color);
  }
  bool target = true;
  if (json.GetBool("raycastTarget", target, Presence::Optional)) {
    SetRaycastTarget(target);
  }
}

}  // namespace kolva
