#include "platform/ui/Graphic.hpp"

namespace kolva {

void Graphic::DrawGraphic(Renderer& /*renderer*/, UiSystem& /*ui*/, const RectF& /*screenRect*/, float /*scale*/) {}

}  // namespace kolva
