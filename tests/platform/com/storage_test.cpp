// Memory streams, memory lock bytes and compound files: what is written reads back, a compound file opens again
// from its bytes here and in an independent reader (Python's olefile), and bad bytes are refused untouched.
#include <gtest/gtest.h>

#include <objidl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "Shell.h"
#include "TempDir.h"

namespace {

// Writes patterned bytes through streams, lock bytes and compound files, then reads them back and
// compares. The holder here releases its COM pointer at the end of its scope; calls fill it
// through the address of p, so it must be empty when passed. The compound-file test depends on
// that scoping: the writing objects are released before the bytes are taken from the lock bytes
// underneath. Those same bytes are then reopened here and also handed to Python.
template <typename T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

// The 64-bit offset goes through QuadPart because the interface takes the union and not a plain
// integer.
ULARGE_INTEGER At(uint64_t offset) {
  ULARGE_INTEGER value;
  value.QuadPart = offset;
  return value;
}

// The i * 7 term alone repeats after 256 bytes; i / 251 shifts the later runs. Byte 0 is 0 while
// byte 256 is the low byte of 1792 + 1, which is 1, so swapped or repeated blocks do not compare
// equal.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

std::string ReadStream(IStream* stream) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  // Writing leaves the position at the end, so without this seek the read would find nothing.
  EXPECT_EQ(S_OK, stream->Seek(start, STREAM_SEEK_SET, nullptr));
  std::string bytes;
  // A size that is no multiple of 512 makes the reads start and end inside sectors as well as at
  // their edges.
  char chunk[1000];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got > 0) bytes.append(chunk, got);
  return bytes;
}

// Takes the size from Stat, reads it all in one call and trims to the count reported, so a short
// read shows up as a shorter string. Size 0 works too, since &bytes[0] is valid for an empty
// string.
std::string LockBytesContent(ILockBytes* lockBytes) {
  STATSTG stat;
  EXPECT_EQ(S_OK, lockBytes->Stat(&stat, STATFLAG_NONAME));
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  ULONG read = 0;
  EXPECT_EQ(S_OK, lockBytes->ReadAt(At(0), &bytes[0], static_cast<ULONG>(bytes.size()), &read));
  bytes.resize(read);
  return bytes;
}

TEST(MemoryStream, WrittenPiecesReadBackAfterSeekingAndTheBlockIsTheStreams) {
  Held<IStream> stream;
  // NULL makes the stream allocate its own block, and TRUE has the block freed with the stream.
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(NULL, TRUE, &stream.p));
  const std::string bytes = Pattern(10000);
  for (size_t at = 0; at < bytes.size(); at += 999) {
    ULONG written = 0;
    // Ten pieces of 999 reach 9990, so the last one is only 10 bytes.
    ULONG piece = static_cast<ULONG>(std::min<size_t>(999, bytes.size() - at));
    ASSERT_EQ(S_OK, stream->Write(bytes.data() + at, piece, &written));
    EXPECT_EQ(piece, written);
  }
  EXPECT_EQ(bytes, ReadStream(stream.p));
  STATSTG stat;
  ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
  EXPECT_EQ(10000u, stat.cbSize.QuadPart);
  HGLOBAL block = NULL;
  ASSERT_EQ(S_OK, GetHGlobalFromStream(stream.p, &block));
  // The block still belongs to the stream: it is locked and unlocked here, but not freed.
  EXPECT_EQ(0, std::memcmp(GlobalLock(block), bytes.data(), bytes.size()));
  GlobalUnlock(block);
  LARGE_INTEGER before;
  before.QuadPart = -1;
  EXPECT_EQ(STG_E_INVALIDFUNCTION, stream->Seek(before, STREAM_SEEK_SET, nullptr));
}

TEST(MemoryStream, AGivenBlockIsReadAsTheStreamsContent) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(block), "abcde", 5);
  GlobalUnlock(block);
  Held<IStream> stream;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(block, TRUE, &stream.p));  // frees the block when released
  EXPECT_EQ("abcde", ReadStream(stream.p));
}

TEST(MemoryLockBytes, WriteAtPastTheEndFillsTheGapWithZeros) {
  Held<ILockBytes> lockBytes;
  ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(NULL, TRUE, &lockBytes.p));
  ASSERT_EQ(S_OK, lockBytes->WriteAt(At(4), "xy", 2, nullptr));
  // The length is given because the text starts with zeros, which would otherwise end it at once.
  EXPECT_EQ(std::string("\0\0\0\0xy", 6), LockBytesContent(lockBytes.p));
}

// Streams of the sizes that land in the mini stream and in whole sectors.
class CompoundFile : public ::testing::TestWithParam<size_t> {};

TEST_P(CompoundFile, AStreamWrittenIntoItOpensAgainFromTheSameBytes) {
  const std::string bytes = Pattern(GetParam());
  Held<ILockBytes> lockBytes;
  ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(NULL, TRUE, &lockBytes.p));
  const DWORD mode = STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE;
  {
    // Declared before the streams, so it is released after them. All are gone at the closing
    // brace, before the file's bytes are read, and no explicit Commit is made.
    Held<IStorage> storage;
    ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(lockBytes.p, mode, 0, &storage.p));
    Held<IStream> stream;
    ASSERT_EQ(S_OK, storage->CreateStream(u"PICTURE", mode, 0, 0, &stream.p));
    ASSERT_EQ(S_OK, stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr));
    Held<IStream> again;
    // Without STGM_CREATE an existing name is an error; with it the stream would be replaced.
    EXPECT_EQ(STG_E_FILEALREADYEXISTS, storage->CreateStream(u"PICTURE", STGM_READWRITE, 0, 0, &again.p));
  }
  const std::string file = LockBytesContent(lockBytes.p);
  ASSERT_GE(file.size(), 512u);
  EXPECT_EQ(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), file.substr(0, 8));  // the compound-file signature

  Held<IStorage> reopened;
  ASSERT_EQ(S_OK, StgOpenStorageOnILockBytes(lockBytes.p, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                             &reopened.p));
  Held<IStream> stream;
  ASSERT_EQ(S_OK, reopened->OpenStream(u"PICTURE", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream.p));
  EXPECT_EQ(bytes, ReadStream(stream.p));
  Held<IStream> missing;
  EXPECT_EQ(STG_E_FILENOTFOUND, reopened->OpenStream(u"OTHER", nullptr, STGM_READ, 0, &missing.p));

  // An independent reader finds the same stream in the same bytes.
  TempDir dir;
  std::ofstream(dir.HostFile("picture.cfb"), std::ios::binary) << file;
  std::ofstream(dir.HostFile("expected.bin"), std::ios::binary) << bytes;
  // Starts as a failure value, so a status that is never set does not pass for success.
  int status = -1;
  const std::string out = RunShell(
      "/usr/bin/python3 -c \"import olefile,sys; d=olefile.OleFileIO(sys.argv[1]).openstream('PICTURE').read(); "
      "print('same' if d == open(sys.argv[2],'rb').read() else 'differs', len(d))\" " +
          dir.HostFile("picture.cfb") + " " + dir.HostFile("expected.bin"),
      &status);
  // Checked first so that a Python error is shown with its output before the texts are compared.
  ASSERT_EQ(0, status) << out;
  EXPECT_EQ("same " + std::to_string(bytes.size()) + "\n", out);
}

// Streams shorter than 4096 bytes go into the mini stream, so 4095 and 4096 sit on either side of
// that limit. With 512-byte sectors, 70000 bytes take 137 of them, more than the 128 entries one
// allocation-table sector can hold.
INSTANTIATE_TEST_SUITE_P(Sizes, CompoundFile,
                         ::testing::Values(size_t{100}, size_t{4095}, size_t{4096}, size_t{70000}));

TEST(CompoundFileOpen, EmptyOrForeignBytesAreRefusedAndLeftAsTheyWere) {
  // The 600 bytes are longer than a 512-byte header, so the text is refused for its content and
  // not for being short.
  const struct {
    const char* name;
    std::string content;
    HRESULT result;
  } cases[] = {{"empty", "", STG_E_FILENOTFOUND}, {"text", std::string(600, 'x'), STG_E_INVALIDHEADER}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Held<ILockBytes> lockBytes;
    ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(NULL, TRUE, &lockBytes.p));
    if (!c.content.empty()) lockBytes->WriteAt(At(0), c.content.data(), (ULONG)c.content.size(), nullptr);
    IStorage* storage = reinterpret_cast<IStorage*>(1);
    EXPECT_EQ(c.result, StgOpenStorageOnILockBytes(lockBytes.p, nullptr, STGM_READWRITE, nullptr, 0, &storage));
    EXPECT_EQ(nullptr, storage);
    // The storage was asked for with write access, so this shows that a refused open did not put a
    // header over the caller's bytes.
    EXPECT_EQ(c.content, LockBytesContent(lockBytes.p));
  }
}

}  // namespace
