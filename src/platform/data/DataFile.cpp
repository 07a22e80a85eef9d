/*
 * Turns JSON text into a DataValue tree, or reports why it could not. Load reads a regular file's
 * bytes and hands them to Parse, which feeds nlohmann's parser events into TreeBuilder; the
 * builder keeps the open containers on its own stack and gives up the finished root at the end.
 * Syntax errors are placed by line and column, structure errors by JSON path. Parse drops the old
 * document before it starts, so a failure leaves a null root, and views made earlier must not be
 * used after it.
 */
#include "platform/data/DataFile.hpp"

#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/data/DataReport.hpp"

namespace kolva {

namespace {

using Json = nlohmann::json;

/// Line and column (both from 1) of byte `offset` of `text`.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

/// The part of a nlohmann parse message after its "[json.exception...] parse
/// error at line L, column C: " prefix.
std::string_view ParseDetail(std::string_view what) {
  // The search for ": " starts at "column " so that an earlier colon cannot end the prefix too
  // soon. Without a "column " the first ": " is used, and without that the whole message is kept.
  // The result points into `what`, so the caller has to copy it while the exception lives.
  const std::size_t column = what.find("column ");
  const std::size_t start = what.find(": ", column == std::string_view::npos ? 0 : column);
  return start == std::string_view::npos ? what : what.substr(start + 2);
}

/// Builds a DataValue tree from parser events without recursion, refusing
/// duplicate keys and nesting deeper than DataFile::MAX_DEPTH.
class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Add(DataValue()); }
  bool boolean(bool value) override { return Add(DataValue::MakeBool(value)); }
  bool number_integer(number_integer_t value) override { return Add(DataValue::MakeInteger(value)); }
  bool number_unsigned(number_unsigned_t value) override {
    // Unsigned values up to 9223372036854775807 fit an int64 and stay exact; larger ones are kept
    // as the nearest double.
    if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return Add(DataValue::MakeInteger(static_cast<std::int64_t>(value)));
    }
    return Add(DataValue::MakeNumber(static_cast<double>(value)));
  }
  bool number_float(number_float_t value, const string_t& /*text*/) override {
    return Add(DataValue::MakeNumber(value));
  }
  bool string(string_t& value) override { return Add(DataValue::MakeString(std::move(value))); }
  bool binary(binary_t& /*value*/) override { return Fail(CurrentPath(), "binary values are not JSON"); }
  bool start_object(std::size_t /*elements*/) override { return Open(DataValue::MakeObject()); }
  bool key(string_t& value) override {
    // The key is checked on arrival, before its value is read. The previous member's key has been
    // cleared by then, so CurrentPath names the object itself: a second "b" inside "a" is reported
    // at "/a/b".
    if (m_Stack.back().value.Find(value) != nullptr) {
      return Fail(CurrentPath() + "/" + DataNode::EscapeKey(value), "duplicate key; each key may appear once");
    }
    m_Stack.back().key = std::move(value);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*elements*/) override { return Open(DataValue::MakeArray()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                   const nlohmann::detail::exception& ex) override {
    // The parser counts positions from 1, while LineAndColumn takes an offset from 0; a position
    // of 0 stays 0 instead of wrapping around.
    m_ErrorOffset = position > 0 ? position - 1 : 0;
    m_Error = std::string(ParseDetail(ex.what()));
    return false;
  }

  /// Set when parsing failed: what went wrong, and at which byte (syntax
  /// errors) or JSON path (structure errors, HasErrorPath()).
  const std::string& GetError() const { return m_Error; }
  std::size_t GetErrorOffset() const { return m_ErrorOffset; }
  bool HasErrorPath() const { return m_HasErrorPath; }
  const std::string& GetErrorPath() const { return m_ErrorPath; }
  DataValue TakeRoot() { return std::move(m_Root); }

 private:
  // An array or object still being read. `key` names the member whose value comes next; it stays
  // empty in an array and between the members of an object.
  struct Frame {
    DataValue value;
    std::string key;
  };

  // Puts a finished value where it belongs: into the innermost open container, or in place of the
  // root when none is open. An object's pending key is used up here.
  bool Add(DataValue value) {
    if (m_Stack.empty()) {
      m_Root = std::move(value);
      return true;
    }
    Frame& top = m_Stack.back();
    if (top.value.GetType() == DataType::Object) {
      top.value.Insert(std::move(top.key), std::move(value));
      top.key.clear();
    } else {
      top.value.Append(std::move(value));
    }
    return true;
  }

  bool Open(DataValue value) {
    // The limit is tested before pushing, so 128 containers may be open at once and the 129th is
    // refused, with the path at which it would have stood.
    if (m_Stack.size() >= static_cast<std::size_t>(DataFile::MAX_DEPTH)) {
      return Fail(CurrentPath(),
                  fmt::format("expected at most {} levels of nested arrays and objects", DataFile::MAX_DEPTH));
    }
    m_Stack.push_back(Frame{std::move(value), {}});
    return true;
  }

  bool Close() {
    // The container is moved out before its frame is popped, and only then added, so that Add sees
    // the parent on top, with the parent's key still waiting for this child.
    DataValue done = std::move(m_Stack.back().value);
    m_Stack.pop_back();
    return Add(std::move(done));
  }

  /// JSON path of the value being read next.
  std::string CurrentPath() const {
    // A container joins its parent only when it closes, so each outer frame still shows the key or
    // index of the child being read. Inside {"a": [1, {"b": the frames give "a", then "1" (one
    // element done), then "b": "/a/1/b".
    std::string path;
    for (std::size_t i = 0; i + 1 < m_Stack.size(); ++i) {
      path += "/" + Segment(m_Stack[i]);
    }
    if (!m_Stack.empty()) {
      const Frame& top = m_Stack.back();
      if (top.value.GetType() == DataType::Array) {
        path += "/" + std::to_string(top.value.Size());
      } else if (!top.key.empty()) {
        path += "/" + DataNode::EscapeKey(top.key);
      }
    }
    return path;
  }

  /// The path segment under which frame `f`'s next completed child lands.
  static std::string Segment(const Frame& f) {
    return f.value.GetType() == DataType::Array ? std::to_string(f.value.Size()) : DataNode::EscapeKey(f.key);
  }

  // Records a structure error. Returning false makes the parser stop, and the path flag tells
  // Parse to report by path and not by line and column.
  bool Fail(std::string path, std::string message) {
    m_Error = std::move(message);
    m_ErrorPath = std::move(path);
    m_HasErrorPath = true;
    return false;
  }

  std::vector<Frame> m_Stack;
  DataValue m_Root;
  std::string m_Error;
  std::string m_ErrorPath;
  std::size_t m_ErrorOffset = 0;
  bool m_HasErrorPath = false;
};

}  // namespace

bool DataFile::Load(const std::string& path, DataReport& report, const std::string& displayName) {
  std::string name = displayName.empty() ? path : displayName;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing. A directory is
  // turned away here too, without being opened.
  const bool regular = std::filesystem::is_regular_file(path, ec);
  std::ifstream in;
  std::ostringstream text;
  if (regular) {
    // Binary mode keeps the bytes as they are on disk, so the offsets behind line and column match
    // the file.
    in.open(path, std::ios::binary);
  }
  if (in) {
    text << in.rdbuf();
  }
  if (!regular || !in || in.bad()) {
    m_Root = DataValue();
    m_Name = std::move(name);
    m_Loaded = false;
    report.AddMessage(fmt::format("{}: cannot be read (missing or not readable)", m_Name));
    return false;
  }
  // The temporary string lives until Parse returns, which is long enough, as the view of it is not
  // kept.
  return Parse(text.str(), std::move(name), report);
}

bool DataFile::Parse(std::string_view text, std::string name, DataReport& report) {
  m_Root = DataValue();
  m_Name = std::move(name);
  m_Loaded = false;
  // A UTF-8 byte-order mark is not part of the document.
  std::string_view body = text;
  // The mark is removed before parsing, so error offsets count from the first byte after it.
  if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") {
    body.remove_prefix(3);
  }
  TreeBuilder builder;
  bool ok = false;
  try {
    // False comes back both for a syntax error and when a TreeBuilder handler refuses an event;
    // the checks below tell the two apart.
    ok = Json::sax_parse(body.begin(), body.end(), &builder);
  } catch (const std::exception& e) {
    report.AddMessage(fmt::format("{}: cannot be parsed ({})", m_Name, e.what()));
    return false;
  }
  if (!ok && builder.HasErrorPath()) {
    report.AddError(m_Name, builder.GetErrorPath(), builder.GetError());
    return false;
  }
  if (!ok) {
    const auto [line, column] = LineAndColumn(body, builder.GetErrorOffset());
    report.AddMessage(
        fmt::format("{}: line {}, column {}: invalid JSON: {}", m_Name, line, column, builder.GetError()));
    return false;
  }
  // The tree is taken over only after a complete parse, so a half-built one never shows.
  m_Root = builder.TakeRoot();
  m_Loaded = true;
  return true;
}

// The view holds pointers to m_Root and m_Name, and its empty path stands for the document root.
DataNode DataFile::GetRoot(DataReport& report) const {
  return DataNode(&m_Root, &m_Name, std::string(), &report);
}

}  // namespace kolva
