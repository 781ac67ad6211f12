// Loading DXF text into a fresh database: the file's handles are kept; objects are made in a first pass (so that
// every handle has its id), then each reads its own items through a filer that turns handles into ids.
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <list>
#include <string_view>
#include <map>
#include <string>
#include <vector>

#include "dbdict.h"
#include "dbpl.h"
#include <algorithm>
#include "dbelipse.h"
#include "dbents.h"
#include "dbgroup.h"
#include "dbhatch.h"
#include "dbmline.h"
#include "dbmtext.h"
#include "dbspline.h"
#include "dbxrecrd.h"
#include "dxfread.h"
#include "dbpolyold.h"
#include "dbsymtb.h"
#include "dxfcodes.h"
#include "dxfproxy.h"
#include "db/objecttable.h"
#include "pfpath.h"
#include "pftext.h"
#include "db/spatialindex.h"

namespace {

// A group's value points into the file's text, whose line ends are made NULs (or into converted texts).
// Kept small: a drawing has millions of groups.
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

// One record: (0 . type) and its groups, split once from the text and kept for both passes.
struct Record {
  std::string_view type;
  size_t firstGroup = 0;
  size_t groupCount = 0;
  GroupSpan groups;
  std::string_view section;
  const Group* find(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return &g;
    return nullptr;
  }
  AcDbObject* made = nullptr;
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

bool parseReal(std::string_view text, double& value) { return parseNumber(text, value); }

// \U+XXXX escapes of the file's text become GBK.
std::string decodeEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size()) {
      char* end = nullptr;
      const std::string digits(text.substr(i + 3, 4));
      const unsigned long cp = std::strtoul(digits.c_str(), &end, 16);
      if (end == digits.c_str() + 4) {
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
        out += PfUtf8ToGbk(utf8);
        i += 7;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace

// The loader is the database's friend: it fills a fresh database's table ids and header values.
class PfDxfLoader {
 public:
  explicit PfDxfLoader(AcDbDatabase* db) : mDb(db) {}
  Acad::ErrorStatus load(std::string text);
  static void swapContents(AcDbDatabase& a, AcDbDatabase& b);

 private:
  Acad::ErrorStatus split(std::string& text);
  void convertText();
  void convert(Group& g);
  Acad::ErrorStatus makeObjects();
  Acad::ErrorStatus makeObject(Record& rec);
  Acad::ErrorStatus readObjects();
  void readHeader();
  void ensureDefaults();
  AcRxClass* classOf(const Record& rec) const;
  AcDbObjectId idOf(std::string_view handleText) const;
  uint64_t handleOf(const Record& rec) const;
  void reserveNextHandle();

  AcDbDatabase* mDb;
  std::string mText;
  std::vector<Record> mRecords;
  std::vector<Group> mGroups;  // the groups of every record, in file order
  std::unordered_map<const char*, std::string> mConverted;
  bool mUtf8 = false;
  std::map<std::string, std::vector<Group>> mHeader;
  std::map<std::string, std::string, std::less<>> mClasses;  // DXF name -> C++ class name
  std::map<std::string, AcDbObjectId*> mTableSlots;
  AcDbBlockTableRecord* mCurrentBlock = nullptr;
  AcDbEntity* mParent = nullptr;  // an INSERT or POLYLINE taking ATTRIB or VERTEX records
  std::map<AcDbObject*, AcGePoint3d> mBlockOrigins;
  uint64_t mMaxHandle = 0;
};

Acad::ErrorStatus PfDxfLoader::split(std::string& text) {
  // DXF text holds no NUL; a value with one would be cut short wherever it is used as a C string.
  if (text.find('\0') != std::string::npos) return Acad::eDxfReadAborted;
  // A CR ends a line only before its LF; one inside a line ("LINE\r\r\n") would come back as another value.
  for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', cr + 1))
    if (cr + 1 < text.size() && text[cr + 1] != '\n') return Acad::eDxfReadAborted;
  // Each line becomes a NUL-terminated view into the text: values need no copies.
  size_t at = 0;
  auto line = [&](std::string_view& out) {
    if (at >= text.size()) return false;
    const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
    size_t end = found != nullptr ? size_t(static_cast<const char*>(found) - text.data()) : text.size();
    size_t stop = end;
    if (stop > at && text[stop - 1] == '\r') --stop;
    if (stop < text.size()) text[stop] = '\0';
    out = std::string_view(text.data() + at, stop - at);
    at = end + 1;
    return true;
  };
  std::string_view codeText, value, section;
  bool sawEof = false;
  Record* current = nullptr;
  std::string headerVar;
  mRecords.reserve(text.size() / 200);
  mGroups.reserve(text.size() / 8);  // more than a file can hold; pages never filled cost nothing
  bool inHeader = false;
  while (line(codeText)) {
    long long code = 0;
    if (!parseCode(codeText, code) || code < -5 || code > 1071) return Acad::eDxfReadAborted;
    if (!line(value)) return Acad::eDxfPartiallyRead;
    if (code == 0) {
      current = nullptr;
      if (value == "EOF") {
        sawEof = true;
        break;
      }
      if (value == "SECTION" || value == "ENDSEC") {
        section = value == "ENDSEC" ? "" : "?";
        inHeader = false;
        current = nullptr;
        continue;
      }
      mRecords.push_back({value, mGroups.size(), 0, {}, section});
      current = &mRecords.back();
      continue;
    }
    if (code == 2 && section == "?" && current == nullptr) {
      section = value;
      inHeader = section == "HEADER";
      continue;
    }
    if (inHeader) {
      if (code == 9)
        headerVar = value;
      else
        mHeader[headerVar].push_back({int(code), value});
      continue;
    }
    if (current == nullptr) return Acad::eDxfReadAborted;
    mGroups.push_back({int(code), value});
    ++current->groupCount;
  }
  for (Record& rec : mRecords) rec.groups = {mGroups.data() + rec.firstGroup, rec.groupCount};
  return sawEof ? Acad::eOk : Acad::eDxfPartiallyRead;
}

void PfDxfLoader::convertText() {
  const auto version = mHeader.find("$ACADVER");
  mUtf8 =
      version != mHeader.end() && !version->second.empty() && version->second[0].value() >= std::string_view("AC1021");
  for (auto& [name, groups] : mHeader)
    for (Group& g : groups) convert(g);
  for (Group& g : mGroups) convert(g);
}

// Text of a UTF-8 file becomes GBK, \U+XXXX escapes GBK characters; each converted text is kept once.
void PfDxfLoader::convert(Group& g) {
  if (pfRbValueOf(g.code) != PfRbValue::String) return;
  // Most texts are plain ASCII without a backslash: one pass tells.
  bool ascii = true;
  bool backslash = false;
  for (char c : g.value()) {
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    backslash = backslash || c == '\\';
  }
  if (ascii && !backslash) return;
  const bool escaped = backslash && g.value().find("\\U+") != std::string_view::npos;
  if ((ascii || !mUtf8) && !escaped) return;
  auto cached = mConverted.find(g.value().data());
  if (cached == mConverted.end()) {
    const std::string text = mUtf8 && !ascii ? PfUtf8ToGbk(g.value()) : std::string(g.value());
    cached = mConverted.emplace(g.value().data(), escaped ? decodeEscapes(text) : text).first;
  }
  g.setValue(cached->second);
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
  if (rec.type == "POLYLINE")
    return (flags & 8) ? AcDb3dPolyline::desc() : (flags & (16 | 64)) ? nullptr : AcDb2dPolyline::desc();
  if (rec.type == "VERTEX") return (flags & 32) ? AcDb3dPolylineVertex::desc() : AcDb2dVertex::desc();
  auto it = builtins.find(rec.type);
  if (it != builtins.end()) return it->second();
  auto custom = mClasses.find(rec.type);
  return custom != mClasses.end() ? pfLookupRxClass(custom->second.c_str()) : nullptr;
}

uint64_t PfDxfLoader::handleOf(const Record& rec) const {
  const auto text = rec.find(rec.type == "DIMSTYLE" ? 105 : 5);
  return text != nullptr ? AcDbHandle(text->data).pfValue() : 0;
}

AcDbObjectId PfDxfLoader::idOf(std::string_view handleText) const {
  AcDbObjectId id;
  AcDbHandle handle(handleText.data());
  if (!handle.isNull()) mDb->getAcDbObjectId(id, false, handle);
  return id;
}

Acad::ErrorStatus PfDxfLoader::makeObject(Record& rec) {
  PfObjectTable& table = mDb->pfObjectTable();
  const uint64_t handle = handleOf(rec);
  if (handle != 0 && table.find(AcDbHandle(handle)) != nullptr)
    return Acad::eDxfReadAborted;  // two records under one handle
  mMaxHandle = std::max(mMaxHandle, handle);
  // Each record keeps the file's handle: the next add gives it out.
  auto keepHandle = [&]() {
    if (handle != 0) {
      table.pfSetNextHandle(handle);
      return;
    }
    // A record without a handle (older writers leave them out) takes one past every handle given so far.
    const uint64_t given = std::max(mMaxHandle + 1, uint64_t(0x100000));
    table.pfSetNextHandle(given);
    mMaxHandle = given;
  };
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
          {"BLOCK_RECORD", &AcDbBlockTable::desc}};
      auto it = name != nullptr ? tables.find(std::string(name->value())) : tables.end();
      if (it == tables.end()) return Acad::eOk;  // VPORT and DIMSTYLE are written afresh
      auto slot = mTableSlots.find(std::string(name->value()));
      if (slot == mTableSlots.end() || !slot->second->isNull()) return Acad::eDxfReadAborted;
      AcDbObject* obj = AcDbObject::cast(it->second()->create());
      keepHandle();
      mDb->addAcDbObject(*slot->second, obj);
      rec.made = obj;
      return Acad::eOk;
    }
    if (rec.type == "ENDTAB" || rec.type == "VPORT" || rec.type == "DIMSTYLE") return Acad::eOk;
    AcRxClass* recordClass = nullptr;
    const char* tableName = rec.type.data();
    auto slot = mTableSlots.find(tableName);
    AcDbSymbolTable* tab = slot != mTableSlots.end() ? pfPeek<AcDbSymbolTable>(*slot->second) : nullptr;
    if (tab == nullptr) return Acad::eOk;  // a record of a table not kept
    recordClass = tab->pfRecordClass();
    auto* record = AcDbSymbolTableRecord::cast(recordClass->create());
    const auto name = rec.find(2);
    if (record == nullptr || name == nullptr || record->setName(name->data) != Acad::eOk) {
      delete record;
      return Acad::eDxfReadAborted;
    }
    keepHandle();
    if (tab->add(record) != Acad::eOk) {
      delete record;
      return Acad::eDxfReadAborted;
    }
    rec.made = record;
    return Acad::eOk;
  }
  if (rec.section == "BLOCKS" && rec.type == "BLOCK") {
    const auto name = rec.find(2);
    auto* blocks = pfPeek<AcDbBlockTable>(mDb->mBlockTableId);
    mCurrentBlock =
        blocks != nullptr && name != nullptr ? pfPeek<AcDbBlockTableRecord>(blocks->pfFind(name->data)) : nullptr;
    if (mCurrentBlock == nullptr) return Acad::eDxfReadAborted;
    double xyz[3] = {};
    for (const Group& g : rec.groups)
      if (g.code == 10 || g.code == 20 || g.code == 30) parseReal(g.value(), xyz[g.code / 10 - 1]);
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
        if (rec.type == word) return Acad::eDxfReadAborted;
      auto* proxy = new PfDxfProxyEntity;
      proxy->pfSetDxfName(std::string(rec.type));
      obj = proxy;
    } else {
      return Acad::eOk;
    }
  }
  rec.made = obj;
  keepHandle();
  if (rec.section == "OBJECTS") {
    AcDbObjectId id;
    mDb->addAcDbObject(id, obj);
    if (mDb->mNamedObjectsDictId.isNull() && AcDbDictionary::cast(obj) != nullptr) mDb->mNamedObjectsDictId = id;
    if (const auto owner = rec.find(330)) obj->pfSetOwnerRaw(idOf(owner->value()));
    return Acad::eOk;
  }
  auto* ent = AcDbEntity::cast(obj);
  if (ent == nullptr) {
    // An object among the entities is refused; nothing holds it yet.
    rec.made = nullptr;
    delete obj;
    return Acad::eDxfReadAborted;
  }
  ent->pfSetDefaultsDatabase(mDb);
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
    return Acad::eDxfReadAborted;
  }
  return Acad::eOk;
}

// Objects the file lacks take handles past every one of the file (all of them, not only those read so far) and
// past those given before, so that no two objects share one.
void PfDxfLoader::reserveNextHandle() {
  mMaxHandle = std::max(mMaxHandle + 1, mDb->handseed().pfValue());
  mDb->pfObjectTable().pfSetNextHandle(mMaxHandle);
}

Acad::ErrorStatus PfDxfLoader::makeObjects() {
  for (const Record& rec : mRecords) mMaxHandle = std::max(mMaxHandle, handleOf(rec));
  mTableSlots = {{"LTYPE", &mDb->mLinetypeTableId},    {"LAYER", &mDb->mLayerTableId},
                 {"STYLE", &mDb->mTextStyleTableId},   {"VIEW", &mDb->mViewTableId},
                 {"UCS", &mDb->mUcsTableId},           {"APPID", &mDb->mRegAppTableId},
                 {"BLOCK_RECORD", &mDb->mBlockTableId}};
  for (Record& rec : mRecords) {
    if (rec.type == "BLOCK" || rec.section == "ENTITIES")
      if (mDb->mModelSpaceId.isNull()) ensureDefaults();
    const Acad::ErrorStatus es = makeObject(rec);
    if (es != Acad::eOk) return es;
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
    // A record without subclass markers (R12 and other old writers) is read whole by each class in turn, so that
    // each takes its own codes.
    if (!mHasSubclasses) {
      mAt = 0;
      return false;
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

  // Takes the next record's groups; one filer serves every record of a file.
  Acad::ErrorStatus build(std::string_view type, const GroupSpan& groups);

 private:
  AcDbDatabase* mDb;
  unsigned mDegrees = 0;  // bit n: group 50+n in degrees
  std::map<std::string, unsigned, std::less<>> mDegreesByType;
  std::vector<resbuf> mItems;
  std::list<std::string> mTexts;  // binary chunks
  size_t mAt = 0;
  bool mHasSubclasses = false;
};

Acad::ErrorStatus RecordFiler::build(std::string_view type, const GroupSpan& groups) {
  auto known = mDegreesByType.find(type);
  if (known == mDegreesByType.end()) {
    const std::string kind(type);
    unsigned degrees = 0;
    for (int code = 50; code <= 52; ++code) degrees |= pfDxfIsDegrees(kind, code) ? 1u << (code - 50) : 0u;
    known = mDegreesByType.emplace(kind, degrees).first;
  }
  mDegrees = known->second;
  mAt = 0;
  mHasSubclasses = false;
  for (const Group& g : groups) mHasSubclasses = mHasSubclasses || g.code == AcDb::kDxfSubclass;
  mItems.clear();
  mTexts.clear();
  resetFilerStatus();
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    resbuf rb{};
    rb.restype = short(g.code);
    if (pfDxfIsPointStart(g.code)) {
      double xyz[3] = {};
      if (!parseReal(g.value(), xyz[0])) return Acad::eDxfReadAborted;
      for (int axis = 1; axis < 3 && i + 1 < groups.size(); ++axis) {
        if (groups[i + 1].code != g.code + 10 * axis) break;
        if (!parseReal(groups[++i].value(), xyz[axis])) return Acad::eDxfReadAborted;
      }
      rb.resval.rpoint[0] = xyz[0];
      rb.resval.rpoint[1] = xyz[1];
      rb.resval.rpoint[2] = xyz[2];
      mItems.push_back(rb);
      continue;
    }
    long long whole = 0;
    switch (pfRbValueOf(g.code)) {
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
        if (pfRbValueOf(g.code) == PfRbValue::Short)
          rb.resval.rint = short(whole);
        else if (pfRbValueOf(g.code) == PfRbValue::Long)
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
      default:
        continue;  // groups without a value kind of their own (999 comments and the like)
    }
    mItems.push_back(rb);
  }
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus PfDxfLoader::readObjects() {
  RecordFiler filer(mDb);
  for (Record& rec : mRecords) {
    if (rec.made == nullptr) continue;
    Acad::ErrorStatus es = filer.build(rec.type, rec.groups);
    if (es == Acad::eOk) es = rec.made->dxfIn(&filer);
    if (es != Acad::eOk) return Acad::eDxfReadAborted;
    if (auto* block = AcDbBlockTableRecord::cast(rec.made)) {
      auto origin = mBlockOrigins.find(block);
      if (origin != mBlockOrigins.end()) block->setOrigin(origin->second);
    }
  }
  return Acad::eOk;
}

void PfDxfLoader::ensureDefaults() {
  // A file without some required table or record (a bare ENTITIES section) gets the new drawing's ones.
  auto need = [&](AcDbObjectId& slot, AcRxClass* cls) {
    if (!slot.isNull()) return;
    reserveNextHandle();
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
  auto record = [&](const AcDbObjectId& tableId, const char* name, AcRxClass* cls) {
    auto* tab = pfPeek<AcDbSymbolTable>(tableId);
    AcDbObjectId id = tab->pfFind(name);
    if (!id.isNull()) return id;
    auto* rec = AcDbSymbolTableRecord::cast(cls->create());
    rec->setName(name);
    reserveNextHandle();
    if (!tab->pfWriter()) tab->pfOpen(AcDb::kForWrite);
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
  if (mDb->mClayer.isNull()) mDb->mClayer = layer0;
  if (mDb->mTextstyle.isNull()) mDb->mTextstyle = standard;
  if (mDb->mCeltype.isNull()) mDb->mCeltype = mDb->mByLayerLinetypeId;
}

void PfDxfLoader::readHeader() {
  auto first = [&](const char* var) -> const Group* {
    auto it = mHeader.find(var);
    return it != mHeader.end() && !it->second.empty() ? &it->second[0] : nullptr;
  };
  auto real = [&](const char* var, double& out) {
    if (const Group* g = first(var)) parseReal(g->value(), out);
  };
  auto small = [&](const char* var, Adesk::Int16& out) {
    long long v = 0;
    if (const Group* g = first(var); g != nullptr && parseInt(g->value(), v)) out = Adesk::Int16(v);
  };
  real("$LTSCALE", mDb->mLtscale);
  real("$CELTSCALE", mDb->mCeltscale);
  real("$TEXTSIZE", mDb->mTextsize);
  real("$THICKNESS", mDb->mThickness);
  real("$ELEVATION", mDb->mElevation);
  real("$PLINEWID", mDb->mPlinewid);
  real("$PDSIZE", mDb->mPdsize);
  small("$LUNITS", mDb->mLunits);
  small("$LUPREC", mDb->mLuprec);
  small("$AUNITS", mDb->mAunits);
  small("$AUPREC", mDb->mAuprec);
  small("$PDMODE", mDb->mPdmode);
  small("$UNITMODE", mDb->mUnitmode);
  Adesk::Int16 value = Adesk::Int16(mDb->mInsunits);
  small("$INSUNITS", value);
  mDb->mInsunits = AcDb::UnitsValue(value);
  value = 256;
  small("$CECOLOR", value);
  mDb->mCecolor.setColorIndex(Adesk::UInt16(value));
  value = Adesk::Int16(mDb->mCelweight);
  small("$CELWEIGHT", value);
  mDb->mCelweight = AcDb::LineWeight(value);
  auto named = [&](const char* var, const AcDbObjectId& tableId, AcDbObjectId& out) {
    auto* tab = pfPeek<AcDbSymbolTable>(tableId);
    if (const Group* g = first(var); g != nullptr && tab != nullptr && !tab->pfFind(g->value().data()).isNull())
      out = tab->pfFind(g->value().data());
  };
  named("$CLAYER", mDb->mLayerTableId, mDb->mClayer);
  named("$CELTYPE", mDb->mLinetypeTableId, mDb->mCeltype);
  named("$TEXTSTYLE", mDb->mTextStyleTableId, mDb->mTextstyle);
}

Acad::ErrorStatus PfDxfLoader::load(std::string text) {
  mText = std::move(text);
  Acad::ErrorStatus es = split(mText);
  if (es != Acad::eOk) return es;
  convertText();
  es = makeObjects();
  if (es == Acad::eOk) {
    ensureDefaults();
    es = readObjects();
  }
  // A record renamed by its own groups (a second name group) may have taken the place of a required one.
  if (es == Acad::eOk) ensureDefaults();
  if (es == Acad::eOk) {
    if (mDb->mNamedObjectsDictId.isNull()) {
      auto* root = new AcDbDictionary;
      reserveNextHandle();
      mDb->addAcDbObject(mDb->mNamedObjectsDictId, root);
    }
    auto* root = pfPeek<AcDbDictionary>(mDb->mNamedObjectsDictId);
    AcDbObjectId groups;
    if (root->getAt("ACAD_GROUP", groups) != Acad::eOk) {
      reserveNextHandle();
      if (!root->pfWriter()) root->pfOpen(AcDb::kForWrite);
      root->setAt("ACAD_GROUP", new AcDbDictionary, groups);
    }
    mDb->mGroupDictId = groups;
    readHeader();
  }
  // Every object made here is still open for write: close them all, quietly.
  uint64_t seed = mMaxHandle + 1;
  if (const auto it = mHeader.find("$HANDSEED"); it != mHeader.end() && !it->second.empty())
    seed = std::max(seed, AcDbHandle(it->second[0].value().data()).pfValue());
  for (const auto& [handle, stub] : mDb->pfObjectTable().stubs()) {
    seed = std::max(seed, handle + 1);
    while (stub->object != nullptr && stub->object->pfWriter()) stub->object->close();
  }
  mDb->pfObjectTable().pfSetNextHandle(seed);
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
  std::swap(a.mUcsOrg, b.mUcsOrg);
  std::swap(a.mUcsXDir, b.mUcsXDir);
  std::swap(a.mUcsYDir, b.mUcsYDir);
}

void PfObjectTable::pfSwap(PfObjectTable& other) {
  pfSpatialForget(mDb);
  pfSpatialForget(other.mDb);
  std::swap(mNextHandle, other.mNextHandle);
  std::swap(mByHandle, other.mByHandle);
  for (auto& [handle, stub] : mByHandle) stub->database = mDb;
  for (auto& [handle, stub] : other.mByHandle) stub->database = other.mDb;
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const char* dxfFilename, const char*) {
  std::string path;
  if (dxfFilename == nullptr || !PfHostPath(dxfFilename, path)) return Acad::eInvalidInput;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return Acad::eFileNotFound;
  std::string text;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    text.resize(size > 0 ? size_t(size) : 0);
    std::rewind(file);
  }
  const size_t read = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  if (read != text.size()) return Acad::eFileAccessErr;
  return pfLoadDxfText(std::move(text));
}

Acad::ErrorStatus AcDbDatabase::pfLoadDxfText(std::string text) {
  // Read into a fresh database; the drawing takes the result only when all of it loaded.
  auto* fresh = new AcDbDatabase(false, true);
  const Acad::ErrorStatus es = PfDxfLoader(fresh).load(std::move(text));
  if (es == Acad::eOk) PfDxfLoader::swapContents(*this, *fresh);
  delete fresh;
  return es;
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const char* fileName, int, bool, const char*) {
  const Acad::ErrorStatus es = dxfIn(fileName);
  if (es == Acad::eOk) pfSetFilename(fileName);
  return es;
}
