// AcArray: growth by the grow length, index editing, searching, and lengths.
#include <gtest/gtest.h>

#include <vector>

#include "acarray.h"

namespace {

std::vector<int> contents(const AcArray<int>& a) { return std::vector<int>(a.begin(), a.end()); }

AcArray<int> arrayOf(std::initializer_list<int> values) {
  AcArray<int> a;
  for (int v : values) a.append(v);
  return a;
}

TEST(AcArray, GrowsByItsGrowLengthFromEmpty) {
  // Starts with no buffer and a grow length of 8, so the first append makes room for 8 and the
  // ninth value forces a second step to at least 16. Each append returns the index it filled.
  AcArray<int> a(0, 8);
  EXPECT_EQ(0, a.physicalLength());
  EXPECT_EQ(0, a.append(5));
  EXPECT_EQ(8, a.physicalLength());
  for (int i = 1; i < 9; ++i) EXPECT_EQ(i, a.append(i));
  EXPECT_EQ(9, a.length());
  EXPECT_GE(a.physicalLength(), 16);
}

TEST(AcArray, EditsByIndex) {
  AcArray<int> a = arrayOf({1, 2, 3, 4});
  // Traced: {0,1,2,3,4}, then {0,1,2,3,4,5} since an index equal to the length appends, then
  // {0,1,3,4,5}, then {0,1,3,4}.
  a.insertAt(0, 0).insertAt(5, 5).removeAt(2).removeLast();
  EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), contents(a));
  a.reverse().swap(0, 3);
  EXPECT_EQ((std::vector<int>{0, 3, 1, 4}), contents(a));
  // Both bounds are inclusive: indices 1 and 2 go.
  a.removeSubArray(1, 2);
  EXPECT_EQ((std::vector<int>{0, 4}), contents(a));
  EXPECT_EQ(0, a.first());
  EXPECT_EQ(4, a.last());
  a.setAll(7);
  EXPECT_EQ((std::vector<int>{7, 7}), contents(a));
}

TEST(AcArray, InsertingItsOwnElementWhileGrowingKeepsTheValue) {
  // Room for two, both used below, so the insertion has to reallocate.
  AcArray<int> a(2, 1);
  a.append(10);
  a.append(20);
  a.insertAt(0, a[1]);  // the buffer moves while the value is read
  EXPECT_EQ((std::vector<int>{20, 10, 20}), contents(a));
}

TEST(AcArray, FindsFromAStartIndex) {
  const AcArray<int> a = arrayOf({4, 7, 4, 9});
  int at = -1;
  EXPECT_TRUE(a.find(4, at));
  EXPECT_EQ(0, at);
  // The third argument is the first index examined, so the match at 0 is skipped.
  EXPECT_TRUE(a.find(4, at, 1));
  EXPECT_EQ(2, at);
  EXPECT_FALSE(a.find(7, at, 2));
  EXPECT_EQ(2, at);  // unchanged when not found
  EXPECT_TRUE(a.contains(9));
  EXPECT_FALSE(a.contains(5));
  EXPECT_EQ(-1, a.findFrom(4, 3));
}

TEST(AcArray, LogicalAndPhysicalLengths) {
  AcArray<int> a = arrayOf({1, 2, 3});
  a.setLogicalLength(10);
  EXPECT_EQ(10, a.length());
  EXPECT_GE(a.physicalLength(), 10);
  EXPECT_EQ(3, a[2]);
  // Shrinking the buffer below the logical length cuts the contents too.
  a.setPhysicalLength(2);
  EXPECT_EQ(2, a.length());
  EXPECT_EQ(2, a.physicalLength());
  EXPECT_EQ((std::vector<int>{1, 2}), contents(a));
  a.setLogicalLength(0);
  EXPECT_TRUE(a.isEmpty());
}

TEST(AcArray, CopiesAreIndependentAndCompareByElements) {
  AcArray<int> a = arrayOf({1, 2});
  AcArray<int> b(a);
  EXPECT_TRUE(a == b);
  b.append(3);
  EXPECT_EQ(2, a.length());
  EXPECT_FALSE(a == b);
  a = b;
  EXPECT_TRUE(a == b);
  // Takes a value, not an index: removing index 2 would leave {1,2}.
  EXPECT_TRUE(a.remove(2));
  EXPECT_EQ((std::vector<int>{1, 3}), contents(a));
}

}  // namespace
