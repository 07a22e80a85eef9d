#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec2.hpp"

namespace kolva {

class Texture;

/// A picture authored as SVG (data/sprites/<name>.svg). Its world size is its
/// SVG size over PIXELS_PER_UNIT; its pivot is its centre. Rasterised on
/// demand at the pixel sizes the screen needs, once per size (SpriteAtlas).
/// Owned by the SpriteAtlas: a `const Sprite*` lives as long as the atlas
/// (the RenderSystem, i.e. the engine).
class Sprite final {
 public:
  /// SVG user units per world unit: a 100×100 SVG is a 1×1 world-unit sprite.
  static constexpr float PIXELS_PER_UNIT = 100.0f;

  Sprite(std::string name, std::string path, std::string svg, int nativeWidth, int nativeHeight);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  /// The name it is looked up by: its path under data/sprites without ".svg"
  /// ("steed/run_0").
  const std::string& GetName() const { return m_Name; }
  /// The file it came from.
  const std::string& GetPath() const { return m_Path; }
  /// The SVG's own size in SVG units.
  int GetNativeWidth() const { return m_NativeWidth; }
  int GetNativeHeight() const { return m_NativeHeight; }
  /// Size in world units.
  Vec2 GetWorldSize() const {
    return {static_cast<float>(m_NativeWidth) / PIXELS_PER_UNIT, static_cast<float>(m_NativeHeight) / PIXELS_PER_UNIT};
  }
  /// The SVG text (for the rasteriser).
  const std::string& GetSvg() const { return m_Svg; }

 private:
  friend class SpriteAtlas;
  struct Raster {
    int width;
    int height;
    std::unique_ptr<Texture> texture;  // null: rasterising failed at this size
    std::uint64_t lastUsed = 0;        // the atlas's frame it was last drawn in
  };

  std::string m_Name;
  std::string m_Path;
  std::string m_Svg;
  int m_NativeWidth;
  int m_NativeHeight;
  mutable std::vector<Raster> m_Rasters;  // the size cache (filled by the atlas)
  mutable int m_Holds = 0;                // SpriteAtlas::Hold calls not yet undone
  mutable std::uint64_t m_LetGo = 0;      // 1 + the atlas's frame its last hold went (0: never held)
};

}  // namespace kolva
