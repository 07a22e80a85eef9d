/*
 * Turns the text of an input script into an InputScript and single actions back into lines of
 * text. Parse cuts the text into lines, Words cuts a line into tokens, and a LineReader made for
 * that line adds what it reads to one script shared by the lines, or returns a fault that stops
 * the parse. Reading and writing use the same name tables, so a key or button name that
 * FormatAction writes is one the reader looks up again. The script reaches the caller when the
 * whole text has been read without a fault.
 */
#include "app/InputScript.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/math/NumberText.hpp"

namespace kolva {

namespace {

/// Pad buttons by script name, in GamepadButton order.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> PAD_NAMES = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftShoulder", "RightShoulder", "Up", "Down", "Left", "Right"};

/// Where SDL names a key differently from the engine.
constexpr std::array<std::pair<Key, std::string_view>, 2> SDL_KEY_NAMES = {{
    {Key::Enter, "Return"},
    {Key::Backquote, "`"},
}};

// Folds the ASCII letters A to Z by hand, so the result doesn't depend on the locale: "rETURN"
// equals "Return", while bytes outside that range must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

/// A whole token as a fraction of the output, 0 to 1.
bool ParseFraction(std::string_view token, double& out) {
  double value = 0.0;
  // The range test is written as a negated "inside" test so that NaN is refused too: comparisons
  // with NaN are false, and `value < 0.0 || value > 1.0` would let it through.
  if (!NumberText::ReadWhole(token, value) || !(value >= 0.0 && value <= 1.0)) {
    return false;
  }
  out = value;
  return true;
}

/// A whole token as a size in pixels, 1 to 16384.
bool ParsePixels(std::string_view token, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // from_chars stops at the first character that is no digit: "720p" gives 720 without an error,
  // and comparing `end` with the token's end is what refuses it. A number too large for an int
  // sets `ec`, and "-5" parses but falls below 1.
  if (ec != std::errc() || end != token.data() + token.size() || value < 1 || value > 16384) {
    return false;
  }
  out = value;
  return true;
}

/// The whitespace-separated words of a line, comment and line end removed.
std::vector<std::string_view> Words(std::string_view line) {
  // The cut is at the first '#', even inside a word: "0.62#here" leaves "0.62". The words returned
  // are views into `line`, so the text behind it must outlive them.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    // '\r' counts as a blank so that a file with CRLF line ends reads like one with LF; otherwise
    // it would stick to the last word and spoil its match.
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      ++i;
    }
    // Trailing blanks take the first loop to the end of the line with no word behind them. Without
    // this test an empty word would be added, and a line of blanks would no longer count as empty
    // in Parse.
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

/// Reads one line's words into `script`; on a fault returns what was
/// expected ("expected ...").
class LineReader final {
 public:
  // Keeps references to both arguments, so they must outlive the reader. `words` must hold at
  // least one word, as Read looks at the first without a check; Parse skips empty lines before it
  // gets here.
  LineReader(const std::vector<std::string_view>& words, InputScript& script) : m_Words(words), m_Script(script) {}

  /// Empty when the line was read; else the message.
  std::string Read() {
    // The four header words are tried before the step number, and they may stand on any line, also
    // between or after the actions. Unlike the names of keys and buttons, they and the verbs must
    // match in case.
    const std::string_view first = m_Words[0];
    if (first == "seed") {
      return ReadSeed();
    }
    if (first == "size") {
      return ReadSize();
    }
    if (first == "date") {
      return ReadDate();
    }
    if (first == "learnt") {
      return ReadLearnt();
    }
    ScriptAction action;
    if (!InputScript::ParseStep(first, action.step)) {
      return "expected a step number (1 or more), 'seed', 'size', 'date' or 'learnt' at the start of the line, got '" +
             std::string(first) + "'";
    }
    if (m_Words.size() < 2) {
      return "expected an action after the step: tap, down, up, key, pad or focus";
    }
    const std::string_view verb = m_Words[1];
    std::string fault;
    if (verb == "tap" || verb == "down" || verb == "up") {
      action.kind = verb == "tap" ? ScriptAction::Kind::Tap
                                  : (verb == "down" ? ScriptAction::Kind::PointerDown : ScriptAction::Kind::PointerUp);
      fault = ReadPosition(action);
    } else if (verb == "key") {
      action.kind = ScriptAction::Kind::Key;
      fault = ReadKey(action);
    } else if (verb == "pad") {
      action.kind = ScriptAction::Kind::Pad;
      fault = ReadPad(action);
    } else if (verb == "focus") {
      action.kind = ScriptAction::Kind::Focus;
      fault = ReadFocus(action);
    } else {
      return "expected an action after the step: tap, down, up, key, pad or focus, got '" + std::string(verb) + "'";
    }
    // An action joins the script only when its whole line was good, trailing words included.
    // Values a reader had already put into `action` before it met a fault, such as an x followed
    // by a bad y, are dropped with it.
    if (fault.empty()) {
      m_Script.actions.push_back(action);
    }
    return fault;
  }

 private:
  // `words` is how many words a complete line has, which is also the index of the first surplus
  // one. For "seed 42 7" the call is ExpectEnd(2, ...), and the message names m_Words[2], the "7".
  std::string ExpectEnd(std::size_t words, std::string_view after) const {
    if (m_Words.size() > words) {
      return "expected the end of the line after " + std::string(after) + ", got '" + std::string(m_Words[words]) + "'";
    }
    return {};
  }

  std::string ReadSeed() {
    std::uint64_t seed = 0;
    if (m_Words.size() < 2) {
      return "expected a seed after 'seed' (a whole number from 0 to 18446744073709551615)";
    }
    const std::string_view token = m_Words[1];
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), seed);
    if (ec != std::errc() || end != token.data() + token.size()) {
      return "expected a seed after 'seed' (a whole number from 0 to 18446744073709551615), got '" +
             std::string(token) + "'";
    }
    // A repeated line is a fault rather than an override, so the order of header lines can't
    // change the outcome. Size, date and learnt keep the same rule.
    if (m_Script.seed) {
      return "expected one seed line only";
    }
    // Stored before the rest of the line is checked. That has no effect on the caller when a
    // surplus word follows, since Parse then drops the whole script.
    m_Script.seed = seed;
    return ExpectEnd(2, "the seed");
  }

  std::string ReadSize() {
    int width = 0;
    int height = 0;
    if (m_Words.size() < 3 || !ParsePixels(m_Words[1], width) || !ParsePixels(m_Words[2], height)) {
      return "expected a width and a height in pixels (1 to 16384) after 'size'";
    }
    if (m_Script.size) {
      return "expected one size line only";
    }
    m_Script.size = std::make_pair(width, height);
    return ExpectEnd(3, "the size");
  }

  std::string ReadDate() {
    CalendarDate date;
    if (m_Words.size() < 2 || !CalendarDate::Parse(m_Words[1], date)) {
      return "expected a date after 'date' as YYYY-MM-DD (2025-06-01)";
    }
    if (m_Script.date) {
      return "expected one date line only";
    }
    m_Script.date = date;
    return ExpectEnd(2, "the date");
  }

  // Builds the mask by setting the bit of each named tip: "learnt jump glitch" sets bits 0 and 2,
  // giving 1 + 4 = 5. A name given twice sets the same bit again. Every word is looked up, so
  // there is no surplus word left for ExpectEnd to find.
  std::string ReadLearnt() {
    constexpr const char* EXPECTED = "expected all, none or the names of tips (jump doublejump glitch bar carrot)";
    if (m_Words.size() < 2) {
      return std::string(EXPECTED) + " after 'learnt'";
    }
    if (m_Script.learnt) {
      return "expected one learnt line only";
    }
    int mask = 0;
    if (m_Words.size() == 2 && m_Words[1] == "all") {
      mask = InputScript::ALL_TIPS;
    } else if (!(m_Words.size() == 2 && m_Words[1] == "none")) {
      // "all" and "none" count only as the sole word after 'learnt'. Next to others, as in "all
      // jump", they come here, match no tip name and are refused.
      for (std::size_t i = 1; i < m_Words.size(); ++i) {
        int bit = -1;
        for (int t = 0; t < static_cast<int>(std::size(InputScript::TIP_NAMES)); ++t) {
          if (m_Words[i] == InputScript::TIP_NAMES[t]) {
            bit = t;
          }
        }
        if (bit < 0) {
          return std::string(EXPECTED) + " after 'learnt', got '" + std::string(m_Words[i]) + "'";
        }
        mask |= 1 << bit;
      }
    }
    m_Script.learnt = mask;
    return {};
  }

  std::string ReadPosition(ScriptAction& action) const {
    if (m_Words.size() < 4 || !ParseFraction(m_Words[2], action.x) || !ParseFraction(m_Words[3], action.y)) {
      return "expected x and y as fractions of the output from 0 to 1 after '" + std::string(m_Words[1]) + "'";
    }
    return ExpectEnd(4, "x and y");
  }

  std::string ReadKey(ScriptAction& action) const {
    if (m_Words.size() < 3) {
      return "expected a key name after 'key' (Space, Return, Escape, Up, Down, Left, Right, F1 ...)";
    }
    action.key = InputScript::KeyFromScriptName(m_Words[2]);
    // Key::Unknown is the lookup's answer for "no such key", so it can't be asked for by name in a
    // script.
    if (action.key == Key::Unknown) {
      return "expected a key name after 'key' (Space, Return, Escape, Up, Down, Left, Right, F1 ...), got '" +
             std::string(m_Words[2]) + "'";
    }
    return ExpectEnd(3, "the key");
  }

  std::string ReadPad(ScriptAction& action) const {
    if (m_Words.size() < 3 || !InputScript::PadFromScriptName(m_Words[2], action.button)) {
      return "expected a pad button after 'pad' (A B X Y Start Back Guide Up Down Left Right LeftShoulder "
             "RightShoulder)" +
             (m_Words.size() < 3 ? std::string() : ", got '" + std::string(m_Words[2]) + "'");
    }
    return ExpectEnd(3, "the button");
  }

  std::string ReadFocus(ScriptAction& action) const {
    if (m_Words.size() >= 3 && EqualsIgnoringCase(m_Words[2], "lost")) {
      action.focus = false;
    } else if (m_Words.size() >= 3 && EqualsIgnoringCase(m_Words[2], "gained")) {
      action.focus = true;
    } else {
      return "expected 'lost' or 'gained' after 'focus'" +
             (m_Words.size() < 3 ? std::string() : ", got '" + std::string(m_Words[2]) + "'");
    }
    return ExpectEnd(3, "lost or gained");
  }

  const std::vector<std::string_view>& m_Words;
  InputScript& m_Script;
};

/// Appends `text` at `out + length`.
std::size_t Append(char* out, std::size_t length, std::string_view text) {
  // Writes no terminator and checks no bound: the caller's buffer must have room, and the returned
  // length is the only mark of where the text ends.
  std::memcpy(out + length, text.data(), text.size());
  return length + text.size();
}

// Writes a number at `out + length` and returns the new length. `out` must be the start of the
// line's buffer, not the current position, because the end limit is counted from it as `out +
// LINE_CAPACITY`.
template <class T>
std::size_t AppendNumber(char* out, std::size_t length, T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<std::size_t>(NumberText::WriteShortest(out + length, out + InputScript::LINE_CAPACITY, value) -
                                    out);
  } else {
    const auto result = std::to_chars(out + length, out + InputScript::LINE_CAPACITY, value);
    return static_cast<std::size_t>(result.ptr - out);
  }
}

}  // namespace

// On a fault `out` keeps its old value, as lines are read into a local script that is moved out at
// the end. A text without any words is valid and gives an empty script.
bool InputScript::Parse(std::string_view text, std::string_view sourceName, InputScript& out, std::string& error) {
  InputScript script;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // For a last line without a newline, find returns npos and min turns it into the text's size;
    // `start` then becomes size + 1 and ends the loop. With "a\nb" (size 3), `end` is 1 and then
    // 3, and `start` goes 0, 2, 4.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    // Counted before blank and comment lines are skipped, so the number in an error is the line's
    // number in the file.
    ++lineNumber;
    start = end + 1;
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
      continue;
    }
    const std::string fault = LineReader(words, script).Read();
    if (!fault.empty()) {
      error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + fault;
      return false;
    }
  }
  out = std::move(script);
  return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  // The temporary string lives until Parse returns, which covers the word views. The script keeps
  // none of them: its actions hold numbers and enumerators.
  return Parse(text.str(), path, out, error);
}

// Builds the line from left to right, with `n` as both the length so far and the next position.
// For a Space press at step 300, "300" gives 3, " key " 8 and "Space" 13, which is returned. No
// newline or terminator is added.
std::size_t InputScript::FormatAction(const ScriptAction& action, char* out) {
  std::size_t n = AppendNumber(out, 0, action.step);
  switch (action.kind) {
    case ScriptAction::Kind::Tap:
    case ScriptAction::Kind::PointerDown:
    case ScriptAction::Kind::PointerUp:
      n = Append(out, n,
                 action.kind == ScriptAction::Kind::Tap
                     ? " tap "
                     : (action.kind == ScriptAction::Kind::PointerDown ? " down " : " up "));
      n = AppendNumber(out, n, action.x);
      n = Append(out, n, " ");
      n = AppendNumber(out, n, action.y);
      break;
    case ScriptAction::Kind::Key:
      n = Append(out, n, " key ");
      n = Append(out, n, KeyScriptName(action.key));
      break;
    case ScriptAction::Kind::Pad:
      n = Append(out, n, " pad ");
      n = Append(out, n, PadScriptName(action.button));
      break;
    case ScriptAction::Kind::Focus:
      n = Append(out, n, action.focus ? " focus gained" : " focus lost");
      break;
  }
  return n;
}

bool InputScript::ParseStep(std::string_view text, std::uint64_t& out) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For an unsigned type from_chars takes no sign, so "-3" and "+3" fail, as does a number past 64
  // bits. Zero parses and has to be refused separately.
  if (ec != std::errc() || end != text.data() + text.size() || value == 0) {
    return false;
  }
  out = value;
  return true;
}

std::string_view InputScript::KeyScriptName(Key key) {
  if (key == Key::Unknown) {
    return {};
  }
  // The table of differing names comes first, so Key::Enter is written as "Return" and not by the
  // engine's name.
  for (const auto& [k, name] : SDL_KEY_NAMES) {
    if (k == key) {
      return name;
    }
  }
  return KeyName(key);
}

// Tries the SDL names, then the engine's, so "Return" and "Enter" both give Key::Enter. The second
// loop starts at 1 and leaves out the key of value 0.
Key InputScript::KeyFromScriptName(std::string_view name) {
  for (const auto& [k, sdlName] : SDL_KEY_NAMES) {
    if (EqualsIgnoringCase(sdlName, name)) {
      return k;
    }
  }
  for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    if (EqualsIgnoringCase(KeyName(key), name)) {
      return key;
    }
  }
  return Key::Unknown;
}

std::string_view InputScript::PadScriptName(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  // A value outside the table, such as GamepadButton::Count, gives an empty name instead of a read
  // past the end.
  return i < PAD_NAMES.size() ? PAD_NAMES[i] : std::string_view();
}

bool InputScript::PadFromScriptName(std::string_view name, GamepadButton& out) {
  for (std::size_t i = 0; i < PAD_NAMES.size(); ++i) {
    if (EqualsIgnoringCase(PAD_NAMES[i], name)) {
      // The index in PAD_NAMES is taken as the enumerator's value: "Start" is at index 6 and gives
      // the button of value 6. A change to the enum's order needs the same change in the table.
      out = static_cast<GamepadButton>(i);
      return true;
    }
  }
  return false;
}

// Bits without a tip name are cleared first: 37 (32 + 4 + 1) becomes 5 and gives "learnt jump
// glitch", which ReadLearnt reads back as 5. Zero needs its own word, because a bare "learnt" is
// refused by the reader.
std::string InputScript::FormatLearnt(int mask) {
  mask &= ALL_TIPS;
  if (mask == ALL_TIPS) {
    return "learnt all";
  }
  if (mask == 0) {
    return "learnt none";
  }
  std::string line = "learnt";
  for (int t = 0; t < static_cast<int>(std::size(TIP_NAMES)); ++t) {
    if ((mask & (1 << t)) != 0) {
      line += ' ';
      line += TIP_NAMES[t];
    }
  }
  return line;
}

}  // namespace kolva
