#include "ui/AUIPanel.hpp"

namespace kolva {

AUIPanel::~AUIPanel() = default;

}  // namespace kolva
