// Tests of CValmoRbList: data types of group codes, node access by code and occurrence, inserting, detaching and
// removing, bracketed lists, comparison by data type, copies and the safety of self-assignment and self-append.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <adslib.h>
#include "DrawingTest.h"
#include "ValmoRbList.h"

namespace {

// Builds a new chain on each call, with the final 0 ending the argument list. The CValmoRbList
// that receives it takes it over, so tests release only chains they have detached or never handed
// over.
resbuf* ValmoAB() { return acutBuildList(1001, "Valmo", 1000, "a", 1000, "b", 0); }

std::string Codes(const CValmoRbList& list) { return DrawingTest::ChainText(list.GetData()); }

}  // namespace

// A code with no type of its own either gives RTNONE, as 85 and 1020 do, or comes back unchanged,
// as 1004, -3 and 6000 do. Callers have to expect both.
TEST(ValmoRbList, DataTypesOfGroupCodes) {
  const int cases[][2] = {
      {1000, RTSTR},  {1040, RTREAL}, {1070, RTSHORT}, {1071, RTLONG}, {10, RT3DPOINT}, {62, RTSHORT},
      {330, RTENAME}, {1004, 1004},   {85, RTNONE},    {5001, RTNONE}, {5005, RTSTR},   {-1, RTENAME},
      {-3, -3},       {6000, 6000},   {RTLB, RTLB},    {1020, RTNONE}, {999, RTSTR},    {455, RTLONG},
  };
  for (const auto& c : cases) EXPECT_EQ(c[1], CValmoRbList::DxfCodeToDataType(c[0])) << c[0];
}

TEST(ValmoRbList, ValuesByCodeAndOccurrence) {
  CValmoRbList list(ValmoAB());
  CString text;
  // Occurrences are counted from 1 among the nodes of the given code only, so the second 1000 is
  // "b" although it is the third node.
  EXPECT_EQ(RTNORM, list.GetNodeValue(1000, text, 2));
  EXPECT_STREQ("b", text);
  EXPECT_EQ(RTNORM, list.SetNodeValue(1000, "c", 5));
  EXPECT_EQ("1001:Valmo 1000:a 1000:b 1000:c", Codes(list)) << "a missing occurrence is appended";
  // A text does not fit a real-number code, so nothing is appended and the length stays 4.
  EXPECT_EQ(RTERROR, list.SetNodeValue(1040, "x", 1));
  EXPECT_EQ(4, list.GetLength());
  // Starts at 7 to show that a failed read resets the output to 0. The text and the real number
  // below are cleared in the same way.
  int value = 7;
  EXPECT_EQ(RTERROR, list.GetNodeValue(1000, value, 1));
  EXPECT_EQ(0, value);
  EXPECT_EQ(RTERROR, list.GetNodeValue(1000, text, 9));
  EXPECT_STREQ("", text);

  // Code 1070 is a short item: 70000 minus 65536 leaves 4464. Code 1071 is a long one and keeps
  // the full number.
  EXPECT_EQ(RTNORM, list.SetNodeValue(1070, 70000, 1));
  EXPECT_EQ(RTNORM, list.GetNodeValue(1070, value, 1));
  EXPECT_EQ(static_cast<short>(70000), value) << "a short item keeps the low 16 bits";
  EXPECT_EQ(RTNORM, list.SetNodeValue(1071, 70000, 1));
  EXPECT_EQ(RTNORM, list.GetNodeValue(1071, value, 1));
  EXPECT_EQ(70000, value);
  EXPECT_EQ(RTNORM, list.SetNodeValue(1010, AcGePoint3d(1, 2, 3), 1));
  // Writes to the item that the line above created, replacing x and y only, so z stays 3.
  EXPECT_EQ(RTNORM, list.SetNodeValue(1010, AcGePoint2d(5, 6), 1));
  AcGePoint3d pt;
  EXPECT_EQ(RTNORM, list.GetNodeValue(1010, pt, 1));
  EXPECT_EQ(AcGePoint3d(5, 6, 3), pt) << "a 2D value leaves z";
  AcGePoint2d pt2d;
  EXPECT_EQ(RTERROR, list.GetNodeValue(1010, pt2d, 1)) << "a 3D item is no 2D point";
  double real = 1.0;
  EXPECT_EQ(RTERROR, list.GetNodeValue(1010, real, 1));
  EXPECT_EQ(0.0, real);
}

TEST(ValmoRbList, InsertBeforeTheOccurrence) {
  struct Case {
    int code, n;
    const char* expected;
  };
  // Position 0 puts the chain at the head whatever the code. A position beyond the last
  // occurrence, or -1, puts it at the end.
  const Case cases[] = {
      {1000, 2, "1001:Valmo 1000:a 1000:x 1000:b"},  {1000, 1, "1001:Valmo 1000:x 1000:a 1000:b"},
      {1000, 9, "1001:Valmo 1000:a 1000:b 1000:x"},  {1000, 0, "1000:x 1001:Valmo 1000:a 1000:b"},
      {1000, -1, "1001:Valmo 1000:a 1000:b 1000:x"},
  };
  for (const Case& c : cases) {
    CValmoRbList list(ValmoAB());
    resbuf* chain = acutBuildList(1000, "x", 0);
    list.Insert(chain, c.code, c.n);
    EXPECT_EQ(c.expected, Codes(list)) << c.n;
    // The last node is kept up to date: an appended node goes at the very end.
    list.Append(acutBuildList(1000, "end", 0));
    EXPECT_EQ(std::string(c.expected) + " 1000:end", Codes(list));
  }
  // With no node to insert before, the chain becomes the whole list.
  CValmoRbList empty;
  empty.Insert(acutBuildList(1000, "x", 0), 1000, 3);
  EXPECT_EQ("1000:x", Codes(empty));
}

TEST(ValmoRbList, DetachAndRemove) {
  CValmoRbList one(acutBuildList(1000, "only", 0));
  // Detaching hands the node to the caller, who must release it. With the only node gone, head and
  // last node both become null.
  resbuf* node = one.DetachTail();
  ASSERT_NE(nullptr, node);
  EXPECT_TRUE(one.IsEmpty());
  EXPECT_EQ(nullptr, one.GetLastNode());
  acutRelRb(node);
  EXPECT_EQ(nullptr, one.DetachHead());

  CValmoRbList list(acutBuildList(1001, "A", 1000, "a", 1070, 1, 1000, "b", 1070, 2, 0));
  EXPECT_EQ(1, list.Remove(1000, 2));
  // The first call removed "b" and left a single 1000, so there is no second occurrence any more
  // and nothing changes.
  EXPECT_EQ(0, list.Remove(1000, 2));
  EXPECT_EQ("1001:A 1000:a 1070:1 1070:2", Codes(list));
  resbuf* foreign = acutBuildList(1000, "z", 0);
  // A node that is not in the list is refused with null and stays the property of the caller, who
  // releases it on the next line.
  EXPECT_EQ(nullptr, list.Detach(foreign));
  acutRelRb(foreign);
  // Both end nodes belong to the detached part. It comes out as a chain of its own, and the nodes
  // on either side are joined again.
  resbuf* middle = list.DetachList(list.GetNode(1000, 1), list.GetNode(1070, 1));
  EXPECT_EQ("1000:a 1070:1", DrawingTest::ChainText(middle));
  acutRelRb(middle);
  EXPECT_EQ("1001:A 1070:2", Codes(list));
  list.RemoveTail();
  EXPECT_EQ(list.GetData(), list.GetLastNode());
  list.RemoveHead();
  EXPECT_TRUE(list.IsEmpty());
}

TEST(ValmoRbList, RemoveFromOneOccurrenceToAnother) {
  CValmoRbList list(acutBuildList(1001, "A", 1000, "a", 1070, 1, 1000, "b", 1070, 2, 1000, "c", 0));
  // The start is removed but the end is not, so the same node given as both makes an empty range
  // and the result is 0.
  EXPECT_EQ(0, list.Remove(1000, 1000, 1, 1));
  // The two codes come first, then their occurrences: this goes from the first 1000 up to the
  // second 1070. It takes out "a", the first 1070 and "b", and leaves the 1070 holding 2.
  EXPECT_EQ(1, list.Remove(1000, 1070, 1, 2));
  EXPECT_EQ("1001:A 1070:2 1000:c", Codes(list));
  EXPECT_EQ(1, list.Remove(1070, 1000, 1, 9));
  EXPECT_EQ("1001:A", Codes(list)) << "no end removes through the end";
  EXPECT_EQ(list.GetData(), list.GetLastNode());
}

TEST(ValmoRbList, BracketedLists) {
  CValmoRbList list(acutBuildList(RTSHORT, 0, RTLB, RTSTR, "a", RTLE, RTLB, RTLB, RTSTR, "b", RTLE, RTLE, 0));
  resbuf* start = nullptr;
  resbuf* end = nullptr;
  // The start is set to the first item after the opening bracket, while the end is the closing
  // bracket itself.
  ASSERT_EQ(1, list.GetFirstList(start, end));
  EXPECT_STREQ("a", start->resval.rstring);
  EXPECT_EQ(RTLE, end->restype);
  // The pair from the previous call tells the search where to go on, so the same two variables
  // must be passed back unchanged.
  ASSERT_EQ(1, list.GetNextList(start, end));
  EXPECT_STREQ("b", start->resval.rstring) << "the innermost list first";
  // There are three pairs of brackets, but the outer one around "b" is not counted because it
  // holds another list.
  EXPECT_EQ(2, list.GetListNumber());
  CValmoRbList open(acutBuildList(RTLB, RTSTR, "a", 0));
  EXPECT_EQ(0, open.GetListNumber());
}

TEST(ValmoRbList, ComparesByDataTypeAndValue) {
  char bytesA[] = {1, 2, 3};
  char bytesB[] = {1, 2};
  const ads_binary three = {3, bytesA};
  // Its bytes are the first two of the longer chunk, so only the length tells them apart, and both
  // orders are tried.
  const ads_binary two = {2, bytesB};
  struct Case {
    resbuf* left;
    resbuf* right;
    int equal;
  };
  // Codes 1000 and 1 both hold text, so equal strings match across them. Real numbers match within
  // a tolerance: a difference of 0.0000005 passes and 0.00001 does not.
  const Case cases[] = {
      {acutBuildList(1000, "a", 0), acutBuildList(1, "a", 0), 1},
      {acutBuildList(1040, 1.0, 0), acutBuildList(1040, 1.0000005, 0), 1},
      {acutBuildList(1040, 1.0, 0), acutBuildList(1040, 1.00001, 0), 0},
      {acutBuildList(1000, "a", 0), acutBuildList(1000, "a", 1000, "b", 0), 0},
      {acutBuildList(1000, "a", 0), acutBuildList(1040, 1.0, 0), 0},
      {acutBuildList(1004, &three, 0), acutBuildList(1004, &three, 0), 1},
      {acutBuildList(1004, &three, 0), acutBuildList(1004, &two, 0), 0},  // bounded by both chunks
      {acutBuildList(1004, &two, 0), acutBuildList(1004, &three, 0), 0},
  };
  for (const Case& c : cases) {
    // The lists take over the chains built in the table, which is why the loop releases nothing.
    const CValmoRbList left(c.left);
    const CValmoRbList right(c.right);
    EXPECT_EQ(c.equal, left == right) << Codes(left) << " / " << Codes(right);
  }
}

TEST(ValmoRbList, PointsBecomeTypedItems) {
  AcArray<AcGePoint3d> pts;
  pts.append(AcGePoint3d(1, 2, 3));
  pts.append(AcGePoint3d(4, 5, 6));
  // Each point becomes an item of code 1010 in the order of the array, so the second occurrence is
  // the second point.
  CValmoRbList list(pts);
  EXPECT_EQ(2, list.GetLength());
  AcGePoint3d second;
  ASSERT_EQ(RTNORM, list.GetNodeValue(1010, second, 2));
  EXPECT_EQ(AcGePoint3d(4, 5, 6), second);
  // Typed items copy and compare like any others.
  CValmoRbList copy(list);
  EXPECT_EQ(2, copy.GetLength());
  EXPECT_TRUE(list == copy);
}

TEST(ValmoRbList, CopiesAndMoves) {
  CValmoRbList list(ValmoAB());
  CValmoRbList copy(list);
  EXPECT_NE(list.GetData(), copy.GetData());
  EXPECT_TRUE(list == copy);
  copy.SetNodeValue(1000, "changed", 1);
  EXPECT_FALSE(list == copy);

  CValmoRbList other(acutBuildList(1000, "moved", 0));
  // Appending a list moves its nodes and leaves the source empty; inserting a list, further down,
  // copies them. The 4 nodes here plus 3 copies make 7.
  list.Append(other);
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(nullptr, other.GetLastNode());
  EXPECT_EQ("1001:Valmo 1000:a 1000:b 1000:moved", Codes(list));

  list.Insert(copy, 1000, 1);
  EXPECT_EQ(7, list.GetLength());
  EXPECT_EQ(3, copy.GetLength()) << "an inserted list keeps its own nodes";

  // RTREAL is 5001, a code whose data type is RTNONE. The copy skips such an item and goes on with
  // the next one.
  resbuf* unsupported = acutBuildList(RTREAL, 1.0, 1000, "kept", 0);
  resbuf* copied = CValmoRbList::CopyRbList(unsupported);
  EXPECT_EQ("1000:kept", DrawingTest::ChainText(copied));
  acutRelRb(copied);
  acutRelRb(unsupported);
}

// Items of codes 110-112 hold points and 310-319 binary chunks, whatever type the code table names for them.
TEST(ValmoRbList, CopiesHoldPointAndBinaryItemsOfEveryCode) {
  const ads_point origin = {1, 2, 3};
  const ads_point xAxis = {0, 1, 0};
  // The zero byte in the middle would cut the chunk short if it were copied or compared as text,
  // so the length has to decide.
  const char bytes[] = {'\x01', '\0', '\x7f', '\xff'};
  const ads_binary chunk = {sizeof bytes, const_cast<char*>(bytes)};
  CValmoRbList list(
      acutBuildList(2, "UCS", 110, origin, 111, xAxis, 112, xAxis, 310, &chunk, 319, &chunk, 1004, &chunk, 0));
  ASSERT_EQ(7, list.GetLength());

  CValmoRbList copy(list);
  EXPECT_EQ("2 110 111 112 310 319 1004", Codes(copy));
  EXPECT_TRUE(list == copy);
  const resbuf* point = copy.GetNode(110, 1);
  ASSERT_NE(nullptr, point);
  EXPECT_EQ(3.0, point->resval.rpoint[Z]);
  const resbuf* original = list.GetNode(310, 1);
  const resbuf* binary = copy.GetNode(310, 1);
  ASSERT_NE(nullptr, binary);
  ASSERT_EQ(4, binary->resval.rbinary.clen);
  EXPECT_NE(original->resval.rbinary.buf, binary->resval.rbinary.buf) << "a chunk of its own, released once";
  EXPECT_EQ(0, memcmp(bytes, binary->resval.rbinary.buf, sizeof bytes));

  CValmoRbList assigned;
  assigned = list;
  EXPECT_TRUE(assigned == list);
  copy.GetNode(111, 1)->resval.rpoint[X] = 0.5;
  EXPECT_FALSE(copy == list) << "a moved axis is a difference";
  // Assigned afresh so that the axis changed above is restored and the byte changed next is the
  // only difference.
  copy = list;
  copy.GetNode(319, 1)->resval.rbinary.buf[3] = 0;
  EXPECT_FALSE(copy == list) << "a changed byte is a difference";
  // A point item is not the text item its code's table type would make of it.
  CValmoRbList text(acutBuildList(1, "UCS", 0));
  CValmoRbList axis(acutBuildList(110, origin, 0));
  EXPECT_FALSE(text == axis);
}

// Each step here passes the list its own nodes. Releasing the old content before taking the new
// would destroy the very chain being passed in, so these calls must leave the list as it is.
TEST(ValmoRbList, SelfAssignmentAndSelfAppendAreSafe) {
  CValmoRbList list(ValmoAB());
  CValmoRbList& same = list;
  list = same;
  list = list.GetData();
  list.SetListData(list.GetData());
  list.Append(same);
  list.Append(list.GetData());
  EXPECT_EQ("1001:Valmo 1000:a 1000:b", Codes(list));
  // The node is already part of the list. Linking it in a second time would make the chain loop,
  // so the length has to stay 3.
  list.Insert(list.GetNode(1000, 2), 1000, 1);
  EXPECT_EQ(3, list.GetLength());

  // The list now starts at one of its own later nodes: the 1001 item before it is dropped, and the
  // rest must survive the assignment.
  list = list.GetNode(1000, 1);
  EXPECT_EQ("1000:a 1000:b", Codes(list)) << "a node of its own keeps what follows";
}

class ValmoRbListEntity : public DrawingTest {};

TEST_F(ValmoRbListEntity, ListOfAnEntity) {
  const AcDbObjectId id = AddPoint(7.0);
  CValmoRbList list(id);
  ASSERT_FALSE(list.IsEmpty());
  AcGePoint3d pt;
  ASSERT_EQ(RTNORM, list.GetNodeValue(10, pt, 1));
  EXPECT_EQ(AcGePoint3d(7, 0, 0), pt);
  CString type;
  EXPECT_EQ(RTNORM, list.GetNodeValue(0, type, 1));
  EXPECT_STREQ("POINT", type);
  // The extra parentheses make this an object. Without them the line would declare a function.
  CValmoRbList none((AcDbObjectId()));
  EXPECT_TRUE(none.IsEmpty());
}
