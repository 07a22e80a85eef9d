#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Color.hpp"
#include "platform/render/Bounds.hpp"
#include "platform/scene/Component.hpp"

namespace kolva {

class ComponentRegistry;
class Sprite;

/// Draws a sprite at its object's world position, rotation and scale (the
/// sprite's centre on the position). Drawn while active and enabled, sorted
/// by sorting layer, then order in layer (higher on top), then the order
/// they were enabled in.
class SpriteRenderer final : public Component {
  KOLVA_COMPONENT(SpriteRenderer, Component)

  /// Registers "SpriteRenderer" for templates: "sprite" (a sprite name, looked
  /// up when the object awakes), "color", "flipX", "flipY", "sortingLayer",
  /// "sortingOrder"; every field optional.
  static void Register(ComponentRegistry& registry);

 public:
  /// The sprite drawn, or nullptr (draws nothing). Sprites live as long as
  /// the engine's RenderSystem.
  const Sprite* GetSprite() const { return m_Sprite; }
  void SetSprite(const Sprite* sprite) { m_Sprite = sprite; }
  /// Looks the sprite up in the RenderSystem's atlas; a missing name logs one
  /// error and leaves the renderer without a sprite. Returns whether found.
  bool SetSpriteByName(std::string_view name);
  /// Names the sprite to look up in Awake (template data: nothing else may be
  /// reached before the component is on an object).
  void SetSpriteName(std::string name) { m_SpriteName = std::move(name); }
  const std::string& GetSpriteName() const { return m_SpriteName; }

  /// Multiplies the sprite's colours; `a` is the opacity.
  Color GetColor() const { return m_Color; }
  void SetColor(Color color) { m_Color = color; }

  bool GetFlipX() const { return m_FlipX; }
  void SetFlipX(bool flip) { m_FlipX = flip; }
  bool GetFlipY() const { return m_FlipY; }
  void SetFlipY(bool flip) { m_FlipY = flip; }

  int GetSortingLayer() const { return m_SortingLayer; }
  void SetSortingLayer(int layer) { m_SortingLayer = layer; }
  int GetSortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int order) { m_SortingOrder = order; }

  /// A second sprite drawn over the first with `opacity` (an animator's
  /// overlay layer); nullptr or opacity 0: none.
  void SetOverlay(const Sprite* sprite, float opacity) {
    m_Overlay = sprite;
    m_OverlayOpacity = opacity;
  }
  const Sprite* GetOverlaySprite() const { return m_Overlay; }
  float GetOverlayOpacity() const { return m_OverlayOpacity; }

  /// The world-space box around the drawn sprite (position, lossy scale and
  /// rotation applied); a zero-size box at the position without a sprite.
  Bounds GetBounds() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Set by the RenderSystem when registered; breaks ties in the draw order.
  std::uint64_t GetEnableSequence() const { return m_EnableSequence; }
  void SetEnableSequence(std::uint64_t sequence) { m_EnableSequence = sequence; }

 private:
  const Sprite* m_Sprite = nullptr;
  std::string m_SpriteName;  // from data, looked up in Awake
  const Sprite* m_Overlay = nullptr;
  Color m_Color = Color::White();
  float m_OverlayOpacity = 0.0f;
  int m_SortingLayer = 0;
  int m_SortingOrder = 0;
  std::uint64_t m_EnableSequence = 0;
  bool m_FlipX = false;
  bool m_FlipY = false;
};

}  // namespace kolva
