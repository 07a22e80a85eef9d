/*
 * Turns the JSON fields of UI components into setter calls, with one reader per component type.
 * RegisterUiComponents binds each reader to its type name in the registry, and a reader then
 * receives the component and its data node. Fields are read one by one, and most setters run only
 * after their read succeeded, so a field that is left out keeps the component's own value. Values
 * that need a further check are reported on their node and not applied.
 */
#include "platform/ui/UiComponents.hpp"

#include <string>

#include "platform/data/DataNode.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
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

namespace {

/// A number in [min, max]; outside it is reported and not stored.
bool ReadRange(const DataNode& json, std::string_view key, float min, float max, float& out) {
  return json.GetFloatInRange(key, min, max, out, Presence::Optional);
}

// Shared by the image, raw image and text readers, which call it before reading their own fields.
void ReadGraphic(Graphic& graphic, const DataNode& json) {
  Color color;
  if (json.GetColor("color", color, Presence::Optional)) {
    graphic.SetColor(color);
  }
  // This starting value never reaches the graphic unless the read succeeds, so it is not a
  // default.
  bool target = true;
  if (json.GetBool("raycastTarget", target, Presence::Optional)) {
    graphic.SetRaycastTarget(target);
  }
}

void ReadRect(RectTransform& rt, ComponentData& data) {
  const DataNode& json = data.GetNode();
  // Read before the anchors so that explicit ones win: with "stretch" true and "anchorMin" [0,
  // 0.5], the stretched minimum is replaced by (0, 0.5). A "stretch" of false does nothing; it
  // does not undo anchors.
  bool stretch = false;
  if (json.GetBool("stretch", stretch, Presence::Optional) && stretch) {
    rt.StretchToParent();
  }
  // One variable serves every field below; a leftover value is never applied because each setter
  // waits for its own read.
  Vec2 v;
  if (json.GetVec2("anchorMin", v, Presence::Optional)) {
    rt.SetAnchorMin(v);
  }
  if (json.GetVec2("anchorMax", v, Presence::Optional)) {
    rt.SetAnchorMax(v);
  }
  if (json.GetVec2("pivot", v, Presence::Optional)) {
    rt.SetPivot(v);
  }
  if (json.GetVec2("anchoredPosition", v, Presence::Optional)) {
    rt.SetAnchoredPosition(v);
  }
  if (json.GetVec2("sizeDelta", v, Presence::Optional)) {
    rt.SetSizeDelta(v);
  }
}

void ReadCanvas(Canvas& canvas, ComponentData& data) {
  const DataNode& json = data.GetNode();
  Vec2 resolution;
  if (json.GetVec2("referenceResolution", resolution, Presence::Optional)) {
    // Both sides must be positive: [1920, 0] is reported and the canvas keeps the resolution it
    // had.
    if (resolution.x > 0.0f && resolution.y > 0.0f) {
      canvas.SetReferenceResolution(resolution);
    } else {
      json.Child("referenceResolution").Error("expected a width and a height above 0");
    }
  }
  int mode = 0;
  // The chosen position in the list is cast straight to CanvasScaleMode, so the names must stay in
  // the order of its enumerators.
  if (json.GetChoice("scaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"}, mode, Presence::Optional)) {
    canvas.SetScaleMode(static_cast<CanvasScaleMode>(mode));
  }
  float match = 0.0f;
  if (ReadRange(json, "matchWidthOrHeight", 0.0f, 1.0f, match)) {
    canvas.SetMatchWidthOrHeight(match);
  }
  int order = 0;
  if (json.GetInt("sortOrder", order, Presence::Optional)) {
    canvas.SetSortOrder(order);
  }
}

void ReadImage(Image& image, ComponentData& data) {
  const DataNode& json = data.GetNode();
  ReadGraphic(image, json);
  std::string sprite;
  if (data.GetAssetName("sprite", AssetKind::Sprite, sprite, Presence::Optional)) {
    image.SetSpriteName(std::move(sprite));
  }
  float fill = 1.0f;
  if (ReadRange(json, "fillAmount", 0.0f, 1.0f, fill)) {
    image.SetFillAmount(fill);
  }
}

void ReadRawImage(RawImage& raw, ComponentData& data) {
  const DataNode& json = data.GetNode();
  ReadGraphic(raw, json);
  bool game = false;
  if (json.GetBool("showsGameImage", game, Presence::Optional)) {
    raw.SetShowsGameImage(game);
  }
}

void ReadText(Text& text, ComponentData& data) {
  const DataNode& json = data.GetNode();
  ReadGraphic(text, json);
  // Reused for the font below after being moved from, which is fine because it is used again only
  // once GetString has filled it.
  std::string s;
  if (json.GetString("text", s, Presence::Optional)) {
    text.SetText(std::move(s));
  }
  float size = 0.0f;
  if (json.GetFloat("fontSize", size, Presence::Optional)) {
    // Zero and negative sizes are reported, and the text keeps its current size.
    if (size > 0.0f) {
      text.SetFontSize(size);
    } else {
      json.Child("fontSize").Error("expected a number above 0");
    }
  }
  if (json.GetString("font", s, Presence::Optional)) {
    text.SetFontPath(std::move(s));
  }
  bool flag = false;
  if (json.GetBool("bold", flag, Presence::Optional)) {
    text.SetBold(flag);
  }
  if (json.GetBool("richText", flag, Presence::Optional)) {
    text.SetRichText(flag);
  }
  if (json.GetBool("wrap", flag, Presence::Optional)) {
    text.SetWrapping(flag);
  }
  // SetAlignment takes both axes at once, so each index starts from the text's current alignment.
  // With only "alignX": "Right" given, x becomes 2 while y keeps its value. The order of names
  // must match TextAlignX and TextAlignY.
  int x = static_cast<int>(text.GetAlignX());
  int y = static_cast<int>(text.GetAlignY());
  json.GetChoice("alignX", {"Left", "Center", "Right"}, x, Presence::Optional);
  json.GetChoice("alignY", {"Top", "Middle", "Bottom"}, y, Presence::Optional);
  text.SetAlignment(static_cast<TextAlignX>(x), static_cast<TextAlignY>(y));
}

void ReadButton(Button& button, ComponentData& data) {
  const DataNode& json = data.GetNode();
  std::string handler;
  if (json.GetString("handler", handler, Presence::Optional)) {
    button.SetHandlerName(std::move(handler));
  }
  bool interactable = true;
  if (json.GetBool("interactable", interactable, Presence::Optional)) {
    button.SetInteractable(interactable);
  }
  // The button's own slot is passed instead of a local, so no setter follows; "selectedLook" below
  // works the same way.
  data.GetComponentRef("targetGraphic", button.GetTargetGraphicSlot(), Presence::Optional);
  bool navigable = true;
  if (json.GetBool("navigable", navigable, Presence::Optional)) {
    button.SetNavigable(navigable);
  }
  data.GetObjectRef("selectedLook", button.GetSelectedLookSlot(), Presence::Optional);
  // Starts from the button's present tints, so a template that gives only "pressedColor" changes
  // that one and writes the other four back as they were.
  ButtonTints tints = button.GetTints();
  json.GetColor("normalColor", tints.normal, Presence::Optional);
  json.GetColor("highlightedColor", tints.highlighted, Presence::Optional);
  json.GetColor("pressedColor", tints.pressed, Presence::Optional);
  json.GetColor("selectedColor", tints.selected, Presence::Optional);
  json.GetColor("disabledColor", tints.disabled, Presence::Optional);
  button.SetTints(tints);
}

void ReadLayoutGroup(VerticalLayoutGroup& group, ComponentData& data) {
  const DataNode& json = data.GetNode();
  float spacing = 0.0f;
  if (json.GetFloat("spacing", spacing, Presence::Optional)) {
    group.SetSpacing(spacing);
  }
  DataNode padding;
  if (json.GetArray("padding", padding, Presence::Optional)) {
    float p[4] = {};
    // Applied only as a whole: a wrong count or the first entry that is not a number ends the
    // loop, and the group keeps its old padding. [10, 10, 20] fails on its size of 3 before any
    // entry is read.
    bool ok = padding.Size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
      ok = padding.At(i).ReadFloat(p[i]);
    }
    if (ok) {
      // The order is that of LayoutPadding, left, right, top, bottom; UiMargins has top second, so
      // the two must not be mixed up.
      group.SetPadding({p[0], p[1], p[2], p[3]});
    } else {
      padding.Error("expected four numbers [left, right, top, bottom]");
    }
  }
  bool control = true;
  if (json.GetBool("controlChildWidth", control, Presence::Optional)) {
    group.SetControlChildWidth(control);
  }
  int align = 0;
  // The names follow the order of LayoutAlignX, so "Center" gives 1 and casts to
  // LayoutAlignX::Center.
  if (json.GetChoice("childAlignment", {"Left", "Center", "Right"}, align, Presence::Optional)) {
    group.SetChildAlignment(static_cast<LayoutAlignX>(align));
  }
}

}  // namespace

// The strings are the type names used in template data, so renaming one breaks the templates that
// use it. Types registered without a reader have no fields to fill.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>("RectTransform", ReadRect);
  registry.Register<Canvas>("Canvas", ReadCanvas);
  registry.Register<Image>("Image", ReadImage);
  registry.Register<RawImage>("RawImage", ReadRawImage);
  registry.Register<Text>("Text", ReadText);
  registry.Register<Button>("Button", ReadButton);
  registry.Register<ButtonHandlers>("ButtonHandlers");
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup", ReadLayoutGroup);
  registry.Register<SafeArea>("SafeArea");
}

}  // namespace kolva
