/*
 * Reads typed values out of a parsed DataValue tree and reports mismatches with file and JSON
 * path. A Get call looks its member up through Field, which handles a missing parent, a wrong
 * parent type and an absent member, and then passes the found node to the matching Read call,
 * which checks the type and writes the output only on success. Two marks kept on the values tie
 * the calls together: "used", set by Child and At, and "reported", kept per report so that one
 * wrong value is not described repeatedly. ReportUnusedFields relies on both, so it has to run
 * after the fields have been read.
 */
#include "platform/data/DataNode.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/data/DataReport.hpp"

namespace kolva {

namespace {

// Shared by the Read calls and the getters below, so a missing field and a mistyped one are
// described in the same words.
constexpr std::string_view COLOR_EXPECTED = "a colour ([r, g, b] or [r, g, b, a] with channels 0..1, or \"#rrggbbaa\")";
constexpr std::string_view VEC2_EXPECTED = "an array [x, y] of two numbers";

// Value of one hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Takes '#' and 6 or 8 hex digits. Two digits make one channel as hi * 16 + lo over 255: "#ff8000"
// gives 1, 128 / 255 (about 0.502) and 0, and alpha keeps its initial 1. `out` is written only
// once all the digits have proved valid.
bool ParseHexColor(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Runs three times for 7 characters and four times for 9, so both digits of a pair are within
  // the text.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) {
      return false;
    }
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// NaN fails both comparisons and is refused as well.
bool IsUnitNumber(const DataValue& v) {
  return v.GetType() == DataType::Number && v.GetNumber() >= 0.0 && v.GetNumber() <= 1.0;
}

}  // namespace

DataNode::DataNode(const DataValue* value, const std::string* file, std::string path, DataReport* report)
    : m_Value(value), m_File(file), m_Path(std::move(path)), m_Report(report) {}

std::string_view DataNode::GetFileName() const {
  return m_File != nullptr ? std::string_view(*m_File) : std::string_view();
}

// Works in a single pass, so the '~' of an escape it has just written is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string DataNode::EscapeKey(std::string_view key) {
  std::string escaped;
  escaped.reserve(key.size());
  for (const char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// --- Structure ---------------------------------------------------------------

bool DataNode::Has(std::string_view key) const {
  return m_Value != nullptr && m_Value->Find(key) != nullptr;
}

// The member counts as used from here on, even if reading it then fails on its type, so it is not
// also listed as unknown. When it is absent the path is still extended, which lets a later error
// name the missing field.
DataNode DataNode::Child(std::string_view key) const {
  const DataValue* child = m_Value != nullptr ? m_Value->Find(key) : nullptr;
  if (child != nullptr) {
    child->MarkUsed();
  }
  return DataNode(child, m_File, m_Path + "/" + EscapeKey(key), m_Report);
}

// Scalars and missing nodes count as empty. At and KeyAt rely on this: their `index >= Size()`
// test also keeps them from touching a null m_Value.
std::size_t DataNode::Size() const {
  if (m_Value == nullptr || (m_Value->GetType() != DataType::Array && m_Value->GetType() != DataType::Object)) {
    return 0;
  }
  return m_Value->Size();
}

DataNode DataNode::At(std::size_t index) const {
  if (index >= Size()) {
    return DataNode(nullptr, m_File, m_Path + "/" + std::to_string(index), m_Report);
  }
  const DataValue& child = m_Value->At(index);
  child.MarkUsed();
  // Object members are named by their key and array elements by their index, which matches the
  // paths of structure errors found while parsing.
  const std::string segment =
      m_Value->GetType() == DataType::Object ? EscapeKey(m_Value->KeyAt(index)) : std::to_string(index);
  return DataNode(&child, m_File, m_Path + "/" + segment, m_Report);
}

std::string_view DataNode::KeyAt(std::size_t index) const {
  if (index >= Size() || m_Value->GetType() != DataType::Object) {
    return {};
  }
  return m_Value->KeyAt(index);
}

// --- This value --------------------------------------------------------------

bool DataNode::ReadDouble(double& out) const {
  // GetType is Null for a missing node, so m_Value is dereferenced only when it is there. The
  // other Read calls depend on the same order of checks.
  if (GetType() != DataType::Number || !std::isfinite(m_Value->GetNumber())) {
    ExpectedError("a number");
    return false;
  }
  out = m_Value->GetNumber();
  return true;
}

bool DataNode::ReadFloat(float& out) const {
  double value = 0.0;
  if (!ReadDouble(value)) {
    return false;
  }
  // Checked before the cast, because converting a double beyond the float range is undefined. 1e39
  // is refused, for example, as the largest float is about 3.4e38.
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    Error(fmt::format("expected a number within the range of a float, got {}", value));
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool DataNode::ReadInt64(std::int64_t& out) const {
  if (GetType() != DataType::Number) {
    ExpectedError("an integer");
    return false;
  }
  // A stored integer is returned directly; going through a double would lose digits above 2^53.
  if (m_Value->IsInteger()) {
    out = m_Value->GetInteger();
    return true;
  }
  // A number not stored as an integer may still be whole: 3.0 reads as 3, while 2.5 is refused.
  const double value = m_Value->GetNumber();
  // 2^63 exactly is out of range; every double below it converts exactly.
  if (std::isfinite(value) && std::trunc(value) == value && value >= -9223372036854775808.0 &&
      value < 9223372036854775808.0) {
    out = static_cast<std::int64_t>(value);
    return true;
  }
  Error(fmt::format("expected an integer, got {}", value));
  return false;
}

bool DataNode::ReadInt(int& out) const {
  std::int64_t value = 0;
  if (!ReadInt64(value)) {
    return false;
  }
  // Compared as int64 before narrowing, so a large value is reported and not cut down to a wrong
  // int.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    Error(fmt::format("expected an integer from {} to {}, got {}", std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max(), value));
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool DataNode::ReadBool(bool& out) const {
  if (GetType() != DataType::Bool) {
    ExpectedError("a boolean (true or false)");
    return false;
  }
  out = m_Value->GetBool();
  return true;
}

bool DataNode::ReadString(std::string& out) const {
  if (GetType() != DataType::String) {
    ExpectedError("a string");
    return false;
  }
  out = m_Value->GetString();
  return true;
}

bool DataNode::ReadVec2(Vec2& out) const {
  if (GetType() != DataType::Array || m_Value->Size() != 2) {
    ExpectedError(VEC2_EXPECTED);
    return false;
  }
  // Both elements go through a local array, so a bad second one leaves `out` untouched. The error
  // comes from the element's own node and ends in its index, such as "/offset/1".
  float xy[2] = {0.0f, 0.0f};
  for (std::size_t i = 0; i < 2; ++i) {
    if (!At(i).ReadFloat(xy[i])) {
      return false;
    }
  }
  out = Vec2(xy[0], xy[1]);
  return true;
}

bool DataNode::ReadColor(Color& out) const {
  // A string is judged only as a hex colour. The reported mark is tested and set by hand here
  // because the message quotes the text itself, where ExpectedError would give only the kind of
  // value.
  if (GetType() == DataType::String) {
    if (ParseHexColor(m_Value->GetString(), out)) {
      return true;
    }
    if (m_Report != nullptr && !m_Value->IsReportedTo(m_Report->GetId())) {
      m_Value->MarkReportedTo(m_Report->GetId());
      Error(fmt::format("expected {}, got \"{}\"", COLOR_EXPECTED, m_Value->GetString()));
    }
    return false;
  }
  if (GetType() == DataType::Array && (m_Value->Size() == 3 || m_Value->Size() == 4)) {
    // Alpha starts at 1 and keeps that value when the array has three channels.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < m_Value->Size(); ++i) {
      const DataValue& channel = m_Value->At(i);
      if (!IsUnitNumber(channel)) {
        // At is called for a bad channel only, to get a node whose path names that element.
        DataNode element = At(i);
        element.ExpectedError("a colour channel from 0 to 1");
        return false;
      }
      channels[i] = static_cast<float>(channel.GetNumber());
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  ExpectedError(COLOR_EXPECTED);
  return false;
}

// Matches the string exactly, including case, and gives the position of the first equal choice:
// with "loop", "once" the string "once" gives 1. A caller that casts the index to an enum must
// list the choices in the enum's order.
bool DataNode::ReadChoice(std::initializer_list<std::string_view> choices, int& out) const {
  // Built before the type check, since both error messages list the allowed names.
  std::string list;
  for (const std::string_view choice : choices) {
    list += list.empty() ? "" : ", ";
    list += fmt::format("\"{}\"", choice);
  }
  if (GetType() != DataType::String) {
    ExpectedError(fmt::format("one of {}", list));
    return false;
  }
  int index = 0;
  for (const std::string_view choice : choices) {
    if (choice == m_Value->GetString()) {
      out = index;
      return true;
    }
    ++index;
  }
  // Marked by hand, as in ReadColor, so that the message can quote the string that did not match.
  if (m_Report != nullptr && !m_Value->IsReportedTo(m_Report->GetId())) {
    m_Value->MarkReportedTo(m_Report->GetId());
    Error(fmt::format("expected one of {}, got \"{}\"", list, m_Value->GetString()));
  }
  return false;
}

// --- Fields ------------------------------------------------------------------

bool DataNode::Field(std::string_view key, Presence presence, std::string_view what, DataNode& out) const {
  if (m_Value == nullptr) {
    // The missing parent was reported already when it was required.
    return false;
  }
  if (m_Value->GetType() != DataType::Object) {
    // ExpectedError marks this node as reported, so reading ten fields of something that is not an
    // object gives one message and not ten.
    ExpectedError("an object");
    return false;
  }
  out = Child(key);
  // Only an absent member is missing. A member written as null has a value, so it goes on to the
  // Read call and is reported as a mismatch there, even when the field is optional.
  if (out.IsMissing()) {
    if (presence == Presence::Required) {
      out.ExpectedError(what);
    }
    return false;
  }
  return true;
}

// NOLINTBEGIN(bugprone-macro-parentheses): Type is a type, which takes none
#define KOLVA_DATA_GETTER(Name, Type, What)                                            \
  bool DataNode::Get##Name(std::string_view key, Type& out, Presence presence) const { \
    DataNode field;                                                                    \
    return Field(key, presence, What, field) && field.Read##Name(out);                 \
  }

// Each line defines one getter: Field finds the member, and only if it is there does the Read call
// of the same name check and convert it. The quoted text is used for a missing required field; a
// wrong type is described by the Read call.
KOLVA_DATA_GETTER(Float, float, "a number")
KOLVA_DATA_GETTER(Double, double, "a number")
KOLVA_DATA_GETTER(Int, int, "an integer")
KOLVA_DATA_GETTER(Int64, std::int64_t, "an integer")
KOLVA_DATA_GETTER(Bool, bool, "a boolean (true or false)")
KOLVA_DATA_GETTER(String, std::string, "a string")
KOLVA_DATA_GETTER(Vec2, Vec2, VEC2_EXPECTED)
KOLVA_DATA_GETTER(Color, Color, COLOR_EXPECTED)

#undef KOLVA_DATA_GETTER
// NOLINTEND(bugprone-macro-parentheses)

bool DataNode::GetChoice(std::string_view key, std::initializer_list<std::string_view> choices, int& out,
                         Presence presence) const {
  // A missing field gets this general wording; a wrong value gets the full list from ReadChoice.
  DataNode field;
  return Field(key, presence, "one of the allowed names", field) && field.ReadChoice(choices, out);
}

// One body for float and int: `read` is the Read call to use, passed as a member pointer. The
// template is used only by the two wrappers below, so its definition can stay in this source file.
template <class T>
bool DataNode::GetInRange(std::string_view key, T min, T max, T& out, Presence presence, std::string_view kind,
                          bool (DataNode::*read)(T&) const) const {
  DataNode field;
  // Needed for the missing-field message and for the range message. A value of the wrong type is
  // described by `read`, without the range.
  const std::string what = fmt::format("{} from {} to {}", kind, min, max);
  T value{};
  if (!Field(key, presence, what, field) || !(field.*read)(value)) {
    return false;
  }
  // Both ends are allowed. With 0 to 1, a value of 1 passes, and 1.5 gives "expected a number from
  // 0 to 1, got 1.5". The value stays in a local until then, so `out` keeps its default on
  // failure.
  if (value < min || value > max) {
    field.Error(fmt::format("expected {}, got {}", what, value));
    return false;
  }
  out = value;
  return true;
}

bool DataNode::GetFloatInRange(std::string_view key, float min, float max, float& out, Presence presence) const {
  return GetInRange(key, min, max, out, presence, "a number", &DataNode::ReadFloat);
}

bool DataNode::GetIntInRange(std::string_view key, int min, int max, int& out, Presence presence) const {
  return GetInRange(key, min, max, out, presence, "an integer", &DataNode::ReadInt);
}

bool DataNode::GetFloatFrom(std::string_view key, float min, bool inclusive, float& out, Presence presence) const {
  float value = 0.0f;
  if (!GetFloat(key, value, presence)) {
    return false;
  }
  // With `min` 0, a value of 0 passes when inclusive and is refused otherwise. Child is called
  // again only to get a node that carries the field's path for the message.
  if (inclusive ? value < min : value <= min) {
    Child(key).Error(inclusive ? fmt::format("expected a number of {} or more", min)
                               : fmt::format("expected a number above {}", min));
    return false;
  }
  out = value;
  return true;
}

bool DataNode::GetFloatAbove(std::string_view key, float min, float& out, Presence presence) const {
  return GetFloatFrom(key, min, false, out, presence);
}

bool DataNode::GetFloatAtLeast(std::string_view key, float min, float& out, Presence presence) const {
  return GetFloatFrom(key, min, true, out, presence);
}

bool DataNode::GetContainer(std::string_view key, DataType type, std::string_view what, DataNode& out,
                            Presence presence) const {
  DataNode field;
  if (!Field(key, presence, what, field)) {
    return false;
  }
  // `out` is replaced only after the type is confirmed, so on failure the caller's node still
  // views what it did before.
  if (field.GetType() != type) {
    field.ExpectedError(what);
    return false;
  }
  out = std::move(field);
  return true;
}

bool DataNode::GetArray(std::string_view key, DataNode& out, Presence presence) const {
  return GetContainer(key, DataType::Array, "an array", out, presence);
}

bool DataNode::GetObject(std::string_view key, DataNode& out, Presence presence) const {
  return GetContainer(key, DataType::Object, "an object", out, presence);
}

// --- Reporting ---------------------------------------------------------------

void DataNode::Error(std::string_view text) const {
  // A view without a report drops the message.
  if (m_Report != nullptr) {
    m_Report->AddError(GetFileName(), m_Path, text);
  }
}

// Reports a wrong value once per report, using the mark kept on the value under the report's id. A
// missing field has no value to carry a mark, so each call for one adds a message.
void DataNode::ExpectedError(std::string_view what) const {
  if (m_Report == nullptr) {
    return;  // a quiet view: nothing is reported or marked
  }
  if (m_Value == nullptr) {
    Error(fmt::format("expected {}, but the field is missing", what));
    return;
  }
  if (m_Value->IsReportedTo(m_Report->GetId())) {
    return;
  }
  m_Value->MarkReportedTo(m_Report->GetId());
  Error(fmt::format("expected {}, got {}", what, m_Value->DescribeKind()));
}

// Looks at the direct members only; nested objects need a call on their own node. Reported members
// are marked, so a second call with the same report does not count them again.
std::size_t DataNode::ReportUnusedFields(std::string_view owner) const {
  if (GetType() != DataType::Object || m_Report == nullptr) {
    return 0;
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < m_Value->Size(); ++i) {
    // Goes to the DataValue directly, because DataNode::At would mark the member as used and hide
    // it from this very check.
    const DataValue& member = m_Value->At(i);
    // A member that already has a message in this report is skipped, so it does not get a second
    // one as unknown.
    if (member.IsUsed() || member.IsReportedTo(m_Report->GetId())) {
      continue;
    }
    member.MarkReportedTo(m_Report->GetId());
    const std::string path = m_Path + "/" + EscapeKey(m_Value->KeyAt(i));
    m_Report->AddError(GetFileName(), path,
                       owner.empty() ? std::string("unknown field") : fmt::format("unknown field for {}", owner));
    ++count;
  }
  return count;
}

}  // namespace kolva
