// Tests of the blob stream: reading and writing a memory block and a real file, the results at the ends, the
// reference count and the interfaces it answers; and the layout of the BLOB slot.
#include "ValmoBlob.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "TempDir.h"

namespace {

// A stream on the heap, released at the end of the test.
struct StreamHolder {
  // A new stream already holds one reference, which the destructor gives back; a test must
  // therefore not release the holder's stream itself.
  CValmoBlobWriter* stream = new CValmoBlobWriter;
  ~StreamHolder() { stream->Release(); }
};

TEST(BlobSlot, KeepsItsFieldsInOrderWithPointerSizedPointers) {
  // The sum is 48 with no padding: pData starts at 20, where natural alignment of an 8-byte
  // pointer would move it to 24.
  EXPECT_EQ(8 + 4 + 4 + 4 + 8 + 20, (int)sizeof(ValmoBlobSlot));
  EXPECT_EQ(VALMO_BLOB_SLOT_SIZE, sizeof(ValmoBlobSlot));
  EXPECT_EQ(0u, offsetof(ValmoBlobSlot, pStream));
  EXPECT_EQ(8u, offsetof(ValmoBlobSlot, dwStatus));
  EXPECT_EQ(12u, offsetof(ValmoBlobSlot, nLength));
  EXPECT_EQ(16u, offsetof(ValmoBlobSlot, nBytes));
  EXPECT_EQ(20u, offsetof(ValmoBlobSlot, pData));
  EXPECT_EQ(28u, offsetof(ValmoBlobSlot, object));
}

TEST(BlobWriter, MemoryReadStopsAtTheEnd) {
  char block[] = "0123456789";
  StreamHolder holder;
  // The length of 10 leaves out the literal's terminator, the eleventh byte of the array.
  holder.stream->Initialize(block, 10);
  char buffer[8];
  ULONG done = 99;
  EXPECT_EQ(S_OK, holder.stream->Read(buffer, 0, &done));
  EXPECT_EQ(99u, done) << "a zero-length read leaves the count alone";
  EXPECT_EQ(S_OK, holder.stream->Read(buffer, 8, &done));
  EXPECT_EQ(8u, done);
  EXPECT_EQ(0, std::memcmp(buffer, "01234567", 8));
  // Two of the ten bytes are left, so a short read still answers S_OK; S_FALSE comes only from the
  // next read, which finds nothing.
  EXPECT_EQ(S_OK, holder.stream->Read(buffer, 8, &done));
  EXPECT_EQ(2u, done);
  EXPECT_EQ(S_FALSE, holder.stream->Read(buffer, 8, &done));
  EXPECT_EQ(0u, done);
  EXPECT_EQ(STG_E_INVALIDPOINTER, holder.stream->Read(NULL, 8, &done));
}

TEST(BlobWriter, MemoryWriteTakesWhatFitsAndSaysSo) {
  char block[6] = {};
  StreamHolder holder;
  // One byte less than the array is offered, so the last zero stays as the terminator that the
  // final string comparison needs.
  holder.stream->Initialize(block, 5);
  ULONG done = 99;
  EXPECT_EQ(STG_E_INVALIDPOINTER, holder.stream->Write(NULL, 3, &done));
  // Unlike a zero-length read, a zero-length write does set the count, here from 99 to 0.
  EXPECT_EQ(S_OK, holder.stream->Write("abc", 0, &done));
  EXPECT_EQ(0u, done);
  EXPECT_EQ(S_OK, holder.stream->Write("abc", 3, &done));
  EXPECT_EQ(3u, done);
  // Three of the five bytes are used, so "de" is stored and counted although the call reports a
  // full medium.
  EXPECT_EQ(STG_E_MEDIUMFULL, holder.stream->Write("defg", 4, &done));
  EXPECT_EQ(2u, done);
  EXPECT_STREQ("abcde", block);
}

TEST(BlobWriter, FileStreamWritesAndReadsARealFile) {
  TempDir dir;
  std::string path = dir.WindowsFile("blob.bin");
  {
    // The inner scope releases the writer before the file is read back from disk.
    StreamHolder writer;
    // A first argument of 1 opens the file for writing and creates it; 0, used below, opens an
    // existing one for reading.
    ASSERT_EQ(1, writer.stream->Initialize(1, path.c_str()));
    ULONG done = 0;
    EXPECT_EQ(S_OK, writer.stream->Write("hello", 5, &done));
    EXPECT_EQ(5u, done);
  }
  EXPECT_EQ("hello", dir.Read("blob.bin"));

  StreamHolder reader;
  ASSERT_EQ(1, reader.stream->Initialize(0, path.c_str()));
  EXPECT_EQ(5u, reader.stream->m_nSize);
  char buffer[16] = {};
  ULONG done = 0;
  // The buffer asks for 16 bytes and the file holds 5; as in memory, the short read succeeds and
  // the following one reports the end.
  EXPECT_EQ(S_OK, reader.stream->Read(buffer, sizeof(buffer), &done));
  EXPECT_EQ(5u, done);
  EXPECT_EQ(S_FALSE, reader.stream->Read(buffer, sizeof(buffer), &done));
  EXPECT_EQ(0u, done);
  // A file opened for reading cannot be written: the failure is returned.
  EXPECT_EQ(STG_E_WRITEFAULT, reader.stream->Write("x", 1, &done));
}

TEST(BlobWriter, MissingFileIsNotOpened) {
  TempDir dir;
  StreamHolder holder;
  EXPECT_EQ(0, holder.stream->Initialize(0, dir.WindowsFile("missing.bin").c_str()));
  // Writing creates a missing file but not the folders above it, so this open fails too.
  EXPECT_EQ(0, holder.stream->Initialize(1, dir.WindowsFile("no\\such\\folder.bin").c_str()));
}

TEST(BlobWriter, AnswersItsInterfacesAndCountsReferences) {
  CValmoBlobWriter* stream = new CValmoBlobWriter;
  void* found = nullptr;
  ASSERT_EQ(S_OK, stream->QueryInterface(IID_ISequentialStream, &found));
  EXPECT_EQ(static_cast<ISequentialStream*>(stream), found);
  ASSERT_EQ(S_OK, stream->QueryInterface(IID_IUnknown, &found));
  // `found` still holds the stream from the previous query, so the null check below proves that a
  // refusal clears it.
  EXPECT_EQ(E_NOINTERFACE, stream->QueryInterface(IID_IRowset, &found));
  EXPECT_EQ(nullptr, found);
  // One reference from creation and one from each of the two successful queries make 3; the
  // refused query adds none, so AddRef answers 4.
  EXPECT_EQ(4u, stream->AddRef());
  EXPECT_EQ(3u, stream->Release());
  EXPECT_EQ(2u, stream->Release());
  EXPECT_EQ(1u, stream->Release());
  EXPECT_EQ(0u, stream->Release());  // deleted here
}

}  // namespace
