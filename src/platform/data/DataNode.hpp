#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/data/DataValue.hpp"
#include "platform/math/Color.hpp"
#include "platform/math/Vec2.hpp"

namespace kolva {

class DataReport;

/// Whether a field must be present. A missing optional field leaves the
/// output untouched (so it keeps the default the caller put there).
enum class Presence { Required, Optional };

/// A read-only view of one value inside a DataFile, knowing the file name,
/// its JSON path ("/components/1/speed") and the report that collects errors.
/// Cheap to copy; valid while the DataFile and the DataReport it was made
/// from live. Used at load time only (it allocates its path).
///
/// Every Get/Read call checks the type. On a mismatch it adds one message
/// "<file>: <path>: expected <what>, got <kind>" to the report, leaves `out`
/// untouched and returns false; it returns true when `out` was set. A
/// required field that is absent is reported as
/// "<file>: <path>: expected <what>, but the field is missing".
///
/// Reading a field (Get..., Child) marks it used, so ReportUnusedFields can
/// name misspelt or unknown fields afterwards. A view made without a report
/// (nullptr) is quiet: it reports nothing and marks nothing as reported.
class DataNode final {
 public:
  /// A missing node (IsMissing), reporting nowhere.
  DataNode() = default;
  /// A view of `value` (nullptr: missing) in file `file` at `path`, reporting
  /// to `report`. `file` and `report` must outlive the view and its children.
  DataNode(const DataValue* value, const std::string* file, std::string path, DataReport* report);

  /// True for a field that is not there (or a default-constructed node).
  bool IsMissing() const { return m_Value == nullptr; }
  /// The kind of value; Null for a missing node.
  DataType GetType() const { return m_Value != nullptr ? m_Value->GetType() : DataType::Null; }
  bool IsNull() const { return GetType() == DataType::Null; }
  bool IsObject() const { return GetType() == DataType::Object; }
  bool IsArray() const { return GetType() == DataType::Array; }
  bool IsString() const { return GetType() == DataType::String; }
  bool IsNumber() const { return GetType() == DataType::Number; }
  /// The value itself, or nullptr when missing; valid while the file lives.
  const DataValue* GetValue() const { return m_Value; }

  /// JSON path of this value ("" for the document root).
  const std::string& GetPath() const { return m_Path; }
  /// The file name given to DataFile (as messages show it).
  std::string_view GetFileName() const;
  /// The report errors go to, or nullptr for a node made without one.
  DataReport* GetReport() const { return m_Report; }

  // --- Structure -------------------------------------------------------------

  /// Whether this is an object with a member `key` (does not mark it used).
  bool Has(std::string_view key) const;
  /// Member `key` of an object (marked used), or a missing node whose path
  /// still names it. No report is made here.
  DataNode Child(std::string_view key) const;
  /// Elements of an array or members of an object; 0 otherwise.
  std::size_t Size() const;
  /// Element `index` of an array, or member value `index` of an object
  /// (marked used); a missing node when out of range.
  DataNode At(std::size_t index) const;
  /// Key of object member `index`; "" when out of range or not an object.
  std::string_view KeyAt(std::size_t index) const;

  // --- This value ------------------------------------------------------------

  /// A finite number that fits a float.
  bool ReadFloat(float& out) const;
  /// A finite number (double precision).
  bool ReadDouble(double& out) const;
  /// A whole number that fits an int ("expected an integer").
  bool ReadInt(int& out) const;
  /// A whole number that fits an int64.
  bool ReadInt64(std::int64_t& out) const;
  bool ReadBool(bool& out) const;
  bool ReadString(std::string& out) const;
  /// An array of two numbers [x, y].
  bool ReadVec2(Vec2& out) const;
  /// A colour: [r, g, b] or [r, g, b, a] with channels 0..1, or a string
  /// "#rrggbb" / "#rrggbbaa" of hex digits.
  bool ReadColor(Color& out) const;
  /// A string that is one of `choices`; `out` gets its index.
  bool ReadChoice(std::initializer_list<std::string_view> choices, int& out) const;

  // --- Fields of this object -------------------------------------------------
  // Each reads member `key` with the matching Read call. When this node is not
  // an object, the first field read reports "expected an object".

  bool GetFloat(std::string_view key, float& out, Presence presence = Presence::Required) const;
  bool GetDouble(std::string_view key, double& out, Presence presence = Presence::Required) const;
  bool GetInt(std::string_view key, int& out, Presence presence = Presence::Required) const;
  bool GetInt64(std::string_view key, std::int64_t& out, Presence presence = Presence::Required) const;
  bool GetBool(std::string_view key, bool& out, Presence presence = Presence::Required) const;
  bool GetString(std::string_view key, std::string& out, Presence presence = Presence::Required) const;
  bool GetVec2(std::string_view key, Vec2& out, Presence presence = Presence::Required) const;
  bool GetColor(std::string_view key, Color& out, Presence presence = Presence::Required) const;
  bool GetChoice(std::string_view key, std::initializer_list<std::string_view> choices, int& out,
                 Presence presence = Presence::Required) const;
  /// A number in [min, max] ("expected a number from 0 to 1").
  bool GetFloatInRange(std::string_view key, float min, float max, float& out,
                       Presence presence = Presence::Required) const;
  /// A number above `min` ("expected a number above 0").
  bool GetFloatAbove(std::string_view key, float min, float& out, Presence presence = Presence::Required) const;
  /// A number of `min` or more ("expected a number of 0 or more").
  bool GetFloatAtLeast(std::string_view key, float min, float& out, Presence presence = Presence::Required) const;
  /// An integer in [min, max] ("expected an integer from 1 to 5").
  bool GetIntInRange(std::string_view key, int min, int max, int& out, Presence presence = Presence::Required) const;
  /// Member `key` when it is an array; `out` becomes a view of it.
  bool GetArray(std::string_view key, DataNode& out, Presence presence = Presence::Required) const;
  /// Member `key` when it is an object; `out` becomes a view of it.
  bool GetObject(std::string_view key, DataNode& out, Presence presence = Presence::Required) const;

  // --- Reporting -------------------------------------------------------------

  /// Adds "<file>: <path>: <text>" for this value.
  void Error(std::string_view text) const;
  /// Reports "expected <what>, got <kind>" (or "..., but the field is missing").
  void ExpectedError(std::string_view what) const;
  /// Reports "<file>: <path>/<key>: unknown field<suffix>" for every member of
  /// this object not read yet; `owner` names who would read it ("" for none),
  /// giving "unknown field for Mover". Returns how many were reported (0 for
  /// a quiet view).
  std::size_t ReportUnusedFields(std::string_view owner = {}) const;

  /// Escapes a key for a JSON path ('~' becomes "~0", '/' becomes "~1").
  static std::string EscapeKey(std::string_view key);

 private:
  /// Field lookup shared by the Get calls: false (and no report) for an
  /// absent optional field; a report for an absent required one.
  bool Field(std::string_view key, Presence presence, std::string_view what, DataNode& out) const;
  /// Member `key` read with `read` and within [min, max]; `kind` names what
  /// is read ("a number"), for "expected a number from 0 to 1".
  template <class T>
  bool GetInRange(std::string_view key, T min, T max, T& out, Presence presence, std::string_view kind,
                  bool (DataNode::*read)(T&) const) const;
  /// GetFloatAbove (`inclusive` false) and GetFloatAtLeast.
  bool GetFloatFrom(std::string_view key, float min, bool inclusive, float& out, Presence presence) const;
  /// The field `key` when it is of `type`; otherwise one error expecting `what`.
  bool GetContainer(std::string_view key, DataType type, std::string_view what, DataNode& out, Presence presence) const;

  const DataValue* m_Value = nullptr;
  const std::string* m_File = nullptr;
  std::string m_Path;
  DataReport* m_Report = nullptr;
};

}  // namespace kolva
