// Loading DXF text into a fresh database: the file's handles are kept; objects are made in a first pass (so that
// every handle has its id), then each reads its own items through a filer that turns handles into ids.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <algorithm>
#include "db/objecttable.h"
#include "db/spatialindex.h"
#include "dbdict.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbgroup.h"
#include "dbhatch.h"
#include "dbmline.h"
#include "dbmtext.h"
#include "dbpl.h"
#include "dbpolyold.h"
#include "dbspline.h"
#include "dbsymtb.h"
#include "dbxrecrd.h"
#include "dxfcodes.h"
#include "dxfproxy.h"
#include "dxfread.h"
#include "dxfwrite.h"
#include "pfdbaccess.h"
#include "pfdrawingchanges.h"
#include "pflog.h"
#include "pfpath.h"
#include "pfrxclass.h"
#include "pftext.h"

namespace {

// A group's value points into the text of its record (or into a converted text); line ends are NULs there.
struct Group {
  Group(int groupCode, std::string_view text) : data(text.data()), size(uint32_t(text.size())), code(groupCode) {}
  std::string_view value() const { return std::string_view(data, size); }
  void setValue(std::string_view text) {
    data = text.data();
    size = uint32_t(text.size());
  }
  const char* data;
  uint32_t size;
  int code;
};

// The groups of one record.
struct GroupSpan {
  const Group* first = nullptr;
  size_t count = 0;
  const Group* begin() const { return first; }
  const Group* end() const { return first + count; }
  size_t size() const { return count; }
  const Group& operator[](size_t i) const { return first[i]; }
};

// One record: (0 . type) and its groups, split afresh from the file on each pass; only the one being read is held.
struct Record {
  std::string_view type;
  GroupSpan groups;
  std::string_view section;
  const char* sectionName() const { return section.empty() || section == "?" ? "no" : section.data(); }
  const Group* find(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return &g;
    return nullptr;
  }
  AcDbObject* made = nullptr;
  uint64_t handle = 0;  // the file's, or 0
};

// The lines of a DXF text, from its start as often as asked. A file is read through a buffer of its own, so that
// a drawing's objects never sit beside its whole text; a text given in memory is read where it is.
class DxfLines {
 public:
  explicit DxfLines(std::FILE* file) : mFile(file) {}
  explicit DxfLines(std::string text) : mBuffer(std::move(text)), mEnd(mBuffer.size()), mEof(true) {
    mSuspect = mBuffer.find_first_of(std::string_view("\0\r", 2)) != std::string::npos;
  }

  // Back to the first line; false when the file cannot be read again.
  bool restart() {
    mAt = 0;
    mLine = 0;
    if (mFile == nullptr) return true;
    mEnd = 0;
    mEof = false;
    return std::fseek(mFile, 0, SEEK_SET) == 0;
  }

  // The next line without its end (LF, or CR LF); a last line may lack its LF. The view lasts until the next call.
  bool next(std::string_view& line) {
    for (;;) {
      const char* start = mBuffer.data() + mAt;
      // Most lines are short: a plain look at their first bytes costs less than a call.
      const void* found = nullptr;
      const size_t near = std::min<size_t>(mEnd - mAt, 16);
      for (size_t i = 0; i < near; ++i)
        if (start[i] == '\n') {
          found = start + i;
          break;
        }
      if (found == nullptr && near < mEnd - mAt) found = std::memchr(start + near, '\n', mEnd - mAt - near);
      if (found != nullptr || (mEof && mAt < mEnd)) {
        const size_t end = found != nullptr ? size_t(static_cast<const char*>(found) - mBuffer.data()) : mEnd;
        size_t stop = end;
        if (stop > mAt && mBuffer[stop - 1] == '\r') --stop;
        line = std::string_view(start, stop - mAt);
        mAt = found != nullptr ? end + 1 : end;
        ++mLine;
        return true;
      }
      if (mEof || !fill()) return false;
    }
  }

  size_t number() const { return mLine; }  // of the line last given
  bool failed() const { return mFailed; }
  // True once a NUL or a CR has been read anywhere: only then do lines need looking at for them.
  bool suspect() const { return mSuspect; }

 private:
  // Keeps the unread part and reads more behind it; false at the end of the file.
  bool fill() {
    mBuffer.erase(0, mAt);
    mEnd -= mAt;
    mAt = 0;
    if (mBuffer.size() < kChunk || mEnd == mBuffer.size()) mBuffer.resize(std::max(kChunk, mBuffer.size() * 2));
    const size_t read = std::fread(&mBuffer[mEnd], 1, mBuffer.size() - mEnd, mFile);
    if (read == 0) {
      mEof = true;
      mFailed = std::ferror(mFile) != 0;
      return mAt < mEnd;
    }
    const char* fresh = mBuffer.data() + mEnd;
    mSuspect = mSuspect || std::memchr(fresh, '\0', read) != nullptr || std::memchr(fresh, '\r', read) != nullptr;
    mEnd += read;
    return true;
  }

  static constexpr size_t kChunk = size_t(1) << 20;
  std::FILE* mFile = nullptr;
  std::string mBuffer;  // the whole text, or the file's part being read
  size_t mAt = 0, mEnd = 0;
  size_t mLine = 0;
  bool mEof = false;
  bool mFailed = false;
  bool mSuspect = false;
};

// The number with blanks around it; a leading '+' is allowed, as the C library's readers allow it.
template <class Number>
bool parseNumber(std::string_view text, Number& value) {
  const char* at = text.data();
  const char* const stop = at + text.size();
  while (at < stop && *at == ' ') ++at;
  if (at + 1 < stop && *at == '+' && *(at + 1) != '-') ++at;
  const std::from_chars_result read = std::from_chars(at, stop, value);
  if (read.ec != std::errc()) return false;
  at = read.ptr;
  while (at < stop && *at == ' ') ++at;
  return at == stop;
}

bool parseInt(std::string_view text, long long& value) { return parseNumber(text, value); }

// A group code: an integer, with blanks around it allowed.
bool parseCode(std::string_view text, long long& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  i += negative ? 1 : 0;
  const size_t digitsAt = i;
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digitsAt < 6; ++i) v = v * 10 + (text[i] - '0');
  if (i == digitsAt) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  value = negative ? -v : v;
  return i == text.size();
}

// A plain decimal of at most 15 digits (most reals of a drawing): its digits as a whole number are exact in a
// double, and so is the power of ten, so one division gives the correctly rounded value, as from_chars would.
bool parseShortDecimal(std::string_view text, double& value) {
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  i += negative ? 1 : 0;
  uint64_t digits = 0;
  int count = 0, fraction = -1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + uint64_t(c - '0');
      if (++count > 15) return false;
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  const double magnitude = fraction > 0 ? double(digits) / kPowers[fraction] : double(digits);
  value = negative ? -magnitude : magnitude;
  return true;
}

// A real; "inf" and "nan", which the number reader takes, are no coordinates.
bool parseReal(std::string_view text, double& value) {
  return parseShortDecimal(text, value) || (parseNumber(text, value) && std::isfinite(value));
}

// Whether a group whose code calls for a number (a real, a coordinate, an integer its kind can hold) holds one;
// groups of other kinds hold whatever they hold.
bool holdsItsNumber(int code, std::string_view text) {
  double real = 0;
  long long whole = 0;
  switch (pfDxfValueOf(code)) {
    case PfRbValue::Real:
    case PfRbValue::Point:
      return parseReal(text, real);
    case PfRbValue::Short:
      return parseInt(text, whole) && whole == short(whole);
    case PfRbValue::Long:
      return parseInt(text, whole) && whole == int32_t(whole);
    case PfRbValue::Int64:
      return parseInt(text, whole);
    default:
      return true;
  }
}

std::string utf8Of(unsigned long cp) {
  std::string utf8;
  if (cp < 0x80) {
    utf8.push_back(char(cp));
  } else if (cp < 0x800) {
    utf8.push_back(char(0xC0 | (cp >> 6)));
    utf8.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    utf8.push_back(char(0xE0 | (cp >> 12)));
    utf8.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    utf8.push_back(char(0x80 | (cp & 0x3F)));
  }
  return utf8;
}

// The character's GBK form, or empty when code page 936 has none (surrogates have none either).
std::string gbkOf(unsigned long cp) {
  if (cp >= 0xD800 && cp <= 0xDFFF) return "";
  std::string gbk = PfUtf8ToGbk(utf8Of(cp));
  return gbk == "?" && cp != '?' ? "" : gbk;
}

void appendEscape(std::string& out, unsigned long cp) {
  char text[16];
  std::snprintf(text, sizeof text, "\\U+%04lX", cp & 0xFFFF);
  out += text;
}

// A UTF-8 text as GBK. A character that code page 936 cannot hold stays as the \U+XXXX escape the host writes in
// a multi-byte drawing (beyond U+FFFF, a surrogate pair of them), so that saving keeps it.
std::string gbkKeepingOthers(std::string_view utf8) {
  std::string gbk = PfUtf8ToGbk(utf8);
  if (std::count(gbk.begin(), gbk.end(), '?') == std::count(utf8.begin(), utf8.end(), '?')) return gbk;
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    unsigned long cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    bool valid = lead < 0x80 || (length > 1 && i + length <= utf8.size());
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = cp << 6 | (next & 0x3F);
    }
    if (!valid || cp > 0x10FFFF) {
      out.push_back('?');  // not UTF-8: as the converter shows it
      ++i;
      continue;
    }
    i += length;
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp > 0xFFFF) {
      appendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
      appendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else if (const std::string one = gbkOf(cp); !one.empty()) {
      out += one;
    } else {
      appendEscape(out, cp);
    }
  }
  return out;
}

// \U+XXXX escapes of the file's text become GBK where code page 936 holds the character; others stay escapes.
std::string decodeEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size()) {
      char* end = nullptr;
      const std::string digits(text.substr(i + 3, 4));
      const unsigned long cp = std::strtoul(digits.c_str(), &end, 16);
      if (end == digits.c_str() + 4) {
        const std::string gbk = gbkOf(cp);
        out += gbk.empty() ? std::string(text.substr(i, 7)) : gbk;
        i += 7;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace

namespace {
class RecordFiler;
}  // namespace

// The loader is the database's friend: it fills a fresh database's table ids and header values.
// It reads the file three times, holding one record at a time: first its structure, handles and header, then it
// makes the objects (so that every handle has its id), then each object reads its own groups through a filer that
// turns handles into ids.
class PfDxfLoader {
 public:
  PfDxfLoader(AcDbDatabase* db, DxfLines& lines, const char* source)
      : mDb(db), mLines(lines), mSource(source != nullptr ? source : "DXF text") {}
  Acad::ErrorStatus load();
  static void swapContents(AcDbDatabase& a, AcDbDatabase& b);

 private:
  // One pass over the file: each record is handed to take() once its groups are read. The first pass checks the
  // structure and keeps the header.
  template <class Take>
  Acad::ErrorStatus scan(bool first, Take take);
  Acad::ErrorStatus findContent();
  Acad::ErrorStatus checkLine(std::string_view line) const;
  void convertHeader();
  void convertRecord(Group* first, size_t count);
  const std::string* convert(const Group& g, std::unordered_map<const char*, std::string>& cache);
  Acad::ErrorStatus takeHandle(Record& rec);
  Acad::ErrorStatus makeObject(Record& rec);
  Acad::ErrorStatus checkEntity(const Record& rec);
  Acad::ErrorStatus defineLayer(const Record& rec, const Group& name);
  Acad::ErrorStatus checkInsert(const Record& rec);
  Acad::ErrorStatus refuseBadNesting() const;
  Acad::ErrorStatus readObject(Record& rec, RecordFiler& filer);
  Acad::ErrorStatus readHeader();
  // Logs why the file is refused, with the line of the value where reading stopped; eDxfReadAborted.
  Acad::ErrorStatus refuse(const char* section, const char* at, const std::string& why) const;
  Acad::ErrorStatus refuseOnLine(const char* section, size_t line, const std::string& why) const;
  Acad::ErrorStatus refuseNumber(const Record& rec) const;
  size_t lineOf(const char* at) const;
  void ensureDefaults();
  AcRxClass* classOf(const Record& rec) const;
  AcDbObjectId idOf(std::string_view handleText) const;
  const Group* handleGroup(const Record& rec) const;

  AcDbDatabase* mDb;
  DxfLines& mLines;
  std::string mSource;  // the file's name, for the log
  // The record being read: its lines with NULs for ends (the "0" line first), from line mRecordLine on.
  std::string mRecordText;
  size_t mRecordLine = 0;
  std::vector<Group> mRecordGroups;
  std::unordered_map<const char*, std::string> mConverted;  // the record's texts as GBK
  bool mUtf8 = false;
  std::string mHeaderText;  // the header's values, each ended by a NUL
  struct HeaderPlace {
    std::string var;
    int code;
    size_t offset;  // in mHeaderText
    size_t line;
  };
  std::vector<HeaderPlace> mHeaderPlaces;
  std::map<std::string, std::vector<Group>> mHeader;
  std::unordered_map<const char*, size_t> mHeaderLines;
  std::unordered_map<const char*, std::string> mHeaderConverted;
  std::vector<AcDbObject*> mMade;                            // per record of the file, what was made of it (or null)
  std::map<std::string, std::string, std::less<>> mClasses;  // DXF name -> C++ class name
  std::map<std::string, AcDbObjectId*> mTableSlots;
  AcDbBlockTableRecord* mCurrentBlock = nullptr;
  AcDbEntity* mParent = nullptr;  // an INSERT or POLYLINE taking ATTRIB or VERTEX records
  std::map<AcDbObject*, AcGePoint3d> mBlockOrigins;
  // Each INSERT inside a block: the block it stands in, the block it names and the line of the name.
  struct BlockUse {
    AcDbBlockTableRecord* from;
    AcDbBlockTableRecord* to;
    size_t line;
    const char* section;
  };
  std::vector<BlockUse> mBlockUses;
  uint64_t mMaxHandle = 0;
  uint64_t mFreeHandle = 1;  // above every handle of the file: records without one get theirs from here
  uint64_t mHandseed = 0;    // the file's $HANDSEED
};

size_t PfDxfLoader::lineOf(const char* at) const {
  const char* const text = mRecordText.data();
  if (at >= text && at < text + mRecordText.size()) return mRecordLine + size_t(std::count(text, at, '\0'));
  const auto header = mHeaderLines.find(at);
  return header != mHeaderLines.end() ? header->second : 0;  // 0: a converted text
}

Acad::ErrorStatus PfDxfLoader::refuse(const char* section, const char* at, const std::string& why) const {
  return refuseOnLine(section, lineOf(at), why);
}

Acad::ErrorStatus PfDxfLoader::refuseOnLine(const char* section, size_t line, const std::string& why) const {
  if (line != 0)
    PfLog("%s: error in %s section on line %zu: %s", mSource.c_str(), section, line, why.c_str());
  else
    PfLog("%s: error in %s section: %s", mSource.c_str(), section, why.c_str());
  return Acad::eDxfReadAborted;
}

// The first group of the record that should hold a number and does not, refused; eOk when there is none.
Acad::ErrorStatus PfDxfLoader::refuseNumber(const Record& rec) const {
  for (const Group& g : rec.groups)
    if (!holdsItsNumber(g.code, g.value()))
      return refuse(rec.sectionName(), g.data,
                    "\"" + std::string(g.value()) + "\" is not a value of group " + std::to_string(g.code));
  return Acad::eOk;
}

// DXF text holds no NUL (a value with one would be cut short wherever it is used as a C string), and a CR ends a
// line only before its LF (one inside a line, "LINE\r\r\n", would come back as another value).
Acad::ErrorStatus PfDxfLoader::checkLine(std::string_view line) const {
  if (line.find('\0') != std::string_view::npos) {
    PfLog("%s: a NUL on line %zu", mSource.c_str(), mLines.number());
    return Acad::eDxfReadAborted;
  }
  if (line.find('\r') != std::string_view::npos) {
    PfLog("%s: a CR inside line %zu", mSource.c_str(), mLines.number());
    return Acad::eDxfReadAborted;
  }
  return Acad::eOk;
}

// A file of blanks only is empty, not malformed.
Acad::ErrorStatus PfDxfLoader::findContent() {
  std::string_view line;
  while (mLines.next(line)) {
    if (const Acad::ErrorStatus es = checkLine(line); es != Acad::eOk) return es;
    if (line.find_first_not_of(" \t") != std::string_view::npos) return Acad::eOk;
  }
  if (mLines.failed()) return Acad::eFileAccessErr;
  PfLog("%s: the file is empty", mSource.c_str());
  return Acad::eDxfPartiallyRead;
}

template <class Take>
Acad::ErrorStatus PfDxfLoader::scan(bool first, Take take) {
  if (!mLines.restart()) return Acad::eFileAccessErr;
  std::string_view codeText, value;
  std::string section;  // "?" between SECTION and its name
  std::string headerVar;
  bool inHeader = false, inRecord = false, sawEof = false;
  std::vector<std::pair<int, uint32_t>> places;  // the record's groups: code, and offset of the value
  // A record's groups are all read once the next (0 . type) comes; its text holds still from then on.
  auto finish = [&]() {
    if (!inRecord) return Acad::eOk;
    inRecord = false;
    mRecordGroups.clear();
    for (const auto& [code, at] : places) mRecordGroups.emplace_back(code, mRecordText.data() + at);
    mConverted.clear();
    if (!first) convertRecord(mRecordGroups.data(), mRecordGroups.size());
    Record rec;
    rec.type = mRecordText.data() + 1;
    rec.groups = {mRecordGroups.data(), mRecordGroups.size()};
    rec.section = section;
    return take(rec);
  };
  while (mLines.next(codeText)) {
    if (first && mLines.suspect())
      if (const Acad::ErrorStatus es = checkLine(codeText); es != Acad::eOk) return es;
    long long code = 0;
    if (!parseCode(codeText, code) || code < -5 || code > 1071) {
      if (first)
        PfLog("%s: error in %s section on line %zu: \"%.*s\" is not a group code", mSource.c_str(),
              section.empty() || section == "?" ? "no" : section.c_str(), mLines.number(), int(codeText.size()),
              codeText.data());
      return Acad::eDxfReadAborted;
    }
    const size_t codeLine = mLines.number();
    if (!mLines.next(value)) {
      if (first)
        PfLog("%s: the file ends on line %zu, after a group code without its value", mSource.c_str(), codeLine);
      return mLines.failed() ? Acad::eFileAccessErr : Acad::eDxfPartiallyRead;
    }
    if (first && mLines.suspect())
      if (const Acad::ErrorStatus es = checkLine(value); es != Acad::eOk) return es;
    if (code == 0) {
      if (const Acad::ErrorStatus es = finish(); es != Acad::eOk) return es;
      if (value == "EOF") {
        sawEof = true;
        break;
      }
      if (value == "SECTION" || value == "ENDSEC") {
        section = value == "ENDSEC" ? "" : "?";
        inHeader = false;
        continue;
      }
      // The "0" line as an empty one, then the type.
      mRecordText.assign(1, '\0');
      mRecordText.append(value);
      mRecordText.push_back('\0');
      mRecordLine = codeLine;
      places.clear();
      inRecord = true;
      continue;
    }
    if (code == 2 && section == "?" && !inRecord) {
      section = value;
      inHeader = section == "HEADER";
      continue;
    }
    if (inHeader) {
      if (!first) continue;
      if (code == 9) {
        headerVar = value;
      } else if (!holdsItsNumber(int(code), value)) {
        PfLog("%s: error in HEADER section on line %zu: \"%.*s\" is not a value of group %d", mSource.c_str(),
              mLines.number(), int(value.size()), value.data(), int(code));
        return Acad::eDxfReadAborted;
      } else {
        mHeaderPlaces.push_back({headerVar, int(code), mHeaderText.size(), mLines.number()});
        mHeaderText.append(value);
        mHeaderText.push_back('\0');
      }
      continue;
    }
    if (!inRecord) {
      if (first)
        PfLog("%s: error in %s section on line %zu: a group outside any record", mSource.c_str(),
              section.empty() || section == "?" ? "no" : section.c_str(), mLines.number());
      return Acad::eDxfReadAborted;
    }
    // The first pass looks at handles only; the other values' lines are counted, not kept.
    if (first && code != 5 && code != 105) {
      mRecordText.append(2, '\0');
      continue;
    }
    mRecordText.push_back('\0');  // the code's line
    places.emplace_back(int(code), uint32_t(mRecordText.size()));
    mRecordText.append(value);
    mRecordText.push_back('\0');
  }
  if (mLines.failed()) return Acad::eFileAccessErr;
  if (!sawEof) {
    if (first) PfLog("%s: the file ends on line %zu without its EOF", mSource.c_str(), mLines.number());
    return Acad::eDxfPartiallyRead;
  }
  return Acad::eOk;
}

void PfDxfLoader::convertRecord(Group* first, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (const std::string* text = convert(first[i], mConverted)) first[i].setValue(*text);
}

// The header's values are placed once the header is read (its text holds still from then on) and converted once
// the file's version is known.
void PfDxfLoader::convertHeader() {
  for (const HeaderPlace& place : mHeaderPlaces) {
    const char* at = mHeaderText.data() + place.offset;
    mHeader[place.var].emplace_back(place.code, std::string_view(at));
    mHeaderLines.emplace(at, place.line);
  }
  mHeaderPlaces.clear();
  const auto version = mHeader.find("$ACADVER");
  mUtf8 =
      version != mHeader.end() && !version->second.empty() && version->second[0].value() >= std::string_view("AC1021");
  for (auto& [name, groups] : mHeader)
    for (Group& g : groups)
      if (const std::string* text = convert(g, mHeaderConverted)) g.setValue(*text);
}

// Text of a UTF-8 file becomes GBK, \U+XXXX escapes GBK characters; null when the text stays as it is.
const std::string* PfDxfLoader::convert(const Group& g, std::unordered_map<const char*, std::string>& cache) {
  if (pfDxfValueOf(g.code) != PfRbValue::String) return nullptr;
  // Most texts are plain ASCII without a backslash: one pass tells (written to let the compiler take whole words).
  unsigned char high = 0;
  bool backslash = false;
  for (char c : g.value()) {
    high |= static_cast<unsigned char>(c);
    backslash |= c == '\\';
  }
  const bool ascii = high < 0x80;
  if (ascii && !backslash) return nullptr;
  const bool escaped = backslash && g.value().find("\\U+") != std::string_view::npos;
  if ((ascii || !mUtf8) && !escaped) return nullptr;
  auto cached = cache.find(g.value().data());
  if (cached == cache.end()) {
    const std::string text = mUtf8 && !ascii ? gbkKeepingOthers(g.value()) : std::string(g.value());
    cached = cache.emplace(g.value().data(), escaped ? decodeEscapes(text) : text).first;
  }
  return &cached->second;
}

AcRxClass* PfDxfLoader::classOf(const Record& rec) const {
  static const std::map<std::string, AcRxClass* (*)(), std::less<>> builtins = {
      {"LINE", &AcDbLine::desc},
      {"CIRCLE", &AcDbCircle::desc},
      {"ARC", &AcDbArc::desc},
      {"ELLIPSE", &AcDbEllipse::desc},
      {"LWPOLYLINE", &AcDbPolyline::desc},
      {"TEXT", &AcDbText::desc},
      {"MTEXT", &AcDbMText::desc},
      {"ATTDEF", &AcDbAttributeDefinition::desc},
      {"ATTRIB", &AcDbAttribute::desc},
      {"INSERT", &AcDbBlockReference::desc},
      {"SOLID", &AcDbSolid::desc},
      {"TRACE", &AcDbTrace::desc},
      {"SHAPE", &AcDbShape::desc},
      {"POINT", &AcDbPoint::desc},
      {"HATCH", &AcDbHatch::desc},
      {"SPLINE", &AcDbSpline::desc},
      {"DICTIONARY", &AcDbDictionary::desc},
      {"GROUP", &AcDbGroup::desc},
      {"XRECORD", &AcDbXrecord::desc},
      {"MLINE", &AcDbMline::desc},
  };
  const auto flagsText = rec.find(70);
  long long flags = 0;
  if (flagsText != nullptr) parseInt(flagsText->value(), flags);
  // Linear dimensions only; the other kinds stay entities of unknown kind.
  if (rec.type == "DIMENSION")
    return (flags & 15) == 0   ? AcDbRotatedDimension::desc()
           : (flags & 15) == 1 ? AcDbAlignedDimension::desc()
                               : nullptr;
  if (rec.type == "POLYLINE")
    return (flags & 8) ? AcDb3dPolyline::desc() : (flags & (16 | 64)) ? nullptr : AcDb2dPolyline::desc();
  if (rec.type == "VERTEX") return (flags & 32) ? AcDb3dPolylineVertex::desc() : AcDb2dVertex::desc();
  auto it = builtins.find(rec.type);
  if (it != builtins.end()) return it->second();
  auto custom = mClasses.find(rec.type);
  return custom != mClasses.end() ? pfLookupRxClass(custom->second.c_str()) : nullptr;
}

const Group* PfDxfLoader::handleGroup(const Record& rec) const { return rec.find(rec.type == "DIMSTYLE" ? 105 : 5); }

// A record's handle; on the first pass, before any object is made, so that records without one (older writers
// leave them out) get handles above all of the file's.
Acad::ErrorStatus PfDxfLoader::takeHandle(Record& rec) {
  const Group* text = handleGroup(rec);
  if (text == nullptr) return Acad::eOk;
  const std::string_view digits = text->value();
  rec.handle = Adesk::UInt64(AcDbHandle(text->data));
  if (digits.empty() || digits.size() > 16 || rec.handle == 0)
    return refuse(rec.sectionName(), text->data, "\"" + std::string(digits) + "\" is not a handle");
  mMaxHandle = std::max(mMaxHandle, rec.handle);
  return Acad::eOk;
}

AcDbObjectId PfDxfLoader::idOf(std::string_view handleText) const {
  AcDbObjectId id;
  AcDbHandle handle(handleText.data());
  if (!handle.isNull()) mDb->getAcDbObjectId(id, false, handle);
  return id;
}

Acad::ErrorStatus PfDxfLoader::makeObject(Record& rec) {
  PfObjectTable& table = PfDbAccess::objectTable(mDb);
  const Group* handleText = handleGroup(rec);  // found sound on the first pass
  const uint64_t handle = handleText != nullptr ? Adesk::UInt64(AcDbHandle(handleText->data)) : 0;
  if (handle != 0 && table.find(AcDbHandle(handle)) != nullptr)
    return refuse(rec.sectionName(), handleGroup(rec)->data,
                  "a second record under the handle " + std::string(handleGroup(rec)->value()));
  // Each record keeps the file's handle, or takes a fresh one: the next add gives it out.
  auto keepHandle = [&]() { table.pfSetNextHandle(handle != 0 ? handle : mFreeHandle++); };
  if (rec.type == "CLASS") {
    if (const auto dxf = rec.find(1))
      if (const auto cpp = rec.find(2)) mClasses[std::string(dxf->value())] = std::string(cpp->value());
    return Acad::eOk;
  }
  if (rec.section == "TABLES") {
    if (rec.type == "TABLE") {
      const auto name = rec.find(2);
      static const std::map<std::string, AcRxClass* (*)()> tables = {
          {"LTYPE", &AcDbLinetypeTable::desc},    {"LAYER", &AcDbLayerTable::desc},
          {"STYLE", &AcDbTextStyleTable::desc},   {"VIEW", &AcDbViewTable::desc},
          {"UCS", &AcDbUCSTable::desc},           {"APPID", &AcDbRegAppTable::desc},
          {"DIMSTYLE", &AcDbDimStyleTable::desc}, {"BLOCK_RECORD", &AcDbBlockTable::desc}};
      auto it = name != nullptr ? tables.find(std::string(name->value())) : tables.end();
      if (it == tables.end()) return Acad::eOk;  // VPORT is written afresh
      auto slot = mTableSlots.find(std::string(name->value()));
      if (slot == mTableSlots.end() || !slot->second->isNull())
        return refuse("TABLES", name->data, "a second " + std::string(name->value()) + " table");
      AcDbObject* obj = AcDbObject::cast(it->second()->create());
      keepHandle();
      mDb->addAcDbObject(*slot->second, obj);
      rec.made = obj;
      return Acad::eOk;
    }
    if (rec.type == "ENDTAB" || rec.type == "VPORT") return Acad::eOk;
    AcRxClass* recordClass = nullptr;
    const char* tableName = rec.type.data();
    auto slot = mTableSlots.find(tableName);
    AcDbSymbolTable* tab = slot != mTableSlots.end() ? pfPeek<AcDbSymbolTable>(*slot->second) : nullptr;
    if (tab == nullptr) return Acad::eOk;  // a record of a table not kept
    recordClass = PfDbAccess::recordClass(tab);
    auto* record = AcDbSymbolTableRecord::cast(recordClass->create());
    const auto name = rec.find(2);
    if (record == nullptr || name == nullptr || record->setName(name->data) != Acad::eOk) {
      delete record;
      return refuse("TABLES", name != nullptr ? name->data : rec.type.data(),
                    "a " + std::string(rec.type) + " record without a valid name");
    }
    keepHandle();
    if (tab->add(record) != Acad::eOk) {
      delete record;
      return refuse("TABLES", name->data, "a second " + std::string(rec.type) + " record named " + name->data);
    }
    rec.made = record;
    return Acad::eOk;
  }
  if (rec.section == "BLOCKS" && rec.type == "BLOCK") {
    const auto name = rec.find(2);
    auto* blocks = pfPeek<AcDbBlockTable>(mDb->mBlockTableId);
    mCurrentBlock = blocks != nullptr && name != nullptr
                        ? pfPeek<AcDbBlockTableRecord>(PfDbAccess::find(blocks, name->data))
                        : nullptr;
    if (mCurrentBlock == nullptr)
      return refuse("BLOCKS", name != nullptr ? name->data : rec.type.data(), "a BLOCK without its block record");
    double xyz[3] = {};
    for (const Group& g : rec.groups)
      if ((g.code == 10 || g.code == 20 || g.code == 30) && !parseReal(g.value(), xyz[g.code / 10 - 1]))
        return refuse("BLOCKS", g.data, "\"" + std::string(g.value()) + "\" is not a number");
    mBlockOrigins[mCurrentBlock] = AcGePoint3d(xyz[0], xyz[1], xyz[2]);
    return Acad::eOk;
  }
  if (rec.type == "ENDBLK") {
    mCurrentBlock = nullptr;
    return Acad::eOk;
  }
  if (rec.type == "SEQEND") {
    mParent = nullptr;
    return Acad::eOk;
  }
  if (const Group* flags = rec.find(70); flags != nullptr && (rec.type == "POLYLINE" || rec.type == "VERTEX")) {
    long long value = 0;
    if (!parseInt(flags->value(), value))
      return refuse(rec.sectionName(), flags->data, "\"" + std::string(flags->value()) + "\" is not a number");
  }
  if (rec.section == "ENTITIES" || rec.section == "BLOCKS")
    if (const Acad::ErrorStatus es = checkEntity(rec); es != Acad::eOk) return es;
  AcRxClass* cls = classOf(rec);
  AcRxObject* made = cls != nullptr ? cls->create() : nullptr;
  auto* obj = AcDbObject::cast(made);
  if (obj == nullptr) {
    // A kind this host does not know is kept as a proxy of its groups.
    delete made;
    if (rec.section == "OBJECTS") {
      auto* proxy = new PfDxfProxyObject;
      proxy->pfSetDxfName(std::string(rec.type));
      obj = proxy;
    } else if (rec.section == "ENTITIES" || rec.section == "BLOCKS") {
      // A word of the file's structure out of its place (a table among the entities) is no entity of an unknown
      // class: kept as one, it would be written back as structure.
      static const char* const kStructure[] = {"TABLE", "ENDTAB", "CLASS", "VPORT", "LTYPE",        "LAYER",
                                               "STYLE", "VIEW",   "UCS",   "APPID", "BLOCK_RECORD", "DIMSTYLE"};
      for (const char* word : kStructure)
        if (rec.type == word) return refuse(rec.sectionName(), rec.type.data(), "a " + std::string(word) + " record");
      auto* proxy = new PfDxfProxyEntity;
      proxy->pfSetDxfName(std::string(rec.type));
      obj = proxy;
    } else {
      return Acad::eOk;
    }
  }
  if (rec.section != "OBJECTS" && AcDbEntity::cast(obj) == nullptr) {
    delete obj;
    return refuse(rec.sectionName(), rec.type.data(), "a " + std::string(rec.type) + " object where entities belong");
  }
  rec.made = obj;
  keepHandle();
  if (rec.section == "OBJECTS") {
    AcDbObjectId id;
    mDb->addAcDbObject(id, obj);
    if (mDb->mNamedObjectsDictId.isNull() && AcDbDictionary::cast(obj) != nullptr) mDb->mNamedObjectsDictId = id;
    if (const auto owner = rec.find(330)) PfDbAccess::setOwnerRaw(obj, idOf(owner->value()));
    return Acad::eOk;
  }
  auto* ent = AcDbEntity::cast(obj);
  PfDbAccess::setDefaultsDatabase(ent, mDb);
  Acad::ErrorStatus es = Acad::eOk;
  if (auto* attribute = AcDbAttribute::cast(ent); attribute != nullptr && AcDbBlockReference::cast(mParent)) {
    es = AcDbBlockReference::cast(mParent)->appendAttribute(attribute);
  } else if (rec.type == "VERTEX" && AcDb2dPolyline::cast(mParent) != nullptr && AcDb2dVertex::cast(ent)) {
    es = AcDb2dPolyline::cast(mParent)->appendVertex(AcDb2dVertex::cast(ent));
  } else if (rec.type == "VERTEX" && AcDb3dPolyline::cast(mParent) != nullptr && AcDb3dPolylineVertex::cast(ent)) {
    es = AcDb3dPolyline::cast(mParent)->appendVertex(AcDb3dPolylineVertex::cast(ent));
  } else {
    AcDbBlockTableRecord* space = mCurrentBlock;
    if (space == nullptr) {
      const auto paper = rec.find(67);
      const AcDbObjectId spaceId = paper != nullptr && paper->value() == "1" ? mDb->mPaperSpaceId : mDb->mModelSpaceId;
      space = pfPeek<AcDbBlockTableRecord>(spaceId);
    }
    es = space != nullptr ? space->appendAcDbEntity(ent) : Acad::eDxfReadAborted;
    const auto follow = rec.find(66);
    mParent = (rec.type == "POLYLINE" || (follow != nullptr && follow->value() == "1")) ? ent : nullptr;
  }
  if (es != Acad::eOk) {
    rec.made = nullptr;
    delete ent;
    return refuse(rec.sectionName(), rec.type.data(), "the " + std::string(rec.type) + " cannot be added");
  }
  return Acad::eOk;
}

namespace {

// Coordinates beyond this reach no drawing holds (a double keeps no fraction of a unit there, and extents and
// transforms of them overflow); scales outside these bounds make a reference that cannot be drawn or measured.
constexpr double kFarthestCoordinate = 1e18;
constexpr double kSmallestScale = 1e-9;
constexpr double kLargestScale = 1e9;
// Blocks are drawn and measured through their nesting level by level: deeper than this no drawing goes.
constexpr size_t kDeepestNesting = 1000;

bool isCoordinate(int code) { return code >= 10 && code <= 38 && code % 10 <= 8; }

// A value as the log shows it: a long one cut, with its length.
std::string shown(std::string_view value) {
  if (value.size() <= 64) return "\"" + std::string(value) + "\"";
  return "\"" + std::string(value.substr(0, 32)) + "...\" (" + std::to_string(value.size()) + " bytes)";
}

}  // namespace

// What an entity's groups name or place must be something the drawing can hold: a layer it names is defined as it
// is read, a block it inserts must be defined, and its points and scales stay within reach.
Acad::ErrorStatus PfDxfLoader::checkEntity(const Record& rec) {
  for (const Group& g : rec.groups) {
    double value = 0;
    if (g.code == 8) {
      if (const Acad::ErrorStatus es = defineLayer(rec, g); es != Acad::eOk) return es;
    } else if (isCoordinate(g.code) && parseReal(g.value(), value) && std::fabs(value) > kFarthestCoordinate) {
      return refuse(rec.sectionName(), g.data, shown(g.value()) + " is beyond the farthest coordinate a drawing holds");
    }
  }
  return rec.type == "INSERT" ? checkInsert(rec) : Acad::eOk;
}

Acad::ErrorStatus PfDxfLoader::defineLayer(const Record& rec, const Group& name) {
  auto* layers = pfPeek<AcDbLayerTable>(mDb->mLayerTableId);
  if (layers == nullptr || !PfDbAccess::find(layers, name.data).isNull()) return Acad::eOk;
  auto* layer = new AcDbLayerTableRecord;
  if (layer->setName(name.data) != Acad::eOk) {
    delete layer;
    return refuse(rec.sectionName(), name.data, shown(name.value()) + " is not a layer name");
  }
  PfDbAccess::objectTable(mDb).pfSetNextHandle(mFreeHandle++);
  if (!PfDbAccess::writer(layers)) PfDbAccess::open(layers, AcDb::kForWrite);
  if (layers->add(layer) != Acad::eOk) {
    delete layer;
    return refuse(rec.sectionName(), name.data, "the layer " + shown(name.value()) + " cannot be defined");
  }
  layer->setLinetypeObjectId(mDb->mContinuousLinetypeId);
  PfLog("%s: the layer %s was not defined: it is defined as it is read (line %zu)", mSource.c_str(),
        shown(name.value()).c_str(), lineOf(name.data));
  return Acad::eOk;
}

// An INSERT names a block of the drawing at a scale it can be drawn at; one inside a block is noted, so that
// blocks inserting themselves are found once every block is read.
Acad::ErrorStatus PfDxfLoader::checkInsert(const Record& rec) {
  const Group* name = rec.find(2);
  if (name == nullptr) return refuse(rec.sectionName(), rec.type.data(), "an INSERT without the name of its block");
  auto* blocks = pfPeek<AcDbBlockTable>(mDb->mBlockTableId);
  auto* block = blocks != nullptr ? pfPeek<AcDbBlockTableRecord>(PfDbAccess::find(blocks, name->data)) : nullptr;
  if (block == nullptr)
    return refuse(rec.sectionName(), name->data,
                  "an INSERT of the block " + shown(name->value()) + ", which the drawing does not define");
  for (const Group& g : rec.groups) {
    double scale = 1.0;
    if (g.code >= 41 && g.code <= 43 && parseReal(g.value(), scale) &&
        !(std::fabs(scale) >= kSmallestScale && std::fabs(scale) <= kLargestScale))
      return refuse(rec.sectionName(), g.data, shown(g.value()) + " is not a scale of a block reference");
  }
  AcDbBlockTableRecord* space = mCurrentBlock;
  if (space == nullptr) {
    const auto paper = rec.find(67);
    space = pfPeek<AcDbBlockTableRecord>(paper != nullptr && paper->value() == "1" ? mDb->mPaperSpaceId
                                                                                   : mDb->mModelSpaceId);
  }
  // A layout is inserted by nothing but a layout: only then can an INSERT in one close a circle. The references
  // of model space (most of a drawing's) are not noted.
  if (space != nullptr && (!space->isLayout() || block->isLayout()))
    mBlockUses.push_back({space, block, lineOf(name->data), rec.section == "BLOCKS" ? "BLOCKS" : "ENTITIES"});
  return Acad::eOk;
}

// A block that inserts itself, directly or through others, has no end, and blocks nested deeper than a drawing
// is ever drawn or measured through are refused too: the file is refused at the INSERT that closes the circle, or
// that goes one level too deep, naming the blocks.
Acad::ErrorStatus PfDxfLoader::refuseBadNesting() const {
  std::unordered_map<const AcDbBlockTableRecord*, std::vector<const BlockUse*>> usesOf;
  for (const BlockUse& use : mBlockUses) usesOf[use.from].push_back(&use);
  constexpr size_t kOpen = SIZE_MAX;                               // on the path being walked
  std::unordered_map<const AcDbBlockTableRecord*, size_t> levels;  // of the blocks walked: how deep they nest
  struct Step {
    const AcDbBlockTableRecord* block;
    size_t next;
    size_t levels;
  };
  auto quoted = [](const AcDbBlockTableRecord* block) { return "\"" + PfDbAccess::name(block) + "\""; };
  // A block holding one that nests that deep: false when that makes it too deep.
  auto holds = [](Step& step, size_t inner) {
    step.levels = std::max(step.levels, inner + 1);
    return step.levels <= kDeepestNesting;
  };
  auto refuseTooDeep = [&](const BlockUse& use) {
    return refuseOnLine(use.section, use.line,
                        "the block " + quoted(use.from) + " holds blocks nested more than " +
                            std::to_string(kDeepestNesting) + " deep");
  };
  for (const BlockUse& start : mBlockUses) {
    if (levels.count(start.from) != 0) continue;
    std::vector<Step> path = {{start.from, 0, 0}};
    levels[start.from] = kOpen;
    while (!path.empty()) {
      Step& step = path.back();
      const auto uses = usesOf.find(step.block);
      if (uses == usesOf.end() || step.next == uses->second.size()) {
        const size_t walked = step.levels;
        levels[step.block] = walked;
        path.pop_back();
        if (!path.empty() && !holds(path.back(), walked))
          return refuseTooDeep(*usesOf[path.back().block][path.back().next - 1]);
        continue;
      }
      const BlockUse* use = uses->second[step.next++];
      const auto known = levels.find(use->to);
      if (known == levels.end()) {
        levels[use->to] = kOpen;
        path.push_back({use->to, 0, 0});
        continue;
      }
      if (known->second == kOpen) {
        std::string circle = quoted(use->to);
        size_t at = path.size();
        while (at > 0 && path[at - 1].block != use->to) --at;
        for (size_t i = at; i < path.size(); ++i) circle += " inserts " + quoted(path[i].block);
        return refuseOnLine(
            use->section, use->line,
            "the block " + quoted(use->to) + " inserts itself: " + circle + " inserts " + quoted(use->to));
      }
      if (!holds(step, known->second)) return refuseTooDeep(*use);
    }
  }
  return Acad::eOk;
}

namespace {

// One record's groups as items; handles become ids, degrees radians, point groups one item.
class RecordFiler : public AcDbDxfFiler {
 public:
  explicit RecordFiler(AcDbDatabase* db) : mDb(db) {}
  AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
  AcDbDatabase* database() const override { return mDb; }
  Acad::ErrorStatus readItem(resbuf* item) override {
    if (mAt >= mItems.size()) return Acad::eEndOfObject;
    *item = mItems[mAt++];
    return Acad::eOk;
  }
  void pushBackItem() override {
    if (mAt > 0) --mAt;
  }
  bool atEOF() override { return mAt >= mItems.size(); }
  bool atSubclassData(const char* name) override {
    // Older writers leave the subclass markers out: each subclass then reads from the record's first group and
    // takes the groups it knows.
    if (mMarkerless) {
      mAt = mRestart;
      return true;
    }
    if (mAt < mItems.size() && mItems[mAt].restype == AcDb::kDxfSubclass &&
        std::strcmp(mItems[mAt].resval.rstring, name) == 0) {
      ++mAt;
      return true;
    }
    return false;
  }
  bool atExtendedData() override { return mAt < mItems.size() && mItems[mAt].restype == AcDb::kDxfRegAppName; }
  Acad::ErrorStatus writeItem(const resbuf&) override { return Acad::eNotApplicable; }

  // Takes the next record's groups; one filer serves every record of a file. A group whose value is not of its
  // kind fails the build and is named in bad.
  // A proxy's record whose only marker is the entity's (as this host writes what it kept of a record without
  // markers) is read as one without markers.
  Acad::ErrorStatus build(std::string_view type, const GroupSpan& groups, const Group*& bad, bool proxy);

 private:
  AcDbDatabase* mDb;
  unsigned mDegrees = 0;  // bit n: group 50+n in degrees
  std::map<std::string, unsigned, std::less<>> mDegreesByType;
  std::vector<resbuf> mItems;
  std::list<std::string> mTexts;  // binary chunks
  size_t mAt = 0;
  bool mMarkerless = false;
  size_t mRestart = 0;  // where each subclass starts reading in a record without markers
};

Acad::ErrorStatus RecordFiler::build(std::string_view type, const GroupSpan& groups, const Group*& bad, bool proxy) {
  auto known = mDegreesByType.find(type);
  if (known == mDegreesByType.end()) {
    const std::string kind(type);
    unsigned degrees = 0;
    for (int code = 50; code <= 52; ++code) degrees |= pfDxfIsDegrees(kind, code) ? 1u << (code - 50) : 0u;
    known = mDegreesByType.emplace(kind, degrees).first;
  }
  mDegrees = known->second;
  mAt = 0;
  mItems.clear();
  mTexts.clear();
  resetFilerStatus();
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    bad = &g;
    resbuf rb{};
    rb.restype = short(g.code);
    if (pfDxfIsPointStart(g.code)) {
      double xyz[3] = {};
      if (!parseReal(g.value(), xyz[0])) return Acad::eDxfReadAborted;
      for (int axis = 1; axis < 3 && i + 1 < groups.size(); ++axis) {
        if (groups[i + 1].code != g.code + 10 * axis) break;
        bad = &groups[++i];
        if (!parseReal(bad->value(), xyz[axis])) return Acad::eDxfReadAborted;
      }
      rb.resval.rpoint[0] = xyz[0];
      rb.resval.rpoint[1] = xyz[1];
      rb.resval.rpoint[2] = xyz[2];
      mItems.push_back(rb);
      continue;
    }
    long long whole = 0;
    const PfRbValue kind = pfDxfValueOf(g.code);
    switch (kind) {
      case PfRbValue::String:
        rb.resval.rstring = const_cast<char*>(g.value().data());
        break;
      case PfRbValue::Real:
        if (!parseReal(g.value(), rb.resval.rreal)) return Acad::eDxfReadAborted;
        if (g.code >= 50 && g.code <= 52 && (mDegrees & (1u << (g.code - 50))))
          rb.resval.rreal *= 3.14159265358979323846 / 180.0;
        break;
      case PfRbValue::Short:
      case PfRbValue::Long:
      case PfRbValue::Int64:
        if (!parseInt(g.value(), whole)) return Acad::eDxfReadAborted;
        // A number too large for its group would be stored cut: refused as a number of the wrong kind.
        if (kind == PfRbValue::Short  ? whole != short(whole)
            : kind == PfRbValue::Long ? whole != int32_t(whole)
                                      : false)
          return Acad::eDxfReadAborted;
        if (kind == PfRbValue::Short)
          rb.resval.rint = short(whole);
        else if (kind == PfRbValue::Long)
          rb.resval.rlong = int32_t(whole);
        else
          rb.resval.mnInt64 = whole;
        break;
      case PfRbValue::Binary: {
        // A chunk's length is a short: a longer group cannot be held whole, and cutting it would lose data.
        if (g.value().size() % 2 != 0 || g.value().size() / 2 > size_t(SHRT_MAX)) return Acad::eDxfReadAborted;
        std::string bytes;
        for (size_t k = 0; k < g.value().size(); k += 2) {
          char* end = nullptr;
          const std::string pair(g.value().substr(k, 2));
          bytes.push_back(char(std::strtoul(pair.c_str(), &end, 16)));
          if (end != pair.c_str() + 2) return Acad::eDxfReadAborted;
        }
        mTexts.push_back(bytes);
        rb.resval.rbinary.clen = short(bytes.size());
        rb.resval.rbinary.buf = mTexts.back().data();
        break;
      }
      case PfRbValue::Name: {
        AcDbObjectId id;
        const AcDbHandle handle(g.value().data());
        if (!handle.isNull()) mDb->getAcDbObjectId(id, false, handle);
        rb.resval.rlname[0] = id.asOldId();
        rb.resval.rlname[1] = 0;
        break;
      }
      case PfRbValue::Point:  // a coordinate without its point's first group: left out, but a number all the same
        if (!holdsItsNumber(g.code, g.value())) return Acad::eDxfReadAborted;
        continue;
      default:
        continue;  // groups without a value kind of their own (999 comments and the like)
    }
    mItems.push_back(rb);
  }
  bad = nullptr;
  mRestart = 0;
  mMarkerless = true;
  for (size_t i = 0; i < mItems.size() && mMarkerless; ++i) {
    if (mItems[i].restype != AcDb::kDxfSubclass) continue;
    mMarkerless = proxy && std::strcmp(mItems[i].resval.rstring, "AcDbEntity") == 0;
    mRestart = i + 1;
  }
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus PfDxfLoader::readObject(Record& rec, RecordFiler& filer) {
  const Group* bad = nullptr;
  const bool proxy = PfDxfProxyEntity::cast(rec.made) != nullptr || PfDxfProxyObject::cast(rec.made) != nullptr;
  if (filer.build(rec.type, rec.groups, bad, proxy) != Acad::eOk)
    return refuse(rec.sectionName(), bad->data,
                  "\"" + std::string(bad->value()) + "\" is not a value of group " + std::to_string(bad->code));
  if (rec.made->dxfIn(&filer) != Acad::eOk)
    return refuse(rec.sectionName(), rec.type.data(), "the " + std::string(rec.type) + " cannot be read");
  if (auto* block = AcDbBlockTableRecord::cast(rec.made)) {
    auto origin = mBlockOrigins.find(block);
    if (origin != mBlockOrigins.end()) block->setOrigin(origin->second);
  }
  return Acad::eOk;
}

void PfDxfLoader::ensureDefaults() {
  // A file without some required table or record (a bare ENTITIES section) gets the new drawing's ones.
  auto nextHandle = [&]() { PfDbAccess::objectTable(mDb).pfSetNextHandle(mFreeHandle++); };
  auto need = [&](AcDbObjectId& slot, AcRxClass* cls) {
    if (!slot.isNull()) return;
    nextHandle();
    AcDbObject* obj = AcDbObject::cast(cls->create());
    mDb->addAcDbObject(slot, obj);
  };
  need(mDb->mBlockTableId, AcDbBlockTable::desc());
  need(mDb->mLayerTableId, AcDbLayerTable::desc());
  need(mDb->mLinetypeTableId, AcDbLinetypeTable::desc());
  need(mDb->mTextStyleTableId, AcDbTextStyleTable::desc());
  need(mDb->mViewTableId, AcDbViewTable::desc());
  need(mDb->mUcsTableId, AcDbUCSTable::desc());
  need(mDb->mRegAppTableId, AcDbRegAppTable::desc());
  need(mDb->mDimStyleTableId, AcDbDimStyleTable::desc());
  auto record = [&](const AcDbObjectId& tableId, const char* name, AcRxClass* cls) {
    auto* tab = pfPeek<AcDbSymbolTable>(tableId);
    AcDbObjectId id = PfDbAccess::find(tab, name);
    if (!id.isNull()) return id;
    auto* rec = AcDbSymbolTableRecord::cast(cls->create());
    rec->setName(name);
    nextHandle();
    if (!PfDbAccess::writer(tab)) PfDbAccess::open(tab, AcDb::kForWrite);
    tab->add(id, rec);
    return id;
  };
  mDb->mModelSpaceId = record(mDb->mBlockTableId, ACDB_MODEL_SPACE, AcDbBlockTableRecord::desc());
  mDb->mPaperSpaceId = record(mDb->mBlockTableId, ACDB_PAPER_SPACE, AcDbBlockTableRecord::desc());
  mDb->mByBlockLinetypeId = record(mDb->mLinetypeTableId, "ByBlock", AcDbLinetypeTableRecord::desc());
  mDb->mByLayerLinetypeId = record(mDb->mLinetypeTableId, "ByLayer", AcDbLinetypeTableRecord::desc());
  mDb->mContinuousLinetypeId = record(mDb->mLinetypeTableId, "Continuous", AcDbLinetypeTableRecord::desc());
  const AcDbObjectId layer0 = record(mDb->mLayerTableId, "0", AcDbLayerTableRecord::desc());
  const AcDbObjectId standard = record(mDb->mTextStyleTableId, "Standard", AcDbTextStyleTableRecord::desc());
  record(mDb->mRegAppTableId, "ACAD", AcDbRegAppTableRecord::desc());
  const AcDbObjectId dimStandard = record(mDb->mDimStyleTableId, "Standard", AcDbDimStyleTableRecord::desc());
  if (mDb->mClayer.isNull()) mDb->mClayer = layer0;
  if (mDb->mTextstyle.isNull()) mDb->mTextstyle = standard;
  if (mDb->mDimstyle.isNull()) mDb->mDimstyle = dimStandard;
  if (mDb->mCeltype.isNull()) mDb->mCeltype = mDb->mByLayerLinetypeId;
}

// The header values go through the database's setters: a value that is not a number refuses the file, as in an
// entity; a number the setter refuses is noted in the log and the new drawing's value stays.
Acad::ErrorStatus PfDxfLoader::readHeader() {
  auto first = [&](const char* var) -> const Group* {
    auto it = mHeader.find(var);
    return it != mHeader.end() && !it->second.empty() ? &it->second[0] : nullptr;
  };
  const Group* bad = nullptr;
  auto take = [&](const char* var, const Group& g, Acad::ErrorStatus set) {
    if (set != Acad::eOk)
      PfLog("%s: %s %.*s is out of its range: the default is kept (line %zu)", mSource.c_str(), var,
            int(g.value().size()), g.value().data(), lineOf(g.data));
  };
  auto real = [&](const char* var, Acad::ErrorStatus (AcDbDatabase::*set)(double)) {
    const Group* g = first(var);
    double value = 0;
    if (g == nullptr || bad != nullptr) return;
    if (!parseReal(g->value(), value))
      bad = g;
    else
      take(var, *g, (mDb->*set)(value));
  };
  auto whole = [&](const char* var, auto set) {
    const Group* g = first(var);
    long long value = 0;
    if (g == nullptr || bad != nullptr) return;
    if (!parseInt(g->value(), value))
      bad = g;
    else
      take(var, *g, value == Adesk::Int16(value) ? set(Adesk::Int16(value)) : Acad::eInvalidInput);
  };
  real("$LTSCALE", &AcDbDatabase::setLtscale);
  real("$CELTSCALE", &AcDbDatabase::setCeltscale);
  real("$TEXTSIZE", &AcDbDatabase::setTextsize);
  real("$THICKNESS", &AcDbDatabase::setThickness);
  real("$ELEVATION", &AcDbDatabase::setElevation);
  real("$PLINEWID", &AcDbDatabase::setPlinewid);
  real("$PDSIZE", &AcDbDatabase::setPdsize);
  whole("$LUNITS", [&](Adesk::Int16 v) { return mDb->setLunits(v); });
  whole("$LUPREC", [&](Adesk::Int16 v) { return mDb->setLuprec(v); });
  whole("$AUNITS", [&](Adesk::Int16 v) { return mDb->setAunits(v); });
  whole("$AUPREC", [&](Adesk::Int16 v) { return mDb->setAuprec(v); });
  whole("$PDMODE", [&](Adesk::Int16 v) { return mDb->setPdmode(v); });
  whole("$UNITMODE", [&](Adesk::Int16 v) { return mDb->setUnitmode(v); });
  whole("$INSUNITS", [&](Adesk::Int16 v) { return mDb->setInsunits(AcDb::UnitsValue(v)); });
  whole("$CELWEIGHT", [&](Adesk::Int16 v) { return mDb->setCelweight(AcDb::LineWeight(v)); });
  whole("$CECOLOR", [&](Adesk::Int16 v) {
    AcCmColor color;
    return v < 0 || v > 256 ? Acad::eInvalidInput : (color.setColorIndex(Adesk::UInt16(v)), mDb->setCecolor(color));
  });
  auto point = [&](const char* var, AcGePoint2d& out) {
    auto it = mHeader.find(var);
    if (it == mHeader.end() || it->second.empty()) return false;
    double xy[2] = {out.x, out.y};
    for (const Group& g : it->second)
      if ((g.code == 10 || g.code == 20) && bad == nullptr && !parseReal(g.value(), xy[g.code / 10 - 1])) bad = &g;
    out.set(xy[0], xy[1]);
    return bad == nullptr;
  };
  // The limits are taken as a pair: each setter alone would judge one corner against the other's default.
  AcGePoint2d limmin = mDb->mLimmin, limmax = mDb->mLimmax;
  const bool hasLimmin = point("$LIMMIN", limmin), hasLimmax = point("$LIMMAX", limmax);
  if ((hasLimmin || hasLimmax) && bad == nullptr) {
    if (limmin.x < limmax.x && limmin.y < limmax.y) {
      mDb->mLimmin = limmin;
      mDb->mLimmax = limmax;
    } else {
      PfLog("%s: $LIMMIN and $LIMMAX do not enclose an area: the default limits are kept", mSource.c_str());
    }
  }
  if (const Group* seed = first("$HANDSEED"); seed != nullptr && bad == nullptr) {
    mHandseed = Adesk::UInt64(AcDbHandle(seed->data));
    if (seed->value().empty() || seed->value().size() > 16 || (mHandseed == 0 && seed->value() != "0")) bad = seed;
  }
  if (bad != nullptr)
    return refuse("HEADER", bad->data,
                  "\"" + std::string(bad->value()) + "\" is not a value of group " + std::to_string(bad->code));
  auto named = [&](const char* var, const AcDbObjectId& tableId, AcDbObjectId& out) {
    auto* tab = pfPeek<AcDbSymbolTable>(tableId);
    if (const Group* g = first(var);
        g != nullptr && tab != nullptr && !PfDbAccess::find(tab, g->value().data()).isNull())
      out = PfDbAccess::find(tab, g->value().data());
  };
  named("$CLAYER", mDb->mLayerTableId, mDb->mClayer);
  named("$CELTYPE", mDb->mLinetypeTableId, mDb->mCeltype);
  named("$TEXTSTYLE", mDb->mTextStyleTableId, mDb->mTextstyle);
  named("$DIMSTYLE", mDb->mDimStyleTableId, mDb->mDimstyle);
  return Acad::eOk;
}

Acad::ErrorStatus PfDxfLoader::load() {
  Acad::ErrorStatus es = findContent();
  if (es == Acad::eOk)
    es = scan(true, [&](Record& rec) {
      mMade.push_back(nullptr);  // counts the records
      return takeHandle(rec);
    });
  if (es != Acad::eOk) return es;
  mMade.shrink_to_fit();  // held beside the drawing to the end
  mFreeHandle = mMaxHandle + 1;
  convertHeader();
  mTableSlots = {{"LTYPE", &mDb->mLinetypeTableId},    {"LAYER", &mDb->mLayerTableId},
                 {"STYLE", &mDb->mTextStyleTableId},   {"VIEW", &mDb->mViewTableId},
                 {"UCS", &mDb->mUcsTableId},           {"APPID", &mDb->mRegAppTableId},
                 {"DIMSTYLE", &mDb->mDimStyleTableId}, {"BLOCK_RECORD", &mDb->mBlockTableId}};
  size_t index = 0;
  // A file changed between two passes no longer matches what the first one found.
  auto same = [&](const Record& rec) {
    if (index < mMade.size()) return Acad::eOk;
    return refuse(rec.sectionName(), rec.type.data(), "the file changed while it was read");
  };
  es = scan(false, [&](Record& rec) {
    if (const Acad::ErrorStatus changed = same(rec); changed != Acad::eOk) return changed;
    if (rec.type == "BLOCK" || rec.section == "ENTITIES")
      if (mDb->mModelSpaceId.isNull()) ensureDefaults();
    const Acad::ErrorStatus made = makeObject(rec);
    mMade[index++] = rec.made;
    // What no object reads is looked at here: a number that is none refuses the file wherever it stands.
    return made != Acad::eOk || rec.made != nullptr ? made : refuseNumber(rec);
  });
  if (es == Acad::eOk) es = refuseBadNesting();
  if (es == Acad::eOk) {
    ensureDefaults();
    // What reading adds (a layer an entity names, the root dictionaries) takes the handles above the file's.
    PfDbAccess::objectTable(mDb).pfSetNextHandle(mFreeHandle);
    RecordFiler filer(mDb);
    index = 0;
    es = scan(false, [&](Record& rec) {
      if (const Acad::ErrorStatus changed = same(rec); changed != Acad::eOk) return changed;
      rec.made = mMade[index++];
      return rec.made != nullptr ? readObject(rec, filer) : Acad::eOk;
    });
  }
  if (es == Acad::eOk && index != mMade.size()) {
    PfLog("%s: the file changed while it was read", mSource.c_str());
    es = Acad::eDxfReadAborted;
  }
  // A record renamed by its own groups (a second name group) may have taken the place of a required one; what is
  // made for it takes handles after those reading gave out.
  if (es == Acad::eOk) {
    mFreeHandle = Adesk::UInt64(PfDbAccess::objectTable(mDb).handseed());
    ensureDefaults();
  }
  if (es == Acad::eOk) {
    if (mDb->mNamedObjectsDictId.isNull()) mDb->addAcDbObject(mDb->mNamedObjectsDictId, new AcDbDictionary);
    auto* root = pfPeek<AcDbDictionary>(mDb->mNamedObjectsDictId);
    AcDbObjectId groups;
    if (root->getAt("ACAD_GROUP", groups) != Acad::eOk) {
      if (!PfDbAccess::writer(root)) PfDbAccess::open(root, AcDb::kForWrite);
      root->setAt("ACAD_GROUP", new AcDbDictionary, groups);
    }
    mDb->mGroupDictId = groups;
    es = readHeader();
  }
  // Every object made here is still open for write: close them all, quietly.
  uint64_t seed = std::max(mMaxHandle + 1, mHandseed);
  for (const auto& [handle, stub] : PfDbAccess::objectTable(mDb).stubs()) {
    seed = std::max(seed, handle + 1);
    while (stub->object != nullptr && PfDbAccess::writer(stub->object)) stub->object->close();
  }
  PfDbAccess::objectTable(mDb).pfSetNextHandle(seed);
  return es;
}

void PfDxfLoader::swapContents(AcDbDatabase& a, AcDbDatabase& b) {
  a.mTable->pfSwap(*b.mTable);
  std::swap(a.mAnonymousGroupCount, b.mAnonymousGroupCount);
  std::swap(a.mBlockTableId, b.mBlockTableId);
  std::swap(a.mLayerTableId, b.mLayerTableId);
  std::swap(a.mLinetypeTableId, b.mLinetypeTableId);
  std::swap(a.mTextStyleTableId, b.mTextStyleTableId);
  std::swap(a.mRegAppTableId, b.mRegAppTableId);
  std::swap(a.mViewTableId, b.mViewTableId);
  std::swap(a.mUcsTableId, b.mUcsTableId);
  std::swap(a.mDimStyleTableId, b.mDimStyleTableId);
  std::swap(a.mDimstyle, b.mDimstyle);
  std::swap(a.mNamedObjectsDictId, b.mNamedObjectsDictId);
  std::swap(a.mGroupDictId, b.mGroupDictId);
  std::swap(a.mModelSpaceId, b.mModelSpaceId);
  std::swap(a.mPaperSpaceId, b.mPaperSpaceId);
  std::swap(a.mByLayerLinetypeId, b.mByLayerLinetypeId);
  std::swap(a.mByBlockLinetypeId, b.mByBlockLinetypeId);
  std::swap(a.mContinuousLinetypeId, b.mContinuousLinetypeId);
  std::swap(a.mClayer, b.mClayer);
  std::swap(a.mCeltype, b.mCeltype);
  std::swap(a.mTextstyle, b.mTextstyle);
  std::swap(a.mCecolor, b.mCecolor);
  std::swap(a.mCelweight, b.mCelweight);
  std::swap(a.mCeltscale, b.mCeltscale);
  std::swap(a.mLtscale, b.mLtscale);
  std::swap(a.mTextsize, b.mTextsize);
  std::swap(a.mThickness, b.mThickness);
  std::swap(a.mElevation, b.mElevation);
  std::swap(a.mPlinewid, b.mPlinewid);
  std::swap(a.mPdsize, b.mPdsize);
  std::swap(a.mUnitmode, b.mUnitmode);
  std::swap(a.mLunits, b.mLunits);
  std::swap(a.mLuprec, b.mLuprec);
  std::swap(a.mAunits, b.mAunits);
  std::swap(a.mAuprec, b.mAuprec);
  std::swap(a.mPdmode, b.mPdmode);
  std::swap(a.mInsunits, b.mInsunits);
  std::swap(a.mLimmin, b.mLimmin);
  std::swap(a.mLimmax, b.mLimmax);
  std::swap(a.mUcsOrg, b.mUcsOrg);
  std::swap(a.mUcsXDir, b.mUcsXDir);
  std::swap(a.mUcsYDir, b.mUcsYDir);
}

void PfObjectTable::pfSwap(PfObjectTable& other) {
  pfSpatialForget(mDb);
  pfSpatialForget(other.mDb);
  std::swap(mNextHandle, other.mNextHandle);
  std::swap(mByHandle, other.mByHandle);
  std::swap(mDense, other.mDense);
  std::swap(mCount, other.mCount);
  for (const auto& [handle, stub] : stubs()) stub->database = mDb;
  for (const auto& [handle, stub] : other.stubs()) stub->database = other.mDb;
}

namespace {

// Reads into a fresh database; the drawing takes the result only when all of it loaded.
Acad::ErrorStatus loadInto(AcDbDatabase& db, DxfLines& lines, const char* source) {
  auto* fresh = new AcDbDatabase(false, true);
  const Acad::ErrorStatus es = PfDxfLoader(fresh, lines, source).load();
  if (es == Acad::eOk) PfDxfLoader::swapContents(db, *fresh);
  delete fresh;
  return es;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::dxfIn(const char* dxfFilename, const char*) {
  std::string path;
  if (dxfFilename == nullptr || !PfHostPath(dxfFilename, path)) return Acad::eInvalidInput;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return Acad::eFileNotFound;
  DxfLines lines(file);
  const Acad::ErrorStatus es = loadInto(*this, lines, dxfFilename);
  std::fclose(file);
  return es;
}

Acad::ErrorStatus AcDbDatabase::pfLoadDxfText(std::string text, const char* source) {
  DxfLines lines(std::move(text));
  return loadInto(*this, lines, source);
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const char* fileName, int, bool, const char*) {
  const Acad::ErrorStatus es = dxfIn(fileName);
  if (es == Acad::eOk) {
    pfSetFilename(fileName);
    PfMarkDrawingSaved(this);
    // What a killed save of this drawing left beside it is never the drawing: it goes as the drawing opens.
    std::string path;
    if (PfHostPath(fileName, path)) pfClearLeftSave(path);
  }
  return es;
}
