// CMap and the typed maps: the visiting order of MFC's hash table (bucket by bucket, newest first in a bucket),
// its integer and string hashes, and the lookups around them.
#include <afxtempl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pins the order in which MFC's hash maps hand back their entries and checks lookup, removal and
// table size around it. The helpers walk a map from GetStartPosition through GetNextAssoc and
// return its keys as a vector, so a test compares the whole order at once. A table of cases drives
// the integer keys through a parameterised test, while one template puts the same strings through
// several map types. The other tests build small maps by hand, some with a table size set before
// the first entry or a hash of their own.
template <class MAP, class KEY, class VALUE>
std::vector<KEY> KeysInVisitingOrder(const MAP& map) {
  std::vector<KEY> keys;
  KEY key;
  VALUE value;
  // GetNextAssoc moves pos on and sets it to NULL with the last entry; an empty map starts at NULL
  // and gives an empty vector.
  for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
    map.GetNextAssoc(pos, key, value);
    keys.push_back(key);
  }
  return keys;
}

typedef CMap<int, int, int, int> IntMap;

std::vector<int> IntOrder(const IntMap& map) { return KeysInVisitingOrder<IntMap, int, int>(map); }

// GetNextAssoc fills the value by reference, so the variable must have the type the map stores.
// BASE_VALUE supplies it, which lets one helper serve both CMap and the ready-made typed maps.
template <class MAP>
std::vector<std::string> StringOrder(const MAP& map) {
  std::vector<std::string> keys;
  for (const CString& key : KeysInVisitingOrder<MAP, CString, typename MAP::BASE_VALUE>(map)) {
    keys.push_back((LPCSTR)key);
  }
  return keys;
}

// The steps run in field order: insert, remove, insert again. `expected` fixes the visiting order
// and, by its length, the entry count.
struct IntOrderCase {
  const char* name;
  std::vector<int> inserted;
  std::vector<int> removed;
  std::vector<int> insertedAfterwards;
  UINT hashSize;  // 0: the default table
  std::vector<int> expected;
};

// Keeps the test names that CTest lists free of addresses.
void PrintTo(const IntOrderCase& c, std::ostream* os) { *os << c.name; }

// Keys hash as (UINT)key >> 4 into 17 buckets unless said otherwise: 0..15 share bucket 0, 16..31 bucket 1,
// 272 (hash 17) wraps to bucket 0, -1 (hash 0x0FFFFFFF as on the 32-bit original) goes to bucket 15 with 255.
const IntOrderCase kIntOrderCases[] = {
    {"one bucket, newest first", {1, 2, 3}, {}, {}, 0, {3, 2, 1}},
    {"buckets ascending", {40, 20, 5}, {}, {}, 0, {5, 20, 40}},
    {"ascending keys over three buckets", {0, 15, 16, 31, 32}, {}, {}, 0, {15, 0, 31, 16, 32}},
    {"hash wraps round the table", {5, 272, 16}, {}, {}, 0, {272, 5, 16}},
    {"negative key hashes as 32-bit", {-1, 0, 255}, {}, {}, 0, {0, 255, -1}},
    {"removing keeps the others in place", {1, 2, 3, 17}, {2}, {}, 0, {3, 1, 17}},
    {"a removed key comes back at the head", {1, 2, 3}, {2}, {2}, 0, {2, 3, 1}},
    {"replacing a value keeps the place", {1, 2, 3}, {}, {1}, 0, {3, 2, 1}},
    {"seven buckets", {1, 112, 16}, {}, {}, 7, {112, 1, 16}},
};

class MapIntOrder : public ::testing::TestWithParam<IntOrderCase> {};

TEST_P(MapIntOrder, VisitsBucketsUpwardsNewestFirst) {
  const IntOrderCase& c = GetParam();
  IntMap map;
  // The table size has to be set while the map is still empty. With 7 buckets, 112 hashes to 7 and
  // wraps to bucket 0, where it precedes the older 1; 16 follows in bucket 1.
  if (c.hashSize) map.InitHashTable(c.hashSize);
  for (int key : c.inserted) map.SetAt(key, key * 10);
  for (int key : c.removed) EXPECT_TRUE(map.RemoveKey(key));
  // Goes through operator[] where the first round used SetAt, so both ways of adding are held to
  // the same order. A key already present is only overwritten: 1, 2, 3 and then 1 again still
  // count three.
  for (int key : c.insertedAfterwards) map[key] = key * 10;
  EXPECT_EQ(IntOrder(map), c.expected);
  EXPECT_EQ(map.GetCount(), (INT_PTR)c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, MapIntOrder, ::testing::ValuesIn(kIntOrderCases),
                         [](const ::testing::TestParamInfo<IntOrderCase>& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // results must stay distinct: "seven buckets" becomes "seven_buckets".
                           for (char& ch : name) {
                             // The cast matters because isalnum is undefined for negative char
                             // values other than EOF.
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           }
                           return name;
                         });

// "a" hashes to bucket 12, "b" to 13, "ab" to 1; "中" (D6 D0) to 12 with signed chars (11 if they were unsigned)
// and "图层" to 16 (15 unsigned).
template <class MAP>
void ExpectStringOrder() {
  MAP map;
  // Indexing alone creates the entry. "中" and "a" share bucket 12, so the later "a" comes first;
  // unsigned chars would move "中" to bucket 11, ahead of "a", and fail the comparison.
  for (LPCSTR key : {"中", "a", "b", "图层", "ab"}) map[key];
  EXPECT_EQ(StringOrder(map), (std::vector<std::string>{"ab", "a", "中", "b", "图层"}));
}

TEST(MapStringOrder, HashesGbkBytesAsSignedChars) {
  // The key's argument type selects the hash function, so LPCSTR, const CString& and the typed
  // maps must all agree on one order.
  ExpectStringOrder<CMap<CString, LPCSTR, int, int>>();
  ExpectStringOrder<CMap<CString, const CString&, CString, const CString&>>();
  ExpectStringOrder<CMapStringToString>();
  ExpectStringOrder<CMapStringToPtr>();
}

TEST(MapStringOrder, TypedMapIteratesKeyAndValue) {
  CMapStringToString map;
  map.SetAt("a", "1");
  map["b"] = "2";
  map.SetAt("a", "3");  // replaces, keeps its place
  std::vector<std::string> pairs;
  CString key, value;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    pairs.push_back(std::string(key) + "=" + std::string(value));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"a=3", "b=2"}));
}

TEST(MapLookup, FindsReplacesAndRemoves) {
  CMap<CString, LPCSTR, int, int> map;
  EXPECT_EQ(map.GetStartPosition(), (POSITION)NULL);
  // Removing from an empty map, which may not have a table yet, reports FALSE.
  EXPECT_FALSE(map.RemoveKey("none"));
  map.SetAt("Key", 1);
  map.SetAt("key", 2);  // keys compare exactly
  map["Key"] = 3;
  int value = 0;
  EXPECT_TRUE(map.Lookup("Key", value));
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(map.Lookup(CString("key"), value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(map.Lookup("KEY", value));
  // A failed Lookup leaves the output variable alone, so the 2 from the previous call is still
  // there.
  EXPECT_EQ(value, 2);
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_EQ(map["new"], 0);  // operator[] adds a value-initialised entry
  EXPECT_EQ(map.GetCount(), 3);
  ASSERT_NE(map.PLookup("key"), nullptr);
  EXPECT_STREQ((LPCSTR)map.PLookup("key")->key, "key");
  EXPECT_TRUE(map.RemoveKey("key"));
  EXPECT_EQ(map.PLookup("key"), nullptr);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  // RemoveAll drops the entries but keeps the bucket count, here the default.
  EXPECT_EQ(map.GetHashTableSize(), 17u);
}

TEST(MapLookup, RemovingTheCurrentEntryWhileVisitingIsSafe) {
  IntMap map;
  for (int key = 0; key < 100; ++key) map[key] = key;
  int key, value, visited = 0;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    // pos already refers to the following entry when this returns, which is why the current one
    // can be removed. Keys 0 to 99 fill buckets 0 to 6, so the walk crosses both chain links and
    // bucket ends.
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(map.RemoveKey(key));
    ++visited;
  }
  EXPECT_EQ(visited, 100);
  EXPECT_TRUE(map.IsEmpty());
}

TEST(MapLookup, HashSizeSetBeforeTheFirstEntryStaysAfterRemoveAll) {
  CMap<DWORD, DWORD, int, int> map;
  // FALSE puts off allocating the table until the first insertion; the size is recorded at once.
  map.InitHashTable(7, FALSE);
  EXPECT_EQ(map.GetHashTableSize(), 7u);
  map[MAKELONG(1, 2)] = 5;  // hash 0x20000 >> 4 = 0x2000, bucket 2 of 7
  map[0x20] = 6;            // hash 2, bucket 2: newest first
  map[0x10] = 7;            // bucket 1
  std::vector<DWORD> keys = KeysInVisitingOrder<CMap<DWORD, DWORD, int, int>, DWORD, int>(map);
  EXPECT_EQ(keys, (std::vector<DWORD>{0x10, 0x20, (DWORD)MAKELONG(1, 2)}));
  map.RemoveAll();
  EXPECT_EQ(map.GetHashTableSize(), 7u);
}

TEST(MapLookup, PairWalkVisitsTheSameOrder) {
  CMap<int, int, CString, LPCSTR> map;
  for (int key : {3, 40, 19, 2}) map.SetAt(key, "x");
  std::vector<int> walked;
  // The pair walk needs no key or value variables. 3 and 2 share bucket 0 with the newer 2 first,
  // then 19 is in bucket 1 and 40 in bucket 2.
  for (const auto* pair = map.PGetFirstAssoc(); pair; pair = map.PGetNextAssoc(pair)) walked.push_back(pair->key);
  EXPECT_EQ(walked, (std::vector<int>{2, 3, 19, 40}));
}

// A caller's own key type with its own hash, as MFC lets a caller specialise HashKey.
struct CellKey {
  int row, col;
  bool operator==(const CellKey& other) const { return row == other.row && col == other.col; }
};

}  // namespace

// Stands outside the unnamed namespace because a specialisation must belong to the namespace of
// its template. The argument must match the map's ARG_KEY exactly, const reference included, and
// the specialisation must come before the first use that would instantiate the general one.
template <>
inline UINT HashKey<const CellKey&>(const CellKey& key) {
  // Equal cells give equal hashes, as the map requires. Different cells may collide, as {0, 100}
  // and {1, 0} do at 100, and operator== then tells them apart.
  return (UINT)(key.row * 100 + key.col);
}

namespace {

TEST(MapLookup, UsesASpecialisedHashKey) {
  CMap<CellKey, const CellKey&, int, int> map;
  map[CellKey{0, 5}] = 1;   // bucket 5
  map[CellKey{0, 22}] = 2;  // bucket 5 (22 % 17), newer
  map[CellKey{0, 1}] = 3;   // bucket 1
  std::vector<int> values;
  for (const auto* pair = map.PGetFirstAssoc(); pair; pair = map.PGetNextAssoc(pair)) values.push_back(pair->value);
  EXPECT_EQ(values, (std::vector<int>{3, 2, 1}));
  int value = 0;
  EXPECT_TRUE(map.Lookup(CellKey{0, 22}, value));
  EXPECT_EQ(value, 2);
}

TEST(MapLookup, PointerAndWordMaps) {
  CMapPtrToPtr byPointer;
  void* small = (void*)(UINT_PTR)0x10;   // hash 1
  void* large = (void*)(UINT_PTR)0x200;  // hash 32, bucket 15
  byPointer[large] = small;
  byPointer[small] = large;
  void* key = NULL;
  void* value = NULL;
  // `small` is inserted last but sits in bucket 1, ahead of `large` in bucket 15, so the first
  // step must return it.
  POSITION pos = byPointer.GetStartPosition();
  byPointer.GetNextAssoc(pos, key, value);
  EXPECT_EQ(key, small);
  EXPECT_EQ(value, large);

  CMapWordToPtr byWord;
  byWord.SetAt(7, small);
  EXPECT_TRUE(byWord.Lookup(7, value));
  EXPECT_EQ(value, small);
  EXPECT_TRUE(byWord.IsKindOf(RUNTIME_CLASS(CMapWordToPtr)));
}

}  // namespace
