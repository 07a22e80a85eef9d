#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolva {

/// The kinds of JSON value.
enum class DataType { Null, Bool, Number, String, Array, Object };

/// One parsed JSON value and, for arrays and objects, its children, owned by
/// value. Built by DataFile; loaders read it through DataNode, which adds the
/// file name, the JSON path and error reporting. Objects keep their members
/// in file order and never hold the same key twice (DataFile reports that).
class DataValue final {
 public:
  DataValue() = default;
  static DataValue MakeBool(bool value);
  /// A number written with a fraction or exponent, or too large for int64.
  static DataValue MakeNumber(double value);
  /// A number written as an integer.
  static DataValue MakeInteger(std::int64_t value);
  static DataValue MakeString(std::string value);
  static DataValue MakeArray();
  static DataValue MakeObject();

  DataType GetType() const { return m_Type; }
  bool IsNull() const { return m_Type == DataType::Null; }
  bool GetBool() const { return m_Bool; }
  /// The number (integers converted); 0 for other kinds.
  double GetNumber() const { return m_Number; }
  /// Whether the number was written as an integer; then GetInteger is exact.
  bool IsInteger() const { return m_IsInteger; }
  std::int64_t GetInteger() const { return m_Integer; }
  const std::string& GetString() const { return m_String; }

  /// Elements of an array or members of an object; 0 for other kinds.
  std::size_t Size() const { return m_Items.size(); }
  /// Element or member value `index` (< Size()).
  const DataValue& At(std::size_t index) const { return m_Items[index]; }
  /// Key of object member `index` (< Size()).
  const std::string& KeyAt(std::size_t index) const { return m_Keys[index]; }
  /// The member named `key` of an object, or nullptr.
  const DataValue* Find(std::string_view key) const;
  /// Index of member `key`, or Size() when there is none.
  std::size_t IndexOf(std::string_view key) const;

  /// Appends an element to an array.
  void Append(DataValue value);
  /// Adds a member to an object; false (nothing added) when `key` is taken.
  bool Insert(std::string key, DataValue value);

  /// Whether a loader has read this value (see DataNode::ReportUnusedFields).
  /// Marking is allowed on a const tree: it changes no content.
  bool IsUsed() const { return m_Used; }
  void MarkUsed() const { m_Used = true; }
  /// Whether an error about this value went to the report with id
  /// `reportId` (DataReport::GetId); later type errors about the same value
  /// are not repeated in that report.
  bool IsReportedTo(std::uint64_t reportId) const { return m_ReportedTo == reportId; }
  void MarkReportedTo(std::uint64_t reportId) const { m_ReportedTo = reportId; }

  /// "a number", "an integer", "a string", "an array", "an object", "a boolean"
  /// or "null": how error messages name a value's kind.
  std::string_view DescribeKind() const;

 private:
  DataType m_Type = DataType::Null;
  bool m_Bool = false;
  bool m_IsInteger = false;
  mutable bool m_Used = false;
  double m_Number = 0.0;
  std::int64_t m_Integer = 0;
  mutable std::uint64_t m_ReportedTo = 0;
  std::string m_String;
  std::vector<DataValue> m_Items;
  std::vector<std::string> m_Keys;
};

}  // namespace kolva
