// CArray and the typed arrays (sizes, insertion and removal as MFC shifts elements), CList and the typed lists.
#include <afxtempl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns an array into a plain vector so that one assertion compares size, order and values
// together. The cast to int narrows, so it suits the small values used here.
template <class ARRAY>
std::vector<int> Ints(const ARRAY& array) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back((int)array[i]);
  return out;
}

// Each element is copied into a std::string, so comparison is by content and the result does not
// depend on the array afterwards.
std::vector<std::string> Strings(const CStringArray& array) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back((LPCSTR)array[i]);
  return out;
}

// Hands back the same array by reference so that the call under test can be chained, as in
// Fill(array, {1, 2, 3}).InsertAt(...). Earlier content is dropped first.
CUIntArray& Fill(CUIntArray& array, std::initializer_list<UINT> values) {
  array.RemoveAll();
  for (UINT v : values) array.Add(v);
  return array;
}

TEST(Array, SetSizeGrowsWithZerosAndShrinksFromTheEnd) {
  CUIntArray array;
  EXPECT_TRUE(array.IsEmpty());
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.GetUpperBound(), -1);
  Fill(array, {7, 8});
  // The second argument sets the growth step to 16, which stays in force for the later SetSize
  // calls that pass none.
  array.SetSize(5, 16);
  EXPECT_EQ(Ints(array), (std::vector<int>{7, 8, 0, 0, 0}));
  EXPECT_EQ(array.GetCount(), 5);
  EXPECT_EQ(array.GetUpperBound(), 4);
  array.SetSize(6);  // a new buffer, 16 elements larger
  UINT* data = array.GetData();
  // With room for 5 before, a step of 16 gives room for 21, so 21 is the largest size that may
  // keep the same pointer.
  array.SetSize(21);  // still within it
  EXPECT_EQ(array.GetData(), data);
  // Elements that come into use inside an existing buffer must be zeroed too, not only those of a
  // fresh one.
  EXPECT_EQ(array[20], 0u);
  array.SetSize(1);
  EXPECT_EQ(Ints(array), (std::vector<int>{7}));
  // Size 0 gives the buffer up, so GetData is null again as for a new array; shrinking to 1 kept
  // the first element.
  array.SetSize(0);
  EXPECT_EQ(array.GetData(), nullptr);
}

TEST(Array, StringElementsStartEmpty) {
  CStringArray array;
  array.SetSize(2);
  array[1] = "b";
  // Index 3 in an array of 2 extends it to 4, and the skipped index 2 must be a valid empty
  // string.
  array.SetAtGrow(3, "d");
  EXPECT_EQ(Strings(array), (std::vector<std::string>{"", "b", "", "d"}));
}

// The index may lie past the end and the count may be 0; expected is the whole array after the
// call.
struct InsertCase {
  const char* name;
  INT_PTR index;
  UINT value;
  INT_PTR count;
  std::vector<int> expected;
};

// Starting from 1 2 3.
const InsertCase kInsertCases[] = {
    {"at the front", 0, 9, 1, {9, 1, 2, 3}}, {"in the middle, twice", 1, 9, 2, {1, 9, 9, 2, 3}},
    {"at the end", 3, 9, 1, {1, 2, 3, 9}},   {"past the end leaves a gap of zeros", 5, 9, 2, {1, 2, 3, 0, 0, 9, 9}},
    {"no elements", 1, 9, 0, {1, 2, 3}},
};

TEST(Array, InsertAtShiftsOrGrows) {
  for (const InsertCase& c : kInsertCases) {
    CUIntArray array;
    // For index 5 and count 2 on three elements, the array grows to 5 + 2 = 7: slots 3 and 4
    // become 0, slots 5 and 6 hold the 9s.
    Fill(array, {1, 2, 3}).InsertAt(c.index, c.value, c.count);
    EXPECT_EQ(Ints(array), c.expected) << c.name;
  }
}

TEST(Array, InsertAtWithAnArrayKeepsItsOrder) {
  CStringArray array, inserted;
  array.Add("a");
  array.Add("d");
  inserted.Add("b");
  inserted.Add("c");
  array.InsertAt(1, &inserted);
  EXPECT_EQ(Strings(array), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Source and destination are one array here, so its elements shift while they are being copied.
  // The inserted part must be the four strings as they were before the call.
  array.InsertAt(0, &array);  // itself
  EXPECT_EQ(Strings(array), (std::vector<std::string>{"a", "b", "c", "d", "a", "b", "c", "d"}));
}

struct RemoveCase {
  INT_PTR index;
  INT_PTR count;
  std::vector<int> expected;
};

TEST(Array, RemoveAtShiftsTheRestDown) {
  // Starting from 1 2 3 4 5. Removing all five leaves an empty array, and a count of 0 changes
  // nothing.
  const RemoveCase cases[] = {
      {0, 1, {2, 3, 4, 5}}, {1, 3, {1, 5}}, {4, 1, {1, 2, 3, 4}}, {0, 5, {}}, {2, 0, {1, 2, 3, 4, 5}},
  };
  for (const RemoveCase& c : cases) {
    CUIntArray array;
    Fill(array, {1, 2, 3, 4, 5}).RemoveAt(c.index, c.count);
    EXPECT_EQ(Ints(array), c.expected) << "index " << c.index << " count " << c.count;
  }
}

TEST(Array, AddAppendAndCopy) {
  CStringArray array;
  EXPECT_EQ(array.Add("x"), 0);
  EXPECT_EQ(array.Add(CString("y")), 1);
  // The argument is a reference into the buffer. If the buffer were replaced before the value is
  // copied, the reference would dangle.
  EXPECT_EQ(array.Add(array[0]), 2);  // an element of the array itself, while it may move
  CStringArray other;
  other.Add("z");
  // Append returns the index of the first element it added, which is the old size: 1, because "z"
  // was there before.
  EXPECT_EQ(other.Append(array), 1);
  EXPECT_EQ(Strings(other), (std::vector<std::string>{"z", "x", "y", "x"}));
  // Copy replaces the content instead of adding to it, so the four strings give way to the three
  // of the source.
  other.Copy(array);
  EXPECT_EQ(Strings(other), Strings(array));
  other.SetAt(0, "changed");
  EXPECT_STREQ((LPCSTR)array.GetAt(0), "x");  // a copy, not shared
  // ElementAt returns a reference to the stored string, so += changes the element itself.
  other.ElementAt(1) += "!";
  EXPECT_STREQ((LPCSTR)other[1], "y!");
}

TEST(Array, FreeExtraKeepsTheElements) {
  CArray<double, double> array;
  // Size 0 with a growth step of 100 makes the following Adds leave spare room for FreeExtra to
  // give back.
  array.SetSize(0, 100);
  array.Add(1.5);
  array.Add(2.5);
  array.FreeExtra();
  ASSERT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array.GetData()[1], 2.5);
}

TEST(Array, TypedArraysAreObjectsOfTheirClass) {
  CStringArray strings;
  CObArray objects;
  // CObArray stores the address only and does not delete its elements, so an object on the stack
  // can be put in.
  objects.Add(&strings);
  EXPECT_TRUE(strings.IsKindOf(RUNTIME_CLASS(CStringArray)));
  // The pointer comes back as CObject*, yet the runtime class belongs to the object: it is a
  // CObject by descent but not a CObArray.
  EXPECT_TRUE(objects.GetAt(0)->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(objects.GetAt(0)->IsKindOf(RUNTIME_CLASS(CObArray)));
  CTypedPtrArray<CObArray, CStringArray*> typed;
  typed.Add(&strings);
  // The typed array yields CStringArray* without a cast, and the string lands in the original
  // object, whose size becomes 1.
  typed[0]->Add("via typed");
  EXPECT_EQ(strings.GetSize(), 1);
}

// An index or position outside the collection stops the program (logged) instead of reading past the buffer.
TEST(CollectionFaultDeathTest, OutOfBoundsStops) {
  CUIntArray array;
  array.Add(1);
  EXPECT_DEATH(array.GetAt(1), "");
  // Index 0 is valid on its own, but 0 + 2 reaches past the single element.
  EXPECT_DEATH(array.RemoveAt(0, 2), "");
  CStringList list;
  EXPECT_DEATH(list.RemoveHead(), "");
}

// --- Lists ---

std::vector<std::string> Forward(const CStringList& list) {
  std::vector<std::string> out;
  // GetNext returns the element at pos and moves pos on; pos becomes null after the tail, and is
  // null from the start for an empty list.
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back((LPCSTR)list.GetNext(pos));
  return out;
}

// Walks from the tail but inserts at the front, so the result reads head to tail and must equal
// Forward. A wrong backward link shows up as a difference.
std::vector<std::string> Backward(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetTailPosition(); pos;) out.insert(out.begin(), (LPCSTR)list.GetPrev(pos));
  return out;
}

TEST(List, AddsInsertsAndWalksBothWays) {
  CStringList list;
  EXPECT_EQ(list.GetHeadPosition(), (POSITION)NULL);
  // The positions b and d are kept and must stay valid while neighbours are inserted and removed
  // around them.
  POSITION b = list.AddTail("b");
  list.AddHead("a");
  POSITION d = list.AddTail("d");
  list.InsertBefore(d, "c");
  list.InsertAfter(d, "e");
  list.InsertBefore(NULL, "start");  // a null position means the head
  list.InsertAfter(NULL, "end");     // ... or the tail
  std::vector<std::string> expected{"start", "a", "b", "c", "d", "e", "end"};
  EXPECT_EQ(Forward(list), expected);
  EXPECT_EQ(Backward(list), expected);
  EXPECT_EQ(list.GetCount(), 7);
  EXPECT_STREQ((LPCSTR)list.GetAt(b), "b");
  list.SetAt(b, "B");
  EXPECT_STREQ((LPCSTR)list.GetHead(), "start");
  EXPECT_STREQ((LPCSTR)list.GetTail(), "end");
  EXPECT_STREQ((LPCSTR)list.RemoveHead(), "start");
  EXPECT_STREQ((LPCSTR)list.RemoveTail(), "end");
  // Removing from the middle has to join "c" and "e" in both directions, which the two walks below
  // confirm.
  list.RemoveAt(d);
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "B", "c", "e"}));
  EXPECT_EQ(Backward(list), Forward(list));
}

TEST(List, FindAndFindIndex) {
  CStringList list;
  for (LPCSTR s : {"x", "y", "x", "z"}) list.AddTail(s);
  POSITION first = list.Find("x");
  // The search starts after the given position, not at it; otherwise it would find the first "x"
  // again.
  POSITION second = list.Find("x", first);
  ASSERT_NE(first, (POSITION)NULL);
  ASSERT_NE(second, (POSITION)NULL);
  EXPECT_NE(first, second);
  EXPECT_EQ(list.FindIndex(0), first);
  EXPECT_EQ(list.FindIndex(2), second);
  EXPECT_EQ(list.Find("x", second), (POSITION)NULL);
  EXPECT_EQ(list.Find("X"), (POSITION)NULL);  // exact comparison
  // Valid indexes are 0 to 3, so 4 is just past the last element.
  EXPECT_EQ(list.FindIndex(4), (POSITION)NULL);
  EXPECT_EQ(list.FindIndex(-1), (POSITION)NULL);
}

TEST(List, AddingAListKeepsItsOrderAtEitherEnd) {
  CStringList list, other;
  list.AddTail("m");
  other.AddTail("1");
  other.AddTail("2");
  // Adding a list at the head keeps 1 before 2, where two single AddHead calls would reverse them.
  // The source stays intact, so it can be added again at the tail.
  list.AddHead(&other);
  list.AddTail(&other);
  EXPECT_EQ(Forward(list), (std::vector<std::string>{"1", "2", "m", "1", "2"}));
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetTailPosition(), (POSITION)NULL);
}

TEST(List, TemplateAndPointerLists) {
  CList<int> numbers;
  // Fills the list with 0, 1, 4, 9 and 16, so 9 is found and 5 is not.
  for (int i = 0; i < 5; ++i) numbers.AddTail(i * i);
  EXPECT_NE(numbers.Find(9), (POSITION)NULL);
  EXPECT_EQ(numbers.Find(5), (POSITION)NULL);

  CStringArray a, b;
  CTypedPtrList<CObList, CStringArray*> arrays;
  arrays.AddTail(&a);
  arrays.AddHead(&b);
  EXPECT_EQ(arrays.GetHead(), &b);
  EXPECT_EQ(arrays.RemoveTail(), &a);
  // Only &b is left, and the pointer list finds it by address.
  EXPECT_EQ(arrays.Find(&b), arrays.GetHeadPosition());
}

}  // namespace
