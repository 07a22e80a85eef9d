#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the UI components for templates, so panels can be authored as
/// data. Every field is optional and keeps the component's default:
/// - "RectTransform": "anchorMin", "anchorMax", "pivot", "anchoredPosition",
///   "sizeDelta" (each [x, y]), "stretch" (true: anchors over the whole parent);
/// - "Canvas": "referenceResolution" [w, h], "scaleMode" ("ConstantPixelSize",
///   "ScaleWithScreenSize"), "matchWidthOrHeight" (0..1), "sortOrder";
/// - "Image": "sprite" (a sprite name), "color", "fillAmount" (0..1),
///   "raycastTarget";
/// - "RawImage": "color", "showsGameImage", "raycastTarget";
/// - "Text": "text", "fontSize", "font" (a TrueType file; default: the display font, Comfortaa, falling back to DejaVu
///   Sans), "bold", "richText", "wrap", "alignX" ("Left", "Center", "Right"),
///   "alignY" ("Top", "Middle", "Bottom"), "color", "raycastTarget";
/// - "Button": "handler" (a name of the panel's ButtonHandlers),
///   "interactable", "targetGraphic" (a reference), "navigable" (reached by
///   arrows and the D-pad, default true), "selectedLook" (an object shown
///   while the button is selected), "normalColor",
///   "highlightedColor", "pressedColor", "selectedColor", "disabledColor";
/// - "VerticalLayoutGroup": "spacing", "padding" [left, right, top, bottom],
///   "controlChildWidth", "childAlignment" ("Left", "Center", "Right");
/// - "SafeArea", "ButtonHandlers": no fields.
/// Called once at start-up by whoever builds the registry.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace kolva
