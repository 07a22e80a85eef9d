#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the video components for templates:
///   {"type": "VideoPlayer", "clip": "TarselLogo.mp4"}
/// The clip is a file name inside the clip folder (no folders of its own, no
/// way out of it); it is opened when first needed, and a missing or broken
/// one is reported then. `kolva --check-data` decodes every clip a template
/// names.
void RegisterVideoComponents(ComponentRegistry& registry);

}  // namespace kolva
