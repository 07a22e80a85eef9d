/*
 * Checks a table pairing enum values with names: id to name, name to id and integer to id. The
 * sample enum has a gap and a negative value, and its table is unsorted, so neither position nor
 * range can stand in for a real lookup.
 */
#include "core/EnumNames.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

namespace kolva {
namespace {

// Values with a gap and a negative one, written out of order.
enum class Fruit : int { None = -1, Apple = 0, Carrot = 2 };

constexpr std::array<EnumName<Fruit>, 3> FRUIT_ENTRIES{{
    {Fruit::Carrot, "Carrot"},
    {Fruit::None, "None"},
    {Fruit::Apple, "Apple"},
}};
constexpr EnumNames FRUITS(FRUIT_ENTRIES, "Fruit(?)");

TEST(EnumNamesTest, NamesIdsAndReadsThemBackFromNamesAndIntegers) {
  for (const EnumName<Fruit>& entry : FRUITS.Entries()) {
    EXPECT_STREQ(FRUITS.Name(entry.id), entry.name);
    EXPECT_EQ(FRUITS.FromName(entry.name), entry.id);
    EXPECT_EQ(FRUITS.FromInt(static_cast<int>(entry.id)), entry.id);
  }
  // Also proves that the lookup works at compile time.
  static_assert(FRUITS.FromName("Carrot") == Fruit::Carrot);
}

TEST(EnumNamesTest, WhatNamesNoIdIsUnknownOrNone) {
  // 1 lies in the gap between Apple and Carrot, so the fallback text comes back.
  EXPECT_STREQ(FRUITS.Name(static_cast<Fruit>(1)), "Fruit(?)");
  const std::string_view names[] = {"", "apple", "Apple ", "Carrots", "Fruit(?)"};
  for (const std::string_view name : names) {
    EXPECT_EQ(FRUITS.FromName(name), std::nullopt) << '"' << name << '"';
  }
  for (const int value : {1, -2, 3}) {
    EXPECT_EQ(FRUITS.FromInt(value), std::nullopt) << value;
  }
}

}  // namespace
}  // namespace kolva
