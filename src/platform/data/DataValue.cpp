/*
 * Builds the tree of parsed JSON values and finds object members by key. Each Make function sets
 * the type and its matching payload, leaving other fields at their defaults. An object is two
 * parallel vectors, m_Keys and m_Items, which Insert grows together; Append grows m_Items alone,
 * as an array has no keys.
 */
#include "platform/data/DataValue.hpp"

#include <utility>

namespace kolva {

DataValue DataValue::MakeBool(bool value) {
  DataValue v;
  v.m_Type = DataType::Bool;
  v.m_Bool = value;
  return v;
}

DataValue DataValue::MakeNumber(double value) {
  DataValue v;
  v.m_Type = DataType::Number;
  v.m_Number = value;
  return v;
}

// Stores both forms because a double cannot hold every integer beyond 2^53: 9007199254740993
// becomes 9007199254740992 in m_Number but stays exact in m_Integer.
DataValue DataValue::MakeInteger(std::int64_t value) {
  DataValue v;
  v.m_Type = DataType::Number;
  v.m_Number = static_cast<double>(value);
  v.m_Integer = value;
  v.m_IsInteger = true;
  return v;
}

DataValue DataValue::MakeString(std::string value) {
  DataValue v;
  v.m_Type = DataType::String;
  v.m_String = std::move(value);
  return v;
}

DataValue DataValue::MakeArray() {
  DataValue v;
  v.m_Type = DataType::Array;
  return v;
}

DataValue DataValue::MakeObject() {
  DataValue v;
  v.m_Type = DataType::Object;
  return v;
}

std::size_t DataValue::IndexOf(std::string_view key) const {
  for (std::size_t i = 0; i < m_Keys.size(); ++i) {
    if (m_Keys[i] == key) {
      return i;
    }
  }
  // The size doubles as "not found", which Find and Insert test with i < m_Items.size().
  return m_Items.size();
}

const DataValue* DataValue::Find(std::string_view key) const {
  if (m_Type != DataType::Object) {
    return nullptr;
  }
  const std::size_t i = IndexOf(key);
  return i < m_Items.size() ? &m_Items[i] : nullptr;
}

void DataValue::Append(DataValue value) {
  m_Items.push_back(std::move(value));
}

bool DataValue::Insert(std::string key, DataValue value) {
  // On a duplicate key the first value stays and the new one is dropped.
  if (IndexOf(key) < m_Items.size()) {
    return false;
  }
  m_Keys.push_back(std::move(key));
  m_Items.push_back(std::move(value));
  return true;
}

std::string_view DataValue::DescribeKind() const {
  switch (m_Type) {
    case DataType::Null:
      return "null";
    case DataType::Bool:
      return "a boolean";
    case DataType::Number:
      return "a number";
    case DataType::String:
      return "a string";
    case DataType::Array:
      return "an array";
    case DataType::Object:
      return "an object";
  }
  return "null";
}

}  // namespace kolva
