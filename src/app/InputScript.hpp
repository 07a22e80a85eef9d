#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.hpp"
#include "platform/time/CalendarDate.hpp"

namespace kolva {

/// One line of an input script: what the player did at a fixed step (the
/// first step is 1). Pointer positions are fractions of the output, 0 0 the
/// top-left corner and 1 1 the bottom-right one.
struct ScriptAction final {
  enum class Kind : std::uint8_t {
    Tap,          ///< the primary pointer goes down at (x, y) and up there on the next step
    PointerDown,  ///< the primary pointer goes down at (x, y) and stays down
    PointerUp,    ///< the primary pointer comes up at (x, y)
    Key,          ///< a key press (down, and up on the next step)
    Pad,          ///< a gamepad button press (down, and up on the next step)
    Focus,        ///< the window loses (focus false) or gains (true) focus
  };

  std::uint64_t step = 1;
  Kind kind = Kind::Tap;
  double x = 0.0;
  double y = 0.0;
  kolva::Key key = kolva::Key::Unknown;
  GamepadButton button = GamepadButton::South;
  bool focus = true;

  bool operator==(const ScriptAction&) const = default;
};

/// A play-testing input script: the text format of `--input` and `--record`,
/// one action per line, `#` starting a comment, blank lines ignored:
///
///     seed 42              # optional: the run's random seed (wins over --seed)
///     size 1280 720        # optional: the output size in pixels (wins over --windowed)
///     date 2025-06-01      # optional: today's date, UTC (wins over --date; today's run is its)
///     learnt all           # optional: the first-run tips the player knows when the run
///                          #   starts: all (what a script without the line plays), none
///                          #   (a new player), or names: jump doublejump glitch bar carrot
///     120 tap 0.50 0.62    # a primary-pointer press and release at x, y
///     130 down 0.50 0.62   # the pointer held down from here...
///     150 up 0.52 0.62     # ...until here, where it comes up
///     300 key Space        # a key press, by its SDL name (Return, Escape, Up, F1, A, 7 ...)
///     400 pad A            # a pad button (A B X Y Start Back Guide Up Down Left Right
///                          #   LeftShoulder RightShoulder)
///     500 focus lost       # focus lost / focus gained
///
/// Actions of one step happen in the order of their lines. Names of keys,
/// buttons and focus are read whatever their case.
struct InputScript final {
  std::optional<std::uint64_t> seed;
  /// Output width and height in pixels, when the script names them.
  std::optional<std::pair<int, int>> size;
  /// Today, when the script names it (the day today's run is of).
  std::optional<CalendarDate> date;
  /// The first-run tips learnt when the run starts, as a mask of
  /// TIP_NAMES' bits (bit i: TIP_NAMES[i]), when the script has the line.
  std::optional<int> learnt;
  /// The tips' names in the `learnt` line, in the order of their bits (the
  /// HUD's FirstRunTips::Tip).
  static constexpr const char* TIP_NAMES[] = {"jump", "doublejump", "glitch", "bar", "carrot"};
  static constexpr int ALL_TIPS = (1 << std::size(TIP_NAMES)) - 1;
  /// The `learnt` line of `mask` (without a newline): "learnt all", "learnt
  /// none", or the names of its bits.
  static std::string FormatLearnt(int mask);
  /// In the order of the lines.
  std::vector<ScriptAction> actions;

  /// Parses `text`. On the first malformed line returns false and sets
  /// `error` to "NAME:LINE: expected ...", NAME being `sourceName`.
  static bool Parse(std::string_view text, std::string_view sourceName, InputScript& out, std::string& error);
  /// Reads and parses the file at `path` (errors name the path; an unreadable
  /// file is an error too).
  static bool Load(const std::string& path, InputScript& out, std::string& error);

  /// The script line of `action` (without a newline) written into `out`,
  /// which holds at least LINE_CAPACITY characters; returns its length.
  /// Positions are written with the fewest digits that read back to the
  /// same value, so a recording replays exactly. Allocates nothing.
  static std::size_t FormatAction(const ScriptAction& action, char* out);
  static constexpr std::size_t LINE_CAPACITY = 96;

  /// `text` as a step number: decimal digits only, 1 or more (the first
  /// step is 1). False, leaving `out` alone, for anything else ("2x", "-3").
  static bool ParseStep(std::string_view text, std::uint64_t& out);

  /// The script name of a key ("Space", "Return", "F1", "A", "7", "`"), or
  /// empty for Key::Unknown.
  static std::string_view KeyScriptName(kolva::Key key);
  /// The key of a script name, any case; SDL's names and the engine's own
  /// ("Enter", "Backquote") are both understood. Key::Unknown when none.
  static kolva::Key KeyFromScriptName(std::string_view name);
  /// The script name of a pad button ("A", "Start", "Up").
  static std::string_view PadScriptName(GamepadButton button);
  /// The pad button of a script name, any case; false when there is none.
  static bool PadFromScriptName(std::string_view name, GamepadButton& out);
};

}  // namespace kolva
