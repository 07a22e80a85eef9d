/*
 * Turns a still SVG and a JSON list of timed keys into the SVG text of single frames. Load reads
 * both files and passes their text to Parse, which fills m_Parts and ends in FindTags, where each
 * part's opening tag is located and its offsets and attributes go into m_Tags. FrameSvg works out
 * the values at a frame's time and writes new tags into a copy of the SVG. m_Parts and m_Tags
 * match index for index, and the offsets hold only for the m_Svg they were found in, so Load or
 * Parse must succeed before FrameSvg is called.
 */
#include "LogoAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace kolva::videosynth {

namespace {

using nlohmann::json;

// Both limits are also written out as numbers in the error messages of Parse and FindTags; change
// them together.
constexpr int MAX_SIDE = 3840;
constexpr double MAX_SECONDS = 20.0;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// Names must match exactly, capitals included, and out is untouched when none does. A new ease
// needs a row here, a case in Apply and a mention in ReadKeys' error message.
bool ParseEase(const std::string& name, Ease& out) {
  static const std::pair<const char*, Ease> NAMES[] = {{"Linear", Ease::Linear},     {"InQuad", Ease::InQuad},
                                                       {"OutQuad", Ease::OutQuad},   {"InOutQuad", Ease::InOutQuad},
                                                       {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
                                                       {"OutBack", Ease::OutBack}};
  for (const auto& [text, ease] : NAMES) {
    if (name == text) {
      out = ease;
      return true;
    }
  }
  return false;
}

// Maps the fraction of time passed between two keys to the fraction of the change made. Each curve
// runs from 0 to 1, but OutBack goes beyond on its way: at x = 0.5 it gives about 1.088, so values
// can overshoot their key.
double Apply(Ease ease, double x) {
  switch (ease) {
    case Ease::Linear:
      return x;
    case Ease::InQuad:
      return x * x;
    case Ease::OutQuad:
      return 1.0 - (1.0 - x) * (1.0 - x);
    case Ease::InOutQuad:
      return x < 0.5 ? 2.0 * x * x : 1.0 - std::pow(-2.0 * x + 2.0, 2.0) / 2.0;
    case Ease::OutCubic:
      return 1.0 - std::pow(1.0 - x, 3.0);
    case Ease::InOutCubic:
      return x < 0.5 ? 4.0 * x * x * x : 1.0 - std::pow(-2.0 * x + 2.0, 3.0) / 2.0;
    case Ease::OutBack: {
      constexpr double c1 = 1.70158;
      constexpr double c3 = c1 + 1.0;
      return 1.0 + c3 * std::pow(x - 1.0, 3.0) + c1 * std::pow(x - 1.0, 2.0);
    }
  }
  return x;
}

// A missing list is fine and leaves out empty, which ValueAt answers with its fallback; a list
// that is present but empty is an error. The message does not name the part, since Parse puts that
// in front.
bool ReadKeys(const json& part, const char* name, std::vector<Key>& out, std::string& error) {
  if (!part.contains(name)) {
    return true;
  }
  const json& keys = part.at(name);
  if (!keys.is_array() || keys.empty()) {
    error = std::string("\"") + name + "\" must be a list of keys {\"t\": seconds, \"v\": value}";
    return false;
  }
  for (const json& key : keys) {
    if (!key.is_object() || !key.contains("t") || !key.contains("v") || !key.at("t").is_number() ||
        !key.at("v").is_number()) {
      error = std::string("a key of \"") + name + "\" needs a number \"t\" and a number \"v\"";
      return false;
    }
    Key k;
    k.Time = key.at("t").get<double>();
    k.Value = key.at("v").get<double>();
    // The ease shapes the stretch that ends at this key, so on the first key it has no effect.
    // Without one, the key keeps the default of Key.
    if (key.contains("ease") &&
        (!key.at("ease").is_string() || !ParseEase(key.at("ease").get<std::string>(), k.EaseIn))) {
      error = std::string("a key of \"") + name + "\" has an unknown \"ease\" (Linear, InQuad, OutQuad, InOutQuad, " +
              "OutCubic, InOutCubic, OutBack)";
      return false;
    }
    // Equal times are allowed and make a jump: with keys at 0, 1 and 1, the value heads for the
    // second key and is the third key's from time 1 on.
    if (!out.empty() && k.Time < out.back().Time) {
      error = std::string("the keys of \"") + name + "\" must be in time order";
      return false;
    }
    out.push_back(k);
  }
  return true;
}

/// "name" -> value of the attributes of one tag's text.
std::vector<std::pair<std::string, std::string>> Attributes(const std::string& tag) {
  // The raw string needs its "re" delimiter because the pattern itself contains a bracket followed
  // by a quote, which would end a plain one. Values must be in double quotes.
  static const std::regex ATTRIBUTE(R"re(([A-Za-z_][\w:.-]*)\s*=\s*"([^"]*)")re");
  std::vector<std::pair<std::string, std::string>> result;
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), ATTRIBUTE); it != std::sregex_iterator(); ++it) {
    result.emplace_back((*it)[1].str(), (*it)[2].str());
  }
  return result;
}

// The fixed three decimals guarantee a point, so trimming zeros cannot eat into whole digits:
// "100.000" becomes "100". A tiny negative such as -0.0004 prints as "-0.000" and ends as "0".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.3f", value);
  // Trim "1.500" to "1.5" and "2.000" to "2": shorter SVG, same picture.
  std::string s = text;
  while (!s.empty() && s.back() == '0') {
    s.pop_back();
  }
  if (!s.empty() && s.back() == '.') {
    s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

}  // namespace

// The JSON is parsed here only to learn the SVG's name; Parse reads the text again, which lets it
// work from strings without any files.
bool LogoAnimation::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  std::string svgName;
  try {
    const json root = json::parse(text);
    svgName = root.value("svg", std::string());
  } catch (const json::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
  // The name is joined to the JSON file's own folder, so only a bare one is taken: "logo.svg"
  // passes, "art/logo.svg" does not.
  if (svgName.empty() || svgName.find('/') != std::string::npos || svgName.find("..") != std::string::npos) {
    error = path + ": \"svg\" must name an SVG file beside it";
    return false;
  }
  const std::string svgPath = (std::filesystem::path(path).parent_path() / svgName).string();
  std::string svg;
  if (!ReadFile(svgPath, svg)) {
    error = svgPath + ": cannot be read";
    return false;
  }
  if (!Parse(text, std::move(svg), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// The old SVG and parts are dropped before the new text is checked, so after a false return the
// object is only partly filled and needs another, successful call before use.
bool LogoAnimation::Parse(const std::string& text, std::string svg, std::string& error) {
  m_Svg = std::move(svg);
  m_Parts.clear();
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    error = e.what();
    return false;
  }
  if (!root.is_object()) {
    error = "expected an object";
    return false;
  }
  const double fps = root.value("framesPerSecond", 30.0);
  const double duration = root.value("duration", 0.0);
  if (fps < 1.0 || fps > 120.0 || std::floor(fps) != fps) {
    error = "\"framesPerSecond\" must be a whole number from 1 to 120";
    return false;
  }
  // A missing duration reads as 0 and is refused here.
  if (!(duration > 0.0) || duration > MAX_SECONDS) {
    error = "\"duration\" must be above 0 and at most 20 seconds";
    return false;
  }
  m_FramesPerSecond = static_cast<int>(fps);
  // 2.5 seconds at 30 frames per second give 75 frames. A duration of 0.01 would round to 0, so at
  // least one frame is kept.
  m_FrameCount = std::max(1, static_cast<int>(std::lround(duration * fps)));
  for (const json& entry : root.value("parts", json::array())) {
    Part part;
    if (!entry.is_object() || !entry.contains("id") || !entry.at("id").is_string()) {
      error = "every part needs an \"id\"";
      return false;
    }
    part.Id = entry.at("id").get<std::string>();
    if (entry.contains("pivot")) {
      const json& pivot = entry.at("pivot");
      if (!pivot.is_array() || pivot.size() != 2 || !pivot[0].is_number() || !pivot[1].is_number()) {
        error = "part " + part.Id + ": \"pivot\" must be [x, y]";
        return false;
      }
      part.PivotX = pivot[0].get<double>();
      part.PivotY = pivot[1].get<double>();
    }
    // Reading stops at the first bad list, so the error is about that one.
    const bool ok = ReadKeys(entry, "opacity", part.Opacity, error) && ReadKeys(entry, "x", part.X, error) &&
                    ReadKeys(entry, "y", part.Y, error) && ReadKeys(entry, "scale", part.Scale, error) &&
                    ReadKeys(entry, "rotate", part.Rotate, error) && ReadKeys(entry, "sweep", part.Sweep, error);
    if (!ok) {
      // Inserted back to front: for the id "ring" the message becomes "part ring: " and then the
      // text from ReadKeys.
      error.insert(0, ": ").insert(0, part.Id).insert(0, "part ");
      return false;
    }
    if (entry.contains("arc")) {
      const json& arc = entry.at("arc");
      // The size is tested before the elements are read, because indexing a const array beyond its
      // end is undefined.
      if (!arc.is_array() || arc.size() != 4 || !arc[0].is_number() || !arc[1].is_number() || !arc[2].is_number() ||
          !arc[3].is_number() || !(arc[2].get<double>() > 0.0)) {
        error = "part " + part.Id + ": \"arc\" must be [centre x, centre y, radius above 0, start degrees]";
        return false;
      }
      part.ArcShape = {arc[0].get<double>(), arc[1].get<double>(), arc[2].get<double>(), arc[3].get<double>()};
    }
    // A sweep without an arc would have no circle to draw. An arc without a sweep is accepted, and
    // the path then keeps its own shape.
    if (!part.Sweep.empty() && !entry.contains("arc")) {
      error = "part " + part.Id + ": \"sweep\" needs an \"arc\"";
      return false;
    }
    m_Parts.push_back(std::move(part));
  }
  return FindTags(error);
}

// Searches the SVG as plain text instead of parsing it as XML. A part is found only when its id is
// the first attribute, one space after the element's name and in double quotes.
bool LogoAnimation::FindTags(std::string& error) {
  const std::size_t svgBegin = m_Svg.find("<svg");
  const std::size_t svgEnd = svgBegin == std::string::npos ? svgBegin : m_Svg.find('>', svgBegin);
  if (svgEnd == std::string::npos) {
    error = "the SVG has no <svg> tag";
    return false;
  }
  m_Width = m_Height = 0;
  for (const auto& [name, value] : Attributes(m_Svg.substr(svgBegin, svgEnd - svgBegin))) {
    if (name == "width") {
      // atoi stops at the first non-digit, so "512px" counts as 512. A size that is not given
      // stays 0 and is refused below; viewBox is not consulted.
      m_Width = std::atoi(value.c_str());
    } else if (name == "height") {
      m_Height = std::atoi(value.c_str());
    }
  }
  if (m_Width < 16 || m_Height < 16 || m_Width > MAX_SIDE || m_Height > MAX_SIDE || m_Width % 2 != 0 ||
      m_Height % 2 != 0) {
    error = "the SVG's width and height must be even pixel sizes from 16 to 3840";
    return false;
  }
  m_Tags.clear();
  for (const Part& part : m_Parts) {
    Tag tag;
    std::size_t found = 0;
    // Both elements are counted together, so a <g> and a <path> sharing an id give 2 and are
    // refused as ambiguous.
    for (const char* element : {"g", "path"}) {
      const std::string opening = std::string("<") + element + " id=\"" + part.Id + "\"";
      for (std::size_t at = m_Svg.find(opening); at != std::string::npos; at = m_Svg.find(opening, at + 1)) {
        tag.Element = element;
        tag.Begin = at;
        ++found;
      }
    }
    if (found != 1) {
      error = "part " + part.Id + ": the SVG must have exactly one <g id=\"" + part.Id + "\"> or <path id=\"" +
              part.Id + "\">";
      return false;
    }
    if (!part.Sweep.empty() && tag.Element != "path") {
      error = "part " + part.Id + ": only a <path> can be swept";
      return false;
    }
    const std::size_t end = m_Svg.find('>', tag.Begin);
    if (end == std::string::npos) {
      error = "part " + part.Id + ": its tag is not closed";
      return false;
    }
    // End is one past the closing bracket, so End - Begin is the length of the whole tag: <g
    // id="a"> at offset 100 ends at 110.
    tag.End = end + 1;
    tag.SelfClosing = m_Svg[end - 1] == '/';
    if (tag.Element == "g" && tag.SelfClosing) {
      error = "part " + part.Id + ": its <g> tag must open a group";
      return false;
    }
    // Starts behind the bracket and the element's name. The attributes FrameSvg may replace are
    // kept apart, the id is left out because FrameSvg writes it again, and the others are
    // collected in Rest, each with a leading space.
    const std::size_t nameEnd = tag.Begin + 1 + tag.Element.size();
    for (const auto& [name, value] : Attributes(m_Svg.substr(nameEnd, end - nameEnd))) {
      if (name == "transform") {
        tag.Transform = value;
      } else if (name == "opacity") {
        tag.Opacity = value;
      } else if (name == "d") {
        tag.Path = value;
      } else if (name != "id") {
        tag.Rest.append(" ").append(name).append("=\"").append(value).append("\"");
      }
    }
    m_Tags.push_back(std::move(tag));
  }
  return true;
}

// Angles run clockwise from twelve o'clock, because y grows downwards in SVG. With centre (100,
// 100) and radius 50, 0 degrees is "100 50" and 90 degrees is "150 100".
std::string LogoAnimation::ArcPath(const Arc& arc, double degrees) {
  constexpr double PI = 3.14159265358979323846;
  const auto point = [&arc](double angle) {
    const double radians = angle * PI / 180.0;
    return Number(arc.CenterX + arc.Radius * std::sin(radians)) + " " +
           Number(arc.CenterY - arc.Radius * std::cos(radians));
  };
  const std::string r = Number(arc.Radius);
  const double sweep = std::clamp(degrees, 0.0, 360.0);
  if (sweep >= 359.95) {
    // A whole circle is two half arcs (one arc cannot end where it starts).
    return "M" + point(arc.Start) + " A" + r + " " + r + " 0 0 1 " + point(arc.Start + 180.0) + " A" + r + " " + r +
           " 0 0 1 " + point(arc.Start) + " Z";
  }
  // SVG leaves out an arc whose two ends are the same point, so a sweep of 0 still draws a sliver:
  // about 0.087 units at radius 100.
  const double drawn = std::max(sweep, 0.05);
  // Two arcs of one circle join the same two points, and the first flag picks the longer one: 270
  // degrees needs 1, 90 needs 0. The 1 after it makes the arc run clockwise.
  return "M" + point(arc.Start) + " A" + r + " " + r + " 0 " + (drawn > 180.0 ? "1" : "0") + " 1 " +
         point(arc.Start + drawn);
}

// Holds the first value before the first key and the last value after the last. From 0 at time 0
// to 10 at time 2 with InQuad, time 1 gives x = 0.5, eased to 0.25, so 2.5.
double LogoAnimation::ValueAt(const std::vector<Key>& keys, double time, double fallback) {
  if (keys.empty()) {
    return fallback;
  }
  if (time <= keys.front().Time) {
    return keys.front().Value;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& to = keys[i];
    // The strict comparison also keeps the division sound: time is at or after the previous key
    // and before this one, so the two times differ. This relies on the order ReadKeys enforces.
    if (time < to.Time) {
      const Key& from = keys[i - 1];
      const double x = (time - from.Time) / (to.Time - from.Time);
      return from.Value + (to.Value - from.Value) * Apply(to.EaseIn, x);
    }
  }
  return keys.back().Value;
}

// Frame 45 at 30 frames per second is time 1.5. The frame number is not checked against
// m_FrameCount; beyond the last key the values just stay put.
std::string LogoAnimation::FrameSvg(int frame) const {
  const double time = static_cast<double>(frame) / static_cast<double>(m_FramesPerSecond);
  // Tags are rewritten from the last to the first, so earlier offsets hold.
  std::vector<std::size_t> order(m_Parts.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::sort(order.begin(), order.end(),
            [this](std::size_t a, std::size_t b) { return m_Tags[a].Begin > m_Tags[b].Begin; });
  std::string svg = m_Svg;
  for (const std::size_t i : order) {
    const Part& part = m_Parts[i];
    const Tag& tag = m_Tags[i];
    std::string transform;
    const double x = ValueAt(part.X, time, 0.0);
    const double y = ValueAt(part.Y, time, 0.0);
    const double rotate = ValueAt(part.Rotate, time, 0.0);
    const double scale = ValueAt(part.Scale, time, 1.0);
    // SVG applies a transform list from right to left, so this move, written first, acts last and
    // is neither turned nor scaled by the part's own animation.
    if (x != 0.0 || y != 0.0) {
      transform += "translate(" + Number(x) + " " + Number(y) + ") ";
    }
    if (rotate != 0.0 || scale != 1.0) {
      // Moves the pivot to the origin, scales, turns and moves it back, so the pivot stays where
      // it is. The closing translate below must mirror this one.
      transform += "translate(" + Number(part.PivotX) + " " + Number(part.PivotY) + ") ";
      if (rotate != 0.0) {
        transform += "rotate(" + Number(rotate) + ") ";
      }
      if (scale != 1.0) {
        // A zero scale would collapse every shape to a point: keep a speck.
        transform += "scale(" + Number(std::max(scale, 0.001)) + ") ";
      }
      transform += "translate(" + Number(-part.PivotX) + " " + Number(-part.PivotY) + ") ";
    }
    // The tag's own transform goes last in the list and so acts first: the animation, pivot
    // included, works in the coordinates around the part, not inside it.
    transform += tag.Transform;
    std::string opening = "<" + tag.Element + " id=\"" + part.Id + "\"";
    while (!transform.empty() && transform.back() == ' ') {
      transform.pop_back();
    }
    if (!transform.empty()) {
      opening += " transform=\"" + transform + "\"";
    }
    // An animated opacity replaces the tag's own instead of multiplying it. The clamp matters with
    // OutBack, which would take a fade from 0 to 1 up to about 1.088.
    const std::string opacity =
        part.Opacity.empty() ? tag.Opacity : Number(std::clamp(ValueAt(part.Opacity, time, 1.0), 0.0, 1.0));
    if (!opacity.empty()) {
      opening += " opacity=\"" + opacity + "\"";
    }
    // The fallback of 360 is not reached, as ValueAt is called only when there are sweep keys. A
    // swept path loses its own outline and is drawn from the arc alone.
    const std::string d = part.Sweep.empty() ? tag.Path : ArcPath(part.ArcShape, ValueAt(part.Sweep, time, 360.0));
    if (!d.empty()) {
      opening += " d=\"" + d + "\"";
    }
    opening += tag.Rest + (tag.SelfClosing ? "/>" : ">");
    svg.replace(tag.Begin, tag.End - tag.Begin, opening);
  }
  return svg;
}

}  // namespace kolva::videosynth
