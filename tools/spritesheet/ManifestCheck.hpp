#pragma once

#include <string>

namespace spritesheet {

struct SpriteSpec;

/// Checks data/sprites against the manifest: every picture of every world,
/// of the creatures and around the run exists, is read by the game's rasteriser, has its
/// manifest size, draws something, and every strip tiles.
class ManifestCheck final {
 public:
  /// `dataDir` is data/sprites.
  explicit ManifestCheck(std::string dataDir);

  /// Checks worlds 1 to `count` only (worlds still being drawn are left
  /// out); all of them unless set.
  void SetWorldCount(int count) { m_WorldCount = count; }
  /// Also prints how long each picture takes to rasterise at the size a
  /// `timingWidth`-pixel-wide window needs (0: no timings).
  void SetTimingWidth(int width) { m_TimingWidth = width; }

  /// Prints one line per fault on stderr (file and what is wrong); returns
  /// the number of faults.
  int Run() const;

 private:
  int CheckOne(const SpriteSpec& spec) const;

  std::string m_DataDir;
  int m_TimingWidth = 0;
  int m_WorldCount;
};

}  // namespace spritesheet
