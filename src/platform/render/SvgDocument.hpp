#pragma once

#include <string>
#include <string_view>

namespace kolva {

/// What can be known of SVG text without drawing it: the picture's size and
/// whether the document is whole. Pure text work, any thread.
class SvgDocument final {
 public:
  /// The largest side, in SVG units or pixels, that is measured or
  /// rasterised: a bigger picture would need gigabytes of memory.
  static constexpr int MAX_SIDE = 8192;

  /// Reads the size of the root <svg> element the way the rasteriser sizes
  /// it: `width` and `height` in user units (px or none), pt, pc, mm, cm or
  /// in at 96 per inch; a side that is missing or in other units (%, em)
  /// takes the viewBox's; the result is rounded up to whole units. False,
  /// with `error` saying why, when there is no <svg> element, a side is not
  /// positive or is over MAX_SIDE, or the document is not whole: an element
  /// left open or closed out of order, an unfinished tag, comment or
  /// attribute value (a truncated file).
  static bool Read(std::string_view svg, int& width, int& height, std::string& error);
};

}  // namespace kolva
