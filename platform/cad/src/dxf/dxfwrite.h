// The DXF text filer: each item an object files becomes one or more group lines; ids become handles.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include "dbmain.h"

class PfDxfTextFiler : public AcDbDxfFiler {
 public:
  // Into memory, or streamed to a file (the text is written out in blocks).
  explicit PfDxfTextFiler(AcDbDatabase* db, FILE* sink = nullptr) : mDb(db), mSink(sink) {}

  AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
  AcDbDatabase* database() const override { return mDb; }
  Acad::ErrorStatus readItem(resbuf*) override { return Acad::eNotApplicable; }
  void pushBackItem() override {}
  bool atEOF() override { return true; }
  bool atSubclassData(const char*) override { return false; }
  Acad::ErrorStatus writeItem(const resbuf& item) override;

  // (0 . type): the record whose groups follow (angles and 2D points depend on it).
  void beginRecord(const char* type);
  void group(int code, std::string_view value);
  void real(int code, double value);
  void integer(int code, long long value);
  const std::string& text() const { return mOut; }
  std::string takeText() { return std::move(mOut); }
  // Writes what is buffered to the file; offset() counts every byte written so far.
  void flush();
  size_t offset() const { return mFlushed + mOut.size(); }
  bool failed() const { return mFailed; }
  std::string& buffer() { return mOut; }

 private:
  AcDbDatabase* mDb;
  std::string mOut;
  FILE* mSink;
  size_t mFlushed = 0;
  bool mFailed = false;
  struct RecordTraits {
    unsigned degrees = 0;
    unsigned flat = 0;
  };
  std::map<std::string, RecordTraits, std::less<>> mTraits;  // by record type
  unsigned mDegrees = 0;                                     // bit n: group 50+n in degrees
  unsigned mFlat = 0;                                        // bit n: group 10+n a 2D point
  bool mHatch = false;
  bool mDimStyle = false;
  int mPointCount = 0;
};

// The whole drawing as DXF text.
std::string pfDxfText(AcDbDatabase* db);

// A file a save may not replace: its owner may not write it (as the read-only attribute stops every user, however
// privileged), or the user running the program may not.
bool pfIsReadOnlyFile(const std::string& hostPath);

// The file a save of the drawing at this path writes: the file a symbolic link names (at any depth, even one not
// made yet), so that the link stays and the drawing it points to is the one saved.
std::string pfSavedFileOf(const std::string& hostPath);

// Removes what a killed save of the drawing left beside it (never the drawing), unless a save running now holds it.
void pfClearLeftSave(const std::string& hostPath);
