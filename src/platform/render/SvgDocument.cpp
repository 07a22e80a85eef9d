/*
 * Measures an SVG picture from its text alone, in two passes. The first walks all tags with a
 * stack of open elements, refuses a document that is cut short or wrongly nested, and picks out
 * the attribute text of the first <svg> tag. The second reads the size from that text, with the
 * viewBox standing in for a side that has no usable length. The pieces passed between the helpers
 * are views into the caller's text, so that text must outlive the call.
 */
#include "platform/render/SvgDocument.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/math/NumberText.hpp"

namespace kolva {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Stopping at '/' lets "<g/>" yield the name "g".
bool IsNameChar(char c) {
  return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'';
}

/// The value of attribute `name` in the attribute text of a tag; empty when
/// it is not there.
std::string_view Attribute(std::string_view attributes, std::string_view name) {
  std::size_t i = 0;
  while (i < attributes.size()) {
    while (i < attributes.size() && IsSpace(attributes[i])) {
      ++i;
    }
    const std::size_t nameStart = i;
    while (i < attributes.size() && IsNameChar(attributes[i])) {
      ++i;
    }
    const std::string_view key = attributes.substr(nameStart, i - nameStart);
    while (i < attributes.size() && IsSpace(attributes[i])) {
      ++i;
    }
    if (i >= attributes.size() || attributes[i] != '=') {
      if (i == nameStart) {
        // Without this step a character that is neither a name nor '=', such as the '/' of a
        // self-closed tag, would keep the loop in place for ever.
        ++i;  // a stray character
      }
      continue;
    }
    ++i;
    while (i < attributes.size() && IsSpace(attributes[i])) {
      ++i;
    }
    if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\'')) {
      // A value without quotes is not accepted; the next round reads it as if it were a name and
      // moves on.
      continue;
    }
    const char quote = attributes[i];
    const std::size_t close = attributes.find(quote, i + 1);
    if (close == std::string_view::npos) {
      return {};
    }
    // The whole key is compared, so "stroke-width" does not answer for "width".
    if (key == name) {
      return attributes.substr(i + 1, close - i - 1);
    }
    // Jumping over the value keeps text inside quotes from being taken for another attribute.
    i = close + 1;
  }
  return {};
}

/// A length in user units: a number, then px, pt, pc, mm, cm, in or no unit.
/// False for anything else (other units are relative to things an <svg>
/// size does not have).
bool ParseLength(std::string_view text, float& out) {
  // Turns away a sign, a leading space or a word before any number is read.
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) {
    return false;
  }
  float value = 0.0f;
  const auto [end, ok] = NumberText::Read(text.data(), text.data() + text.size(), value);
  if (!ok || !std::isfinite(value)) {
    return false;
  }
  // All that follows the number must be the unit exactly, so "10 px" with a space is refused.
  // "10mm" gives 10 × 96 / 25.4, about 37.8, which Read rounds up to 38.
  const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  constexpr float DPI = 96.0f;
  if (unit.empty() || unit == "px") {
    out = value;
  } else if (unit == "pt") {
    out = value * DPI / 72.0f;
  } else if (unit == "pc") {
    out = value * DPI / 6.0f;
  } else if (unit == "mm") {
    out = value * DPI / 25.4f;
  } else if (unit == "cm") {
    out = value * DPI / 2.54f;
  } else if (unit == "in") {
    out = value * DPI;
  } else {
    return false;
  }
  return true;
}

/// The viewBox's width and height ("x y w h", commas or spaces between).
bool ParseViewBox(std::string_view text, float& width, float& height) {
  float numbers[4] = {};
  int count = 0;
  std::size_t i = 0;
  // The first two numbers are read only to get past them: "0 0 24 12" gives 24 and 12. Text after
  // the fourth is ignored, and the sign is left for Read to judge.
  while (count < 4) {
    while (i < text.size() && (IsSpace(text[i]) || text[i] == ',')) {
      ++i;
    }
    if (i >= text.size()) {
      return false;
    }
    const auto [end, ok] = NumberText::Read(text.data() + i, text.data() + text.size(), numbers[count]);
    if (!ok) {
      return false;
    }
    i = static_cast<std::size_t>(end - text.data());
    ++count;
  }
  width = numbers[2];
  height = numbers[3];
  return true;
}

/// Walks the markup: every element closed in order, nothing cut off. The
/// attribute text of the first <svg> start tag goes to `rootAttributes`.
bool CheckStructure(std::string_view svg, std::string_view& rootAttributes, bool& foundRoot, std::string& error) {
  // Names of the elements entered and not yet left, innermost last.
  std::vector<std::string_view> open;
  std::size_t i = 0;
  while ((i = svg.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = svg.substr(i);
    // Comments and CDATA are skipped whole, because a '<' inside them is not a tag and would upset
    // the stack.
    if (rest.starts_with("<!--")) {
      const std::size_t end = svg.find("-->", i + 4);
      if (end == std::string_view::npos) {
        error = "a comment is not closed";
        return false;
      }
      i = end + 3;
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      const std::size_t end = svg.find("]]>", i + 9);
      if (end == std::string_view::npos) {
        error = "a CDATA section is not closed";
        return false;
      }
      i = end + 3;
      continue;
    }
    // A tag: up to the '>' that is outside quotes.
    std::size_t j = i + 1;
    char quote = 0;
    // A '>' inside a quoted value does not end the tag, and the other kind of quote inside it is
    // plain text. A quote left open runs to the end of the document and is reported as an
    // unfinished tag.
    while (j < svg.size() && (quote != 0 || svg[j] != '>')) {
      if (quote == 0 && (svg[j] == '"' || svg[j] == '\'')) {
        quote = svg[j];
      } else if (svg[j] == quote) {
        quote = 0;
      }
      ++j;
    }
    if (j >= svg.size()) {
      error = "the document ends inside a tag";
      return false;
    }
    const std::string_view tag = svg.substr(i + 1, j - i - 1);
    i = j + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') {
      continue;  // declarations and processing instructions
    }
    const bool closing = tag[0] == '/';
    const std::string_view body = closing ? tag.substr(1) : tag;
    std::size_t nameEnd = 0;
    while (nameEnd < body.size() && IsNameChar(body[nameEnd])) {
      ++nameEnd;
    }
    const std::string_view name = body.substr(0, nameEnd);
    if (name.empty()) {
      error = "a tag has no name";
      return false;
    }
    if (closing) {
      // Only the innermost element may be closed, so "<a><b></a>" fails at "</a>".
      if (open.empty() || open.back() != name) {
        error = "</" + std::string(name) + "> closes an element that is not open";
        return false;
      }
      open.pop_back();
      continue;
    }
    // Later <svg> elements, nested ones included, do not replace the first one's attributes.
    if (!foundRoot && name == "svg") {
      foundRoot = true;
      rootAttributes = body.substr(nameEnd);
    }
    // A self-closed element has no end tag to wait for, so it stays off the stack.
    if (!body.ends_with('/')) {
      open.push_back(name);
    }
  }
  if (!open.empty()) {
    error = "<" + std::string(open.back()) + "> is not closed (the file may be cut short)";
    return false;
  }
  return true;
}

}  // namespace

// The two sizes are written only on success; on failure they keep what the caller had in them.
bool SvgDocument::Read(std::string_view svg, int& width, int& height, std::string& error) {
  std::string_view attributes;
  bool foundRoot = false;
  if (!CheckStructure(svg, attributes, foundRoot, error)) {
    return false;
  }
  if (!foundRoot) {
    error = "there is no <svg> element";
    return false;
  }
  float w = 0.0f;
  float h = 0.0f;
  const bool hasWidth = ParseLength(Attribute(attributes, "width"), w);
  const bool hasHeight = ParseLength(Attribute(attributes, "height"), h);
  if (!hasWidth || !hasHeight) {
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    if (!ParseViewBox(Attribute(attributes, "viewBox"), boxWidth, boxHeight)) {
      error = "the <svg> element has no width and height nor a viewBox";
      return false;
    }
    // Each side falls back on its own: width="100%" height="50" with viewBox "0 0 24 12" gives 24
    // × 50.
    w = hasWidth ? w : boxWidth;
    h = hasHeight ? h : boxHeight;
  }
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(w > 0.0f && h > 0.0f)) {
    error = "the picture has no area";
    return false;
  }
  // Compared as floats before the casts, since converting a float too big for an int is undefined.
  // A side of 8192 passes; 8192.5 rounds up to 8193 and does not.
  if (!(std::ceil(w) <= static_cast<float>(MAX_SIDE) && std::ceil(h) <= static_cast<float>(MAX_SIDE))) {
    error = "a side is over " + std::to_string(MAX_SIDE) + " units";
    return false;
  }
  width = static_cast<int>(std::ceil(w));
  height = static_cast<int>(std::ceil(h));
  return true;
}

}  // namespace kolva
