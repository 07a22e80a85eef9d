#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the UI components for templates, so panels can be authored as
/// data: RectTransform, Canvas, Image, RawImage, Text, Button,
/// ButtonHandlers, VerticalLayoutGroup and SafeArea, each with the fields
/// its own Register lists. Called once at start-up by whoever builds the
/// registry.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace kolva
