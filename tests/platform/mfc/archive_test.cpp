// CArchive on real files: the bytes MFC writes for values, counts, texts and objects, their round trips, and the
// archive exceptions of short, corrupt or misused archives.
#include <afx.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"

namespace {

// Stores values, texts and objects with CArchive and compares the exact bytes in the file, then
// loads them again. The fixture's helpers all use one file in a temporary directory: Stored
// returns the bytes a callback wrote, Loaded puts given bytes there and reads them, and CauseOf
// does the same but reports the archive exception. Because the bytes pass through the test as a
// string, it can also feed in archives made by hand. CPoint2 is the serializable object used for
// the class and reference tests.
class CPoint2 : public CObject {
  DECLARE_SERIAL(CPoint2)

 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << x << y;
    else
      ar >> x >> y;
  }
  LONG x = 0;
  LONG y = 0;
};
// The 1 is the schema number stored after the new class tag; an archive that carries 2 for this
// class is refused with badSchema.
IMPLEMENT_SERIAL(CPoint2, CObject, 1)

class ArchiveTest : public ::testing::Test {
 protected:
  // Stores through the callback and answers the file's bytes.
  template <class Store>
  std::string Stored(Store store) {
    {
      // The inner block destroys the archive and then the file, so everything is on disk before
      // Read opens it.
      CFile file(Path().c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      store(ar);
      // Writes out what the archive still holds in its buffer.
      ar.Close();
    }
    return dir.Read("a.bin");
  }
  // Loads the bytes through the callback.
  template <class Load>
  void Loaded(const std::string& bytes, Load load) {
    dir.Write("a.bin", bytes);
    CFile file(Path().c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    load(ar);
  }
  // The cause of the archive exception that the callback throws on the bytes, or -1.
  template <class Load>
  int CauseOf(const std::string& bytes, Load load) {
    try {
      Loaded(bytes, load);
    } catch (CArchiveException* e) {
      // The cause is copied first because Delete frees the exception.
      int cause = e->m_cause;
      e->Delete();
      return cause;
    }
    // Distinguishes a load that threw no archive exception from every real cause; other exception
    // types pass through to the test framework.
    return -1;
  }
  std::string Path() const { return dir.WindowsFile("a.bin"); }

  TempDir dir;
};

TEST_F(ArchiveTest, ValuesAreLittleEndianAndReadBack) {
  // Low bytes come first: 0x0203 is stored as 03 02 and -2 as FE FF FF FF.
  std::string bytes = Stored([](CArchive& ar) { ar << (BYTE)1 << (WORD)0x0203 << (LONG)-2 << 1.5 << (short)-1; });
  EXPECT_EQ(std::string("\x01\x03\x02\xFE\xFF\xFF\xFF", 7) + std::string("\0\0\0\0\0\0\xF8\x3F", 8) + "\xFF\xFF",
            bytes);
  Loaded(bytes, [](CArchive& ar) {
    BYTE b;
    WORD w;
    LONG l;
    double d;
    short s;
    ar >> b >> w >> l >> d >> s;
    EXPECT_EQ(1, b);
    EXPECT_EQ(0x0203, w);
    EXPECT_EQ(-2, l);
    EXPECT_EQ(1.5, d);
    EXPECT_EQ(-1, s);
  });
}

TEST_F(ArchiveTest, TextsAndCountsTakeMfcsPrefixes) {
  // Lengths up to 254 take one byte. From 255 on, FF announces a two-byte length, and from 0xFFFE
  // on, FF FF FF announces four bytes. 0xFFFE cannot use the two-byte form because FF FE FF is the
  // mark of a wide text.
  struct Row {
    int length;
    std::string prefix;
  } rows[] = {
      {0, std::string("\x00", 1)},
      {254, "\xFE"},
      {255, std::string("\xFF\xFF\x00", 3)},
      {0xFFFD, "\xFF\xFD\xFF"},
      {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
  };
  for (const Row& row : rows) {
    CString text(std::string((size_t)row.length, 'x').c_str());
    std::string bytes = Stored([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(row.prefix, bytes.substr(0, row.prefix.size())) << row.length;
    EXPECT_EQ(row.prefix.size() + (size_t)row.length, bytes.size()) << row.length;
    Loaded(bytes, [&](CArchive& ar) {
      CString back;
      ar >> back;
      EXPECT_TRUE(back == text) << row.length;
    });
  }
  EXPECT_EQ(std::string("\x05\x00", 2), Stored([](CArchive& ar) { ar.WriteCount(5); }));
  // A bare count has no one-byte form: it is a word, or FF FF followed by four bytes when it does
  // not fit.
  EXPECT_EQ(std::string("\xFF\xFF\x00\x00\x01\x00", 6), Stored([](CArchive& ar) { ar.WriteCount(0x10000); }));
}

TEST_F(ArchiveTest, AWideTextIsReadConverted) {
  // As a Unicode build stores "中a": the wide mark, the character count, UTF-16.
  std::string bytes("\xFF\xFE\xFF\x02\x2D\x4E\x61\x00", 8);
  Loaded(bytes, [](CArchive& ar) {
    CString text;
    ar >> text;
    EXPECT_STREQ("中a", text);
  });
}

TEST_F(ArchiveTest, ShortOrMisusedArchivesThrowTheirCause) {
  EXPECT_EQ(CArchiveException::endOfFile, CauseOf("\x01\x02", [](CArchive& ar) {
              LONG l;
              ar >> l;
            }));
  // A text claiming more bytes than the file holds.
  EXPECT_EQ(CArchiveException::endOfFile, CauseOf("\xFF\xFF\xFF\xF0\xFF\xFF\x7F"
                                                  "abc",
                                                  [](CArchive& ar) {
                                                    // The prefix gives a length of 0x7FFFFFF0 with three
                                                    // bytes behind it. The load must end in endOfFile,
                                                    // not in an attempt to use that length.
                                                    CString text;
                                                    ar >> text;
                                                  }));
  EXPECT_EQ(CArchiveException::readOnly, CauseOf("", [](CArchive& ar) { ar << (BYTE)1; }));
  // Raw reads are short at the end, without an exception.
  Loaded("ab", [](CArchive& ar) {
    char buffer[4];
    EXPECT_EQ(2u, ar.Read(buffer, sizeof buffer));
  });
}

TEST_F(ArchiveTest, ObjectsCarryTheirClassOnceAndComeBackShared) {
  CPoint2 point;
  point.x = 7;
  point.y = -1;
  // The class takes index 1 and the point index 2, which is why the second store is just the word
  // 2. Null is the word 0.
  std::string bytes = Stored([&](CArchive& ar) { ar << &point << &point << (CObject*)NULL; });
  // New class tag, schema 1, the name; the object; a reference to object 2; the null tag.
  std::string expected = std::string("\xFF\xFF\x01\x00\x07\x00", 6) + "CPoint2" + std::string("\x07\0\0\0", 4) +
                         std::string("\xFF\xFF\xFF\xFF", 4) + std::string("\x02\x00\x00\x00", 4);
  EXPECT_EQ(expected, bytes);
  Loaded(bytes, [](CArchive& ar) {
    CPoint2* first = NULL;
    CPoint2* second = NULL;
    CPoint2 placeholder;
    // Starts out non-null, so the check below proves that the null tag was really written to it.
    CObject* none = &placeholder;
    ar >> first >> second >> none;
    // Takes ownership before the assertion, which leaves the lambda when it fails. One owner is
    // enough as both pointers are the same object.
    std::unique_ptr<CPoint2> owned(first);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(7, first->x);
    EXPECT_EQ(-1, first->y);
  });
}

TEST_F(ArchiveTest, UnknownClassesAndSchemasAreRefused) {
  std::string unknown = std::string("\xFF\xFF\x01\x00\x07\x00", 6) + "CNoSuch";
  EXPECT_EQ(CArchiveException::badClass, CauseOf(unknown, [](CArchive& ar) { delete ar.ReadObject(NULL); }));
  std::string schema2 = std::string("\xFF\xFF\x02\x00\x07\x00", 6) + "CPoint2";
  EXPECT_EQ(CArchiveException::badSchema, CauseOf(schema2, [](CArchive& ar) { delete ar.ReadObject(NULL); }));
  // CStringArray is a class the archive knows, unlike CNoSuch, but it is not a CPoint2, so the
  // typed read refuses it.
  std::string wrongKind = std::string("\xFF\xFF\x00\x00\x0C\x00", 6) + "CStringArray" + std::string("\0\0", 2);
  EXPECT_EQ(CArchiveException::badClass, CauseOf(wrongKind, [](CArchive& ar) {
              CPoint2* point = NULL;
              ar >> point;
            }));
  // Tag 5 refers back to an object, yet nothing has been loaded that could have that index.
  EXPECT_EQ(CArchiveException::badIndex,
            CauseOf(std::string("\x05\x00", 2), [](CArchive& ar) { delete ar.ReadObject(NULL); }));
}

TEST_F(ArchiveTest, StringArraysRoundTrip) {
  CStringArray texts;
  texts.Add("一");
  texts.Add("");
  texts.Add("three");
  std::string bytes = Stored([&](CArchive& ar) { texts.Serialize(ar); });
  // The count 3 as a word, then the first text's length: its single character takes 2 bytes in
  // GBK.
  EXPECT_EQ(std::string("\x03\x00\x02", 3), bytes.substr(0, 3));
  Loaded(bytes, [&](CArchive& ar) {
    CStringArray back;
    // Loading replaces the contents; appending would give 4 elements.
    back.Add("old");
    back.Serialize(ar);
    ASSERT_EQ(3, back.GetSize());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] == texts[i]) << i;
  });
}

// A damaged archive of texts (it claims three and holds two) throws and leaves the array as it was.
TEST_F(ArchiveTest, ADamagedStringArrayLeavesTheArrayAsItWas) {
  CStringArray kept;
  kept.Add("old");
  kept.Add("texts");
  // The literals are split because a and b are hexadecimal digits and would otherwise be read as
  // part of the escape before them.
  const std::string damaged = std::string("\x03\x00", 2) +
                              "\x01"
                              "a"
                              "\x01"
                              "b";
  EXPECT_EQ(CArchiveException::endOfFile, CauseOf(damaged, [&](CArchive& ar) { kept.Serialize(ar); }));
  ASSERT_EQ(2, kept.GetSize());
  EXPECT_STREQ("old", kept[0]);
  EXPECT_STREQ("texts", kept[1]);
}

}  // namespace
