// Files in memory: a shared file grows its global memory block as it is written and hands the block over whole.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <string>

namespace {

// Checks files in memory that the file grows itself and in memory lent by the caller, which it may
// not enlarge. The shared file writes five rows and detaches its block, a second file reads the
// same block, and the test frees it at the end. A refused growth must throw CMemoryException,
// which the catch block deletes.
TEST(SharedFile, GrowsInStepsAndHandsOverItsBlock) {
  CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 16);
  const std::string row = "配线架\t面板\r\n";
  for (int i = 0; i < 5; ++i) file.Write(row.data(), UINT(row.size()));
  // Writes the terminating zero that strlen relies on below.
  file.Write("", 1);
  EXPECT_EQ(5 * row.size() + 1, file.GetLength());
  file.SeekToBegin();
  char first[64] = {};
  EXPECT_EQ(row.size(), file.Read(first, UINT(row.size())));
  EXPECT_EQ(row, first);

  HGLOBAL block = file.Detach();
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(0u, file.GetLength());
  EXPECT_GE(::GlobalSize(block), 5 * row.size() + 1);
  EXPECT_EQ(0u, ::GlobalSize(block) % 16);  // grown in steps
  const char* text = (const char*)::GlobalLock(block);
  EXPECT_EQ(5 * row.size(), std::strlen(text));
  ::GlobalUnlock(block);

  CSharedFile reader;
  // FALSE also forbids growing, so the write at the end throws.
  reader.SetHandle(block, FALSE);  // the block stays the caller's
  char again[64] = {};
  EXPECT_EQ(row.size(), reader.Read(again, UINT(row.size())));
  EXPECT_EQ(row, again);
  reader.SeekToEnd();
  try {
    reader.Write("x", 1);
    ADD_FAILURE() << "a block that may not grow grew";
  } catch (CMemoryException* e) {
    e->Delete();
  }
  reader.Detach();
  ::GlobalFree(block);
}

TEST(MemFile, AFixedBufferReadsBackAndRefusesToGrow) {
  BYTE buffer[8] = {'a', 'b', 'c'};
  CMemFile file(buffer, 3);
  char read[8] = {};
  EXPECT_EQ(3u, file.Read(read, 8));
  EXPECT_STREQ("abc", read);
  // Two back from length 3 is position 1.
  EXPECT_EQ(1u, file.Seek(-2, CFile::end));
  try {
    file.Write("0123456789", 10);
    ADD_FAILURE() << "a caller's buffer grew";
  } catch (CMemoryException* e) {
    e->Delete();
  }
}

}  // namespace
