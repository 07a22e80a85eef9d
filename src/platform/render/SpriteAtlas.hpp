#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/render/Sprite.hpp"

namespace kolva {

class DataReport;
class Renderer;
class SvgRasterizer;
class Texture;

/// Every sprite of the game by name, and their rasters by pixel size.
/// Owned by the RenderSystem. Sprites are loaded once (LoadDirectory) and
/// never removed, so `const Sprite*` stays valid as long as the atlas.
/// Textures it hands out live until ClearRasters or the atlas goes, which
/// must happen before the renderer goes.
class SpriteAtlas final {
 public:
  SpriteAtlas();
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  /// Loads every .svg below `directory` (subfolders give "folder/name").
  /// A file that cannot be read or parsed gets one error naming it and is
  /// left out. Returns how many sprites were loaded.
  int LoadDirectory(const std::string& directory);
  /// Loads one SVG file under `name`. False (after one error naming the
  /// file) when it cannot be read or parsed.
  bool LoadFile(const std::string& name, const std::string& path);
  /// Adds a sprite from SVG text (tests, generated art). False when the SVG
  /// does not parse.
  bool AddSvg(const std::string& name, const std::string& svg);

  /// Checks the sprite file at `path` as the data check does: it reads, is
  /// a whole SVG with a size (SvgDocument::Read) and `rasterizer` draws it
  /// at its own size into a picture that is not wholly transparent. False,
  /// with `error` saying why (without the path), otherwise.
  static bool CheckFile(const std::string& path, const SvgRasterizer& rasterizer, std::string& error);

  /// The sprite of that name, or nullptr.
  const Sprite* Find(std::string_view name) const;
  /// Like Find, but a missing name gets one error (once per name) naming the
  /// file that was expected; none when loading its file already reported it.
  /// For load-time lookups, not per step.
  const Sprite* Get(std::string_view name);
  /// Notes that a missing `name` has been reported elsewhere (the data check,
  /// naming the file and field that asks for it), so Get adds no second
  /// error. False when it had been reported already (its file failed to
  /// load, or it was noted before): then nothing new needs saying.
  bool MarkMissingReported(std::string_view name);
  /// Every sprite, in load order.
  const std::vector<std::unique_ptr<Sprite>>& GetSprites() const { return m_Sprites; }

  /// The sprite rasterised at `width` × `height` pixels (scaled down to fit
  /// SvgDocument::MAX_SIDE when bigger: drawing stretches it; stretched to
  /// the size asked where the document's aspect ratio differs) by the
  /// renderer's SVG engine, made on first use and cached per asked size.
  /// nullptr when it cannot be rasterised (logged once per size). Valid until ClearRasters or the
  /// atlas goes.
  const Texture* GetTexture(const Sprite& sprite, Renderer& renderer, int width, int height);
  /// The raster for drawing the sprite at `pixelsPerUnit` screen pixels per
  /// world unit (its world size times that, rounded, at least 1×1).
  const Texture* GetTextureForScale(const Sprite& sprite, Renderer& renderer, float pixelsPerUnit);
  /// Rasterises every sprite for `pixelsPerUnit` (start-up, after a resize).
  /// Returns how many rasters exist afterwards at that scale.
  int RasteriseAll(Renderer& renderer, float pixelsPerUnit);
  /// Frees every raster (a new renderer, a resize that makes old sizes
  /// useless). Pointers from GetTexture become invalid.
  void ClearRasters();
  /// Rasters made since the atlas was created (benchmarks, tests).
  std::uint64_t GetRasterCount() const { return m_RasterCount; }
  /// Sends load problems (unreadable files, missing names) to `report`
  /// instead of the log while set (a data check); nullptr: the log.
  void SetReport(DataReport* report) { m_Report = report; }

  /// Where LoadDirectory looked last ("" before); used in error messages.
  const std::string& GetDirectory() const { return m_Directory; }

 private:
  template <class... Args>
  void Report(fmt::format_string<Args...> format, Args&&... args);

  std::vector<std::unique_ptr<Sprite>> m_Sprites;
  DataReport* m_Report = nullptr;
  std::unordered_set<std::string> m_ReportedMissing;
  std::string m_Directory;
  std::uint64_t m_RasterCount = 0;
};

}  // namespace kolva
