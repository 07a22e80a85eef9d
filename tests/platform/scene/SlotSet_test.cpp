#include "platform/scene/SlotSet.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace kolva::testing {
namespace {

/// Every index a walk from 0 meets.
std::vector<std::size_t> Walk(const SlotSet& set) {
  std::vector<std::size_t> met;
  for (std::size_t i = set.Next(0); i != SlotSet::NONE; i = set.Next(i + 1)) {
    met.push_back(i);
  }
  return met;
}

TEST(SlotSetTest, AWalkMeetsTheIndicesInOrderAcrossWordsAndNothingTakenOut) {
  SlotSet set;
  EXPECT_EQ(set.Next(0), SlotSet::NONE);  // nothing reserved yet
  set.Reserve(200);
  EXPECT_EQ(set.Next(0), SlotSet::NONE);
  for (const std::size_t i : {199U, 0U, 63U, 64U, 130U, 5U}) {
    set.Assign(i, true);
  }
  set.Assign(5, false);
  set.Assign(6, false);  // never in: stays out
  EXPECT_EQ(Walk(set), (std::vector<std::size_t>{0, 63, 64, 130, 199}));
  EXPECT_TRUE(set.Contains(64));
  EXPECT_FALSE(set.Contains(5));
  EXPECT_FALSE(set.Contains(5000));  // past what is reserved
  EXPECT_EQ(set.Next(65), 130U);
  EXPECT_EQ(set.Next(200), SlotSet::NONE);
  EXPECT_EQ(set.Next(100000), SlotSet::NONE);

  // Growing keeps what is in and adds indices that start out.
  set.Reserve(1000);
  EXPECT_EQ(Walk(set), (std::vector<std::size_t>{0, 63, 64, 130, 199}));
  set.Assign(999, true);
  EXPECT_EQ(set.Next(200), 999U);
}

}  // namespace
}  // namespace kolva::testing
