// Tests of the BLOB operations on a real database file: memory and file round trips around the chunk size, a
// caller's block too small, NULL values, missing files and folders, and tables or records that cannot say the row.
#include "DbTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "ValmoBlob.h"

namespace {

#pragma pack(push, 1)
// Holds only the columns that name the row. The blob itself travels beside the record, as a
// pointer and size or as a file path, so there is no member for Data here.
struct DocKey {
  LONG ID;
  char Name[50];
};
#pragma pack(pop)

// The i / 251 term keeps the bytes from repeating every 256. Since 8192 is a multiple of 256,
// without it a chunk stored twice or out of order would compare equal; with it, neighbouring
// chunks differ: byte 0 is 0 and byte 8192 is 32.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = (char)((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class BlobTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec(TEST_SCHEMA "INSERT INTO Doc (ID, Name) VALUES (1, '图纸');");
    db = Open();
    ASSERT_TRUE(db);
  }

  // Names the one row that SetUp inserts. Its Data stays NULL until a test saves something.
  DocKey key = {1, ""};
  std::unique_ptr<CValmoDataBase> db;
};

class BlobSizes : public BlobTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(BlobSizes, MemoryAndFileRoundTrips) {
  const std::string bytes = Pattern(GetParam());
  ASSERT_EQ(S_OK, db->SaveBuffer(&key, &kDoc, (void*)bytes.data(), (int)bytes.size()));
  EXPECT_EQ(std::to_string(bytes.size()), Query("SELECT length(Data) FROM Doc WHERE ID = 1"));

  // A null block asks LoadBuffer to allocate one of the value's size. The caller then owns it and
  // gives it back with CoTaskMemFree.
  void* block = nullptr;
  int size = -1;
  ASSERT_EQ(S_OK, db->LoadBuffer(&key, &kDoc, &block, &size));
  ASSERT_EQ((int)bytes.size(), size);
  EXPECT_EQ(0, std::memcmp(block, bytes.data(), bytes.size()));
  CoTaskMemFree(block);

  std::string out = dir.WindowsFile("out.bin");
  ASSERT_EQ(S_OK, db->LoadFile(&key, &kDoc, out.c_str()));
  EXPECT_EQ(bytes, dir.Read("out.bin"));

  // Four bytes longer than the stored value, so a save that changed nothing would show in the
  // length.
  dir.Write("in.bin", bytes + "tail");
  ASSERT_EQ(S_OK, db->SaveFile(&key, &kDoc, dir.WindowsFile("in.bin").c_str()));
  EXPECT_EQ(std::to_string(bytes.size() + 4), Query("SELECT length(Data) FROM Doc WHERE ID = 1"));
  EXPECT_EQ("图纸", Query("SELECT Name FROM Doc WHERE ID = 1")) << "the other columns are left alone";
}

// Around the chunk of 8192 bytes and the block's fourfold growth.
INSTANTIATE_TEST_SUITE_P(AroundTheChunk, BlobSizes,
                         ::testing::Values(size_t(1), size_t(8191), size_t(8192), size_t(8193), size_t(40000),
                                           size_t(200000)));

TEST_F(BlobTest, ABlockTooSmallIsFilledAndTheCutIsReported) {
  const std::string bytes = Pattern(100);
  ASSERT_EQ(S_OK, db->SaveBuffer(&key, &kDoc, (void*)bytes.data(), (int)bytes.size()));
  // A block that is not null is the caller's own and size is its capacity: of the 100 stored bytes
  // the first 40 arrive.
  std::vector<char> small(40, 0);
  void* block = small.data();
  int size = (int)small.size();
  // This is a success code, so a test for hr < 0 misses the cut; a caller has to compare with
  // S_OK.
  EXPECT_EQ(DB_S_ERRORSOCCURRED, db->LoadBuffer(&key, &kDoc, &block, &size));
  EXPECT_EQ(40, size);
  EXPECT_EQ(0, std::memcmp(small.data(), bytes.data(), small.size()));

  std::vector<char> exact(100, 0);
  block = exact.data();
  size = 100;
  EXPECT_EQ(S_OK, db->LoadBuffer(&key, &kDoc, &block, &size));
  EXPECT_EQ(bytes, std::string(exact.data(), exact.size()));
}

TEST_F(BlobTest, ANullValueGivesNoBlock) {
  void* block = nullptr;
  // Starts at 7 to show that a NULL value sets the size to 0.
  int size = 7;
  EXPECT_EQ(S_OK, db->LoadBuffer(&key, &kDoc, &block, &size));
  EXPECT_EQ(nullptr, block);
  EXPECT_EQ(0, size);
  EXPECT_EQ(S_OK, db->LoadFile(&key, &kDoc, dir.WindowsFile("null.bin").c_str()));
  EXPECT_FALSE(dir.Exists("null.bin"));
}

TEST_F(BlobTest, FilesThatCannotBeOpenedOrWrittenFail) {
  EXPECT_EQ(E_ACCESSDENIED, db->SaveFile(&key, &kDoc, dir.WindowsFile("missing.bin").c_str()));
  const std::string bytes = Pattern(10);
  ASSERT_EQ(S_OK, db->SaveBuffer(&key, &kDoc, (void*)bytes.data(), (int)bytes.size()));
  EXPECT_LT(db->LoadFile(&key, &kDoc, dir.WindowsFile("no\\folder\\out.bin").c_str()), 0);
}

TEST_F(BlobTest, TheRowMustBeNamedByATableWithABlobAndAKey) {
  // Takes in only the first two fields of kDocFields, which leaves out Data.
  const Tw_Table_Desc noBlob = {"Doc", 2, 2, kDocFields};
  void* block = nullptr;
  int size = 0;
  char data[4] = {};
  const char* path = "Z:\\nowhere.bin";
  EXPECT_EQ(VALMO_E_NOBLOBCOLUMN, db->SaveBuffer(&key, &noBlob, data, 4));
  EXPECT_EQ(VALMO_E_NOBLOBCOLUMN, db->LoadBuffer(&key, &noBlob, &block, &size));
  // A missing file alone would give E_ACCESSDENIED, so this code shows that the descriptor is
  // judged before the file.
  EXPECT_EQ(VALMO_E_NOBLOBCOLUMN, db->SaveFile(&key, &noBlob, path));
  EXPECT_EQ(VALMO_E_NOBLOBCOLUMN, db->LoadFile(&key, &noBlob, path));
  EXPECT_EQ((HRESULT)0x80000001L, VALMO_E_NOBLOBCOLUMN);

  DocKey none = {0, ""};
  EXPECT_EQ(E_INVALIDARG, db->SaveBuffer(&none, &kDoc, data, 4)) << "without a key the first row would be taken";
  // This key is usable but matches no row, which is told apart from a record without a key.
  DocKey other = {2, ""};
  EXPECT_EQ(E_POINTER, db->SaveBuffer(&other, &kDoc, data, 4)) << "no row has that key";
  // Neither refused save may have fallen back on the row that does exist.
  EXPECT_EQ("<null>", Query("SELECT Data FROM Doc WHERE ID = 1"));
}

}  // namespace
