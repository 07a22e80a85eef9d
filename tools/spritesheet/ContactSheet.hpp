#pragma once

#include <string>
#include <vector>

namespace spritesheet {

/// Many sprites on one PNG, each over a checkerboard so transparency shows,
/// packed in rows in the order given.
class ContactSheet final {
 public:
  /// `dataDir` is data/sprites.
  explicit ContactSheet(std::string dataDir);

  /// Adds sprite `name` ("world1/far"), or every sprite of a folder when
  /// `name` is one ("world1"), sorted by name. False when there is none.
  bool Add(const std::string& name);
  /// Draws each sprite `twice` side by side (a strip's join shows between
  /// the copies) when set.
  void SetTwice(bool twice) { m_Twice = twice; }

  /// Renders the sheet at `scale` pixels per SVG unit, rows at most
  /// `maxWidth` pixels wide, and writes `out`. False, after saying why on
  /// stderr, when a sprite cannot be read or the PNG cannot be written.
  bool Render(float scale, int maxWidth, const std::string& out) const;

 private:
  std::string m_DataDir;
  std::vector<std::string> m_Names;
  bool m_Twice = false;
};

}  // namespace spritesheet
