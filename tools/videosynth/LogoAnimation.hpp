#pragma once

#include <string>
#include <vector>

namespace kolva::videosynth {

/// How a property moves from the key before to this one.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutCubic, OutBack };

/// A property's value at a time; reached from the key before with `ease`.
struct Key {
  double Time = 0.0;
  double Value = 0.0;
  Ease EaseIn = Ease::Linear;
};

/// A circular arc a part's path is drawn as (see Part::Sweep).
struct Arc {
  double CenterX = 0.0;
  double CenterY = 0.0;
  double Radius = 0.0;
  /// Degrees clockwise from the top where the arc starts.
  double Start = 0.0;
};

/// The animated properties of one element of the base SVG: a group
/// (`<g id="...">`) or a path (`<path id="..." d="...">`). An empty list
/// leaves the property as the SVG has it.
struct Part {
  std::string Id;
  /// The point rotate and scale turn about, in the coordinates of the group's
  /// parent.
  double PivotX = 0.0;
  double PivotY = 0.0;
  std::vector<Key> Opacity;
  std::vector<Key> X;  // moves, in the parent's units
  std::vector<Key> Y;
  std::vector<Key> Scale;
  std::vector<Key> Rotate;  // degrees, clockwise
  /// For a path: redraws it as `ArcShape` swept this many degrees clockwise
  /// (360: the whole circle), so a ring can draw itself. nanosvg's dashed
  /// strokes are not used for that: some combinations of them draw garbage.
  std::vector<Key> Sweep;
  Arc ArcShape;
};

/// An animation of a base SVG: per frame, the tool rewrites the opening tag
/// of each animated element with its transform (the animation's move,
/// rotation and scale, before the element's own transform), opacity and, for
/// a swept arc, its path at that time, then rasterises the whole picture.
///
/// Read from JSON:
///   {"svg": "TarselLogo.svg", "framesPerSecond": 30, "duration": 2.6,
///    "parts": [{"id": "disc", "pivot": [480, 285],
///               "scale": [{"t": 0.3, "v": 0.5}, {"t": 0.7, "v": 1, "ease": "OutBack"}]},
///              {"id": "ring", "arc": [480, 285, 140, 0],
///               "sweep": [{"t": 0.1, "v": 0}, {"t": 0.9, "v": 360, "ease": "InOutCubic"}]}]}
/// ("arc": centre x, centre y, radius, start in degrees clockwise from the top).
/// nanosvg does not multiply nested opacities (an inner one replaces the
/// outer), so animated groups that fade are not nested in one another.
class LogoAnimation final {
 public:
  /// Reads the animation at `path` and the SVG it names (beside it). False,
  /// with `error` naming the file and what is wrong, when either is unusable.
  bool Load(const std::string& path, std::string& error);
  /// The same from texts (tests).
  bool Parse(const std::string& json, std::string svg, std::string& error);

  int GetWidth() const { return m_Width; }
  int GetHeight() const { return m_Height; }
  int GetFramesPerSecond() const { return m_FramesPerSecond; }
  /// duration × frames per second, rounded.
  int GetFrameCount() const { return m_FrameCount; }

  /// The SVG of frame `frame` (time frame / frames per second).
  std::string FrameSvg(int frame) const;

  /// The value of `keys` at `time` (held before the first and after the last).
  static double ValueAt(const std::vector<Key>& keys, double time, double fallback);
  /// The `d` of `arc` swept `degrees` clockwise.
  static std::string ArcPath(const Arc& arc, double degrees);

 private:
  struct Tag {
    std::string Element;    // "g" or "path"
    std::size_t Begin = 0;  // of "<g" or "<path"
    std::size_t End = 0;    // one past ">"
    std::string Transform;  // the element's own
    std::string Rest;       // its other attributes but id, transform, opacity and (swept) d
    std::string Opacity;
    std::string Path;  // d
    bool SelfClosing = false;
  };
  bool FindTags(std::string& error);

  std::string m_Svg;
  std::vector<Part> m_Parts;
  std::vector<Tag> m_Tags;  // one per part, in the order of m_Parts
  int m_Width = 0;
  int m_Height = 0;
  int m_FramesPerSecond = 30;
  int m_FrameCount = 0;
};

}  // namespace kolva::videosynth
