// Writing a drawing as DXF text (AC1018, GBK text with $DWGCODEPAGE ANSI_936): every object files its own items
// through a text filer that turns ids into handles; the writer adds the sections and tables other tools need.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <algorithm>
#include "acutads.h"
#include "db/objecttable.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbpolyold.h"
#include "dbsymtb.h"
#include "dxfcodes.h"
#include "dxfproxy.h"
#include "dxfwrite.h"
#include "pfdbaccess.h"
#include "pfdrawingchanges.h"
#include "pflog.h"
#include "pfpath.h"

namespace {

const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

std::string handleText(uint64_t value) {
  char text[17];
  AcDbHandle(value).getIntoAsciiBuffer(text);
  return text;
}

// The model space's extents, as other programs open a drawing at them; an empty model space gives the host's
// empty box (1e20 down to -1e20).
AcDbExtents modelExtents(AcDbDatabase* db) {
  AcDbExtents all;
  if (auto* model = pfPeek<AcDbBlockTableRecord>(PfDbAccess::modelSpaceId(db)))
    for (const AcDbObjectId& id : PfDbAccess::entities(model)) {
      AcDbExtents own;
      auto* ent = pfPeek<AcDbEntity>(id);
      if (ent != nullptr && !id.isErased() && ent->getGeomExtents(own) == Acad::eOk) all.addExt(own);
    }
  return all;
}

}  // namespace

void PfDxfTextFiler::flush() {
  if (mSink == nullptr || mOut.empty()) return;
  if (std::fwrite(mOut.data(), 1, mOut.size(), mSink) != mOut.size()) mFailed = true;
  mFlushed += mOut.size();
  mOut.clear();
}

void PfDxfTextFiler::group(int code, std::string_view value) {
  // The code right-aligned in three columns, as DXF writers put it.
  char digits[16];
  const size_t n = size_t(std::to_chars(digits, digits + sizeof digits, code).ptr - digits);
  if (n < 3) mOut.append(3 - n, ' ');
  mOut.append(digits, n);
  mOut.push_back('\n');
  mOut.append(value);
  mOut.push_back('\n');
  if (mSink != nullptr && mOut.size() >= (1u << 20)) flush();
}

void PfDxfTextFiler::real(int code, double value) {
  char text[32];
  // Whole numbers (most zeros and ones of a drawing) need not go through the shortest-digits search.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char* end = std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr;
    if (value == 0 && std::signbit(value)) end = std::copy_n("-0", 2, text);
    *end++ = '.';
    *end++ = '0';
    group(code, std::string_view(text, size_t(end - text)));
    return;
  }
  auto result = std::to_chars(text, text + sizeof text, value);
  std::string_view shown(text, size_t(result.ptr - text));
  // Other readers expect a decimal point or exponent in a real.
  if (shown.find_first_of(".eEn") == std::string_view::npos) {
    *result.ptr++ = '.';
    *result.ptr++ = '0';
    shown = std::string_view(text, size_t(result.ptr - text));
  }
  group(code, shown);
}

void PfDxfTextFiler::integer(int code, long long value) {
  char text[24];
  group(code, std::string_view(text, size_t(std::to_chars(text, text + sizeof text, value).ptr - text)));
}

void PfDxfTextFiler::beginRecord(const char* type) {
  // What depends on the record type is worked out once per type.
  auto known = mTraits.find(type);
  if (known == mTraits.end()) {
    const std::string kind = type;
    RecordTraits traits;
    for (int code = 50; code <= 52; ++code) traits.degrees |= pfDxfIsDegrees(kind, code) ? 1u << (code - 50) : 0u;
    for (int code = 10; code <= 13; ++code) traits.flat |= pfDxfIsPoint2d(kind, code) ? 1u << (code - 10) : 0u;
    known = mTraits.emplace(kind, traits).first;
  }
  mDegrees = known->second.degrees;
  mFlat = known->second.flat;
  mHatch = std::strcmp(type, "HATCH") == 0;
  mDimStyle = std::strcmp(type, "DIMSTYLE") == 0;
  mPointCount = 0;
  group(0, type);
}

Acad::ErrorStatus PfDxfTextFiler::writeItem(const resbuf& item) {
  // A dimension style's handle goes in group 105, as group 5 of its record is a dimension variable.
  const int code = mDimStyle && item.restype == AcDb::kDxfHandle ? 105 : item.restype;
  if (code == AcDb::kDxfXDataStart) return Acad::eOk;  // a file has no -3 group; the 1001 groups mark extended data
  switch (pfDxfValueOf(code)) {
    case PfRbValue::String:
      group(code, item.resval.rstring != nullptr ? item.resval.rstring : "");
      break;
    case PfRbValue::Real:
      real(code, code >= 50 && code <= 52 && (mDegrees & (1u << (code - 50))) ? item.resval.rreal * kDegreesPerRadian
                                                                              : item.resval.rreal);
      break;
    case PfRbValue::Point: {
      // A hatch's first point is its elevation point; its boundary points are 2D.
      const bool flat =
          code >= 10 && code <= 13 && (mFlat & (1u << (code - 10))) && !(mHatch && code == 10 && mPointCount == 0);
      if (code == 10) ++mPointCount;
      real(code, item.resval.rpoint[0]);
      real(pfDxfYCode(code), item.resval.rpoint[1]);
      if (!flat) real(pfDxfZCode(code), item.resval.rpoint[2]);
      break;
    }
    case PfRbValue::Short:
      integer(code, item.resval.rint);
      break;
    case PfRbValue::Long:
      integer(code, item.resval.rlong);
      break;
    case PfRbValue::Int64:
      integer(code, item.resval.mnInt64);
      break;
    case PfRbValue::Binary: {
      static const char digits[] = "0123456789ABCDEF";
      std::string hex;
      for (int i = 0; i < item.resval.rbinary.clen; ++i) {
        const auto byte = static_cast<unsigned char>(item.resval.rbinary.buf[i]);
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
      }
      group(code, hex);
      break;
    }
    case PfRbValue::Name: {
      AcDbObjectId id;
      id.setFromOldId(item.resval.rlname[0]);
      AcDbStub* stub = id;
      if (stub != nullptr && stub->database == mDb && !stub->handle.isNull())
        group(code, handleText(Adesk::UInt64(stub->handle)));
      else if (code == AcDb::kDxfSoftPointerId)
        group(code, "0");  // an owner outside the file: the root dictionary's
      break;
    }
    default:
      return Acad::eInvalidDxfCode;
  }
  return Acad::eOk;
}

namespace {

// The sections around the objects' own items.
class DxfWriter {
 public:
  DxfWriter(AcDbDatabase* db, FILE* sink)
      : mDb(db), mBody(db, sink), mSink(sink), mNextHandle(Adesk::UInt64(db->handseed())) {}
  // The whole file; false when the file could not be written. $HANDSEED, which counts the handles given out
  // while writing, is written as sixteen digits first and filled in at the end.
  bool write();
  std::string takeText() { return mBody.takeText(); }

 private:
  std::string fresh() { return handleText(mNextHandle++); }
  void object(const AcDbObject* obj);
  void entity(const AcDbEntity* ent, const char* layer);
  void sequenceEnd(const AcDbEntity* owner, const char* layer);
  void header(PfDxfTextFiler& out);
  void classes();
  void tables();
  void table(const char* name, const AcDbObjectId& id);
  void emptyTable(const char* name, const std::string& handle);
  void blocks();
  void block(const AcDbBlockTableRecord* record, bool withEntities);
  // The entity groups that open a BLOCK or ENDBLK record, always on layer "0".
  void blockMarker(const char* record, const char* subclass, const std::string& owner, bool paper);
  void entities(const AcDbBlockTableRecord* record);
  void objects();

  AcDbDatabase* mDb;
  PfDxfTextFiler mBody;
  FILE* mSink;
  uint64_t mNextHandle;
  size_t mHandseedAt = 0;
};

// The record classes that file no items of their own still need their subclass and name in a file.
const char* bareRecordSubclass(const AcDbObject* obj) {
  if (AcDbRegAppTableRecord::cast(obj) != nullptr) return "AcDbRegAppTableRecord";
  if (AcDbViewTableRecord::cast(obj) != nullptr) return "AcDbViewTableRecord";
  if (AcDbUCSTableRecord::cast(obj) != nullptr) return "AcDbUCSTableRecord";
  return nullptr;
}

void DxfWriter::object(const AcDbObject* obj) {
  mBody.beginRecord(pfDxfRecordName(obj));
  const char* subclass = bareRecordSubclass(obj);
  if (subclass == nullptr) {
    obj->dxfOut(&mBody);
    return;
  }
  obj->dxfOutFields(&mBody);
  mBody.group(100, subclass);
  mBody.group(2, PfDbAccess::name(AcDbSymbolTableRecord::cast(obj)));
  mBody.integer(70, 0);
  if (resbuf* xdata = obj->xData()) {
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) mBody.writeItem(*rb);
    acutRelRb(xdata);
  }
}

void DxfWriter::sequenceEnd(const AcDbEntity* owner, const char* layer) {
  mBody.beginRecord("SEQEND");
  mBody.group(5, fresh());
  AcDbStub* stub = PfDbAccess::stub(owner);
  mBody.group(330, handleText(Adesk::UInt64(stub->handle)));
  mBody.group(100, "AcDbEntity");
  mBody.group(8, layer);
}

void DxfWriter::entity(const AcDbEntity* ent, const char* layer) {
  object(ent);
  std::vector<AcDbObjectId> subs;
  if (auto* insert = AcDbBlockReference::cast(ent))
    subs = PfDbAccess::attributes(insert);
  else if (auto* poly = AcDbPolylineBase::cast(ent))
    subs = PfDbAccess::vertexIds(poly);
  else
    return;
  if (subs.empty() && AcDbBlockReference::cast(ent) != nullptr) return;
  for (const AcDbObjectId& id : subs)
    if (auto* sub = pfPeek<AcDbEntity>(id); sub != nullptr && !id.isErased()) object(sub);
  sequenceEnd(ent, layer);
}

void DxfWriter::entities(const AcDbBlockTableRecord* record) {
  for (const AcDbObjectId& id : PfDbAccess::entities(record)) {
    auto* ent = pfPeek<AcDbEntity>(id);
    if (ent == nullptr || id.isErased()) continue;
    auto* layer = pfPeek<AcDbLayerTableRecord>(ent->layerId());
    entity(ent, layer != nullptr ? PfDbAccess::name(layer).c_str() : "0");
  }
}

void DxfWriter::header(PfDxfTextFiler& out) {
  auto name = [](const AcDbObjectId& id, const char* dflt) -> std::string {
    auto* rec = pfPeek<AcDbSymbolTableRecord>(id);
    return rec != nullptr ? PfDbAccess::name(rec) : dflt;
  };
  out.group(0, "SECTION");
  out.group(2, "HEADER");
  out.group(9, "$ACADVER");
  out.group(1, "AC1018");
  out.group(9, "$DWGCODEPAGE");
  out.group(3, "ANSI_936");
  out.group(9, "$INSBASE");
  out.real(10, 0);
  out.real(20, 0);
  out.real(30, 0);
  out.group(9, "$INSUNITS");
  out.integer(70, mDb->insunits());
  const AcDbExtents extents = modelExtents(mDb);
  const std::pair<const char*, AcGePoint3d> corners[] = {{"$EXTMIN", extents.minPoint()},
                                                         {"$EXTMAX", extents.maxPoint()}};
  for (const auto& [var, corner] : corners) {
    out.group(9, var);
    out.real(10, corner.x);
    out.real(20, corner.y);
    out.real(30, corner.z);
  }
  const std::pair<const char*, AcGePoint2d> limits[] = {{"$LIMMIN", mDb->limmin()}, {"$LIMMAX", mDb->limmax()}};
  for (const auto& [var, corner] : limits) {
    out.group(9, var);
    out.real(10, corner.x);
    out.real(20, corner.y);
  }
  out.group(9, "$CLAYER");
  out.group(8, name(mDb->clayer(), "0"));
  out.group(9, "$CELTYPE");
  out.group(6, name(mDb->celtype(), "ByLayer"));
  out.group(9, "$TEXTSTYLE");
  out.group(7, name(mDb->textstyle(), "Standard"));
  out.group(9, "$DIMSTYLE");
  out.group(2, name(mDb->dimstyle(), "Standard"));
  const std::pair<const char*, double> reals[] = {{"$LTSCALE", mDb->ltscale()},     {"$CELTSCALE", mDb->celtscale()},
                                                  {"$TEXTSIZE", mDb->textsize()},   {"$THICKNESS", mDb->thickness()},
                                                  {"$ELEVATION", mDb->elevation()}, {"$PLINEWID", mDb->plinewid()},
                                                  {"$PDSIZE", mDb->pdsize()}};
  for (const auto& [var, value] : reals) {
    out.group(9, var);
    out.real(40, value);
  }
  const std::pair<const char*, int> shorts[] = {{"$LUNITS", mDb->lunits()},
                                                {"$LUPREC", mDb->luprec()},
                                                {"$AUNITS", mDb->aunits()},
                                                {"$AUPREC", mDb->auprec()},
                                                {"$PDMODE", mDb->pdmode()},
                                                {"$UNITMODE", mDb->unitmode()},
                                                {"$CECOLOR", mDb->cecolor().colorIndex()}};
  for (const auto& [var, value] : shorts) {
    out.group(9, var);
    out.integer(var == std::string("$CECOLOR") ? 62 : 70, value);
  }
  out.group(9, "$CELWEIGHT");
  out.integer(370, mDb->celweight());
  out.group(9, "$HANDSEED");
  out.group(5, "");
  mHandseedAt = out.offset() - 1;
  out.buffer().insert(out.buffer().size() - 1, 16, '0');
  out.group(0, "ENDSEC");
}

void DxfWriter::classes() {
  // Custom classes (those outside the host's own DXF names) are announced with their C++ and DXF names.
  mBody.group(0, "SECTION");
  mBody.group(2, "CLASSES");
  std::vector<const AcRxClass*> seen;
  for (const auto& [handle, stub] : PfDbAccess::objectTable(mDb).stubs()) {
    if (stub->object == nullptr || stub->erased) continue;
    const AcRxClass* cls = stub->object->isA();
    if (cls->appName() == nullptr || cls->dxfName() == nullptr) continue;
    if (std::find(seen.begin(), seen.end(), cls) != seen.end()) continue;
    seen.push_back(cls);
    mBody.group(0, "CLASS");
    mBody.group(1, cls->dxfName());
    mBody.group(2, cls->name());
    mBody.group(3, cls->appName());
    mBody.integer(90, cls->proxyFlags());
    mBody.integer(91, 0);
    mBody.integer(280, 0);
    mBody.integer(281, AcDbEntity::cast(stub->object) != nullptr ? 1 : 0);
  }
  mBody.group(0, "ENDSEC");
}

void DxfWriter::table(const char* name, const AcDbObjectId& id) {
  auto* tab = pfPeek<AcDbSymbolTable>(id);
  if (tab == nullptr) return;
  mBody.beginRecord("TABLE");
  mBody.group(2, name);
  tab->dxfOut(&mBody);
  if (std::strcmp(name, "DIMSTYLE") == 0) mBody.group(100, "AcDbDimStyleTable");
  for (const AcDbObjectId& rec : PfDbAccess::records(tab))
    if (auto* obj = pfPeek<AcDbObject>(rec); obj != nullptr && !rec.isErased()) object(obj);
  mBody.group(0, "ENDTAB");
}

void DxfWriter::emptyTable(const char* name, const std::string& handle) {
  mBody.group(0, "TABLE");
  mBody.group(2, name);
  mBody.group(5, handle);
  mBody.group(330, "0");
  mBody.group(100, "AcDbSymbolTable");
  mBody.integer(70, 0);
  mBody.group(0, "ENDTAB");
}

void DxfWriter::tables() {
  mBody.group(0, "SECTION");
  mBody.group(2, "TABLES");
  emptyTable("VPORT", fresh());
  table("LTYPE", mDb->linetypeTableId());
  table("LAYER", mDb->layerTableId());
  table("STYLE", mDb->textStyleTableId());
  table("VIEW", mDb->viewTableId());
  table("UCS", mDb->UCSTableId());
  table("APPID", mDb->regAppTableId());
  table("DIMSTYLE", mDb->dimStyleTableId());
  table("BLOCK_RECORD", mDb->blockTableId());
  mBody.group(0, "ENDSEC");
}

void DxfWriter::blockMarker(const char* record, const char* subclass, const std::string& owner, bool paper) {
  mBody.beginRecord(record);
  mBody.group(5, fresh());
  mBody.group(330, owner);
  mBody.group(100, "AcDbEntity");
  if (paper) mBody.integer(67, 1);
  mBody.group(8, "0");
  mBody.group(100, subclass);
}

void DxfWriter::block(const AcDbBlockTableRecord* record, bool withEntities) {
  const std::string owner = handleText(Adesk::UInt64(PfDbAccess::stub(record)->handle));
  const bool paper = record->objectId() == PfDbAccess::paperSpaceId(mDb);
  blockMarker("BLOCK", "AcDbBlockBegin", owner, paper);
  mBody.group(2, PfDbAccess::name(record));
  int flags = 0;
  if (record->isAnonymous()) flags |= 1;
  if (record->hasAttributeDefinitions()) flags |= 2;
  mBody.integer(70, flags);
  const AcGePoint3d origin = record->origin();
  mBody.real(10, origin.x);
  mBody.real(20, origin.y);
  mBody.real(30, origin.z);
  mBody.group(3, PfDbAccess::name(record));
  mBody.group(1, "");
  if (withEntities) entities(record);
  blockMarker("ENDBLK", "AcDbBlockEnd", owner, paper);
}

void DxfWriter::blocks() {
  mBody.group(0, "SECTION");
  mBody.group(2, "BLOCKS");
  if (auto* tab = pfPeek<AcDbBlockTable>(mDb->blockTableId()))
    for (const AcDbObjectId& id : PfDbAccess::records(tab))
      if (auto* rec = pfPeek<AcDbBlockTableRecord>(id); rec != nullptr && !id.isErased())
        block(rec, id != PfDbAccess::modelSpaceId(mDb));
  mBody.group(0, "ENDSEC");
}

void DxfWriter::objects() {
  mBody.group(0, "SECTION");
  mBody.group(2, "OBJECTS");
  // The root dictionary comes first; then every other object that is not an entity or a table part.
  if (auto* root = pfPeek<AcDbObject>(mDb->namedObjectsDictionaryId())) object(root);
  for (const auto& [handle, stub] : PfDbAccess::objectTable(mDb).stubs()) {
    AcDbObject* obj = stub->object;
    if (obj == nullptr || stub->erased || AcDbObjectId(stub) == mDb->namedObjectsDictionaryId()) continue;
    if (AcDbEntity::cast(obj) != nullptr || AcDbSymbolTable::cast(obj) != nullptr ||
        AcDbSymbolTableRecord::cast(obj) != nullptr)
      continue;
    object(obj);
  }
  mBody.group(0, "ENDSEC");
}

bool DxfWriter::write() {
  header(mBody);
  classes();
  tables();
  blocks();
  mBody.group(0, "SECTION");
  mBody.group(2, "ENTITIES");
  if (auto* model = pfPeek<AcDbBlockTableRecord>(PfDbAccess::modelSpaceId(mDb))) entities(model);
  mBody.group(0, "ENDSEC");
  objects();
  mBody.group(0, "EOF");
  char seed[17];
  std::snprintf(seed, sizeof seed, "%016llX", static_cast<unsigned long long>(mNextHandle));
  if (mSink == nullptr) {
    mBody.buffer().replace(mHandseedAt, 16, seed, 16);
    return true;
  }
  mBody.flush();
  return !mBody.failed() && std::fseek(mSink, long(mHandseedAt), SEEK_SET) == 0 &&
         std::fwrite(seed, 1, 16, mSink) == 16;
}

}  // namespace

std::string pfDxfText(AcDbDatabase* db) {
  DxfWriter writer(db, nullptr);
  writer.write();
  return writer.takeText();
}

namespace {

// The temporary file a save writes beside the drawing and renames over it, so that a failed or killed save leaves
// the old drawing whole. It is locked while it lives: a second save of the same drawing (another host) is refused
// instead of writing into it, and one that nobody holds was left by a killed save and is removed.
class SaveTemporary {
 public:
  explicit SaveTemporary(const std::string& drawing) : mPath(drawing + ".pfsave") {}
  ~SaveTemporary() {
    if (mFile != nullptr) {
      if (!mRenamed) unlink(mPath.c_str());
      std::fclose(mFile);  // releases the lock
    }
  }
  SaveTemporary(const SaveTemporary&) = delete;
  SaveTemporary& operator=(const SaveTemporary&) = delete;

  // Creates the temporary with the owner, group and mode of the drawing it replaces (none: the user's, and what the
  // umask allows a new file); false when it cannot be made or another save holds it.
  bool create(const struct stat* replaced) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int fd =
          open(mPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, replaced != nullptr ? 0600 : 0666);
      if (fd >= 0) {
        // A save killed between creating and locking its temporary leaves it to the next save like any other.
        if (replaced != nullptr) keepOwner(fd, *replaced);
        const bool moded = replaced == nullptr || fchmod(fd, replaced->st_mode & 07777) == 0;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !moded || (mFile = fdopen(fd, "wb")) == nullptr) {
          close(fd);
          unlink(mPath.c_str());
          return false;
        }
        return true;
      }
      if (errno != EEXIST || !removeStale()) return false;
    }
    return false;
  }
  FILE* file() const { return mFile; }

  // Removes a temporary that no save holds; false when another save holds it.
  bool removeStale() {
    const int fd = open(mPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
      if (errno == ENOENT) return true;  // gone meanwhile
      // A link in its place is nobody's save.
      return errno == ELOOP && (unlink(mPath.c_str()) == 0 || errno == ENOENT);
    }
    const bool stale = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale) {
      PfLog("Save: %s was left by a save that did not end; it is removed", mPath.c_str());
      unlink(mPath.c_str());
    } else {
      PfLog("Save: %s is being written by another save", mPath.c_str());
    }
    close(fd);
    return stale;
  }

  // Flushes the text to the disk, renames the temporary over the drawing and flushes the folder, so that a power
  // cut leaves the old drawing or the new one.
  bool commit(const std::string& drawing) {
    if (std::fflush(mFile) != 0 || fsync(fileno(mFile)) != 0) return false;
    if (std::rename(mPath.c_str(), drawing.c_str()) != 0) return false;
    mRenamed = true;
    // A folder the user may not read cannot be flushed: the rename stands as the system keeps it.
    const std::string folder = drawing.substr(0, drawing.find_last_of('/') + 1);
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return true;
    const bool synced = fsync(dir) == 0;
    close(dir);
    return synced;
  }

 private:
  // The replaced drawing's owner and group where the system lets this user give them (a privileged user saving
  // someone else's drawing); else its group where the user belongs to it; else the user's own.
  static bool keepOwner(int fd, const struct stat& replaced) {
    return fchown(fd, replaced.st_uid, replaced.st_gid) == 0 || fchown(fd, uid_t(-1), replaced.st_gid) == 0;
  }

  std::string mPath;
  FILE* mFile = nullptr;
  bool mRenamed = false;
};

}  // namespace

bool pfIsReadOnlyFile(const std::string& hostPath) {
  struct stat status {};
  if (stat(hostPath.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
  return (status.st_mode & S_IWUSR) == 0 || access(hostPath.c_str(), W_OK) != 0;
}

std::string pfSavedFileOf(const std::string& hostPath) {
  std::error_code error;
  std::filesystem::path at = hostPath;
  for (int depth = 0; depth < 40 && std::filesystem::is_symlink(at, error); ++depth) {
    const std::filesystem::path named = std::filesystem::read_symlink(at, error);
    if (error) break;
    at = named.is_absolute() ? named : at.parent_path() / named;
  }
  return at.string();
}

void pfClearLeftSave(const std::string& hostPath) {
  std::string saved = pfSavedFileOf(hostPath);
  for (const std::string& drawing : {hostPath, saved}) {
    struct stat status {};
    if (lstat((drawing + ".pfsave").c_str(), &status) == 0) SaveTemporary(drawing).removeStale();
  }
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const char* fileName, int) {
  std::string given;
  if (fileName == nullptr || !PfHostPath(fileName, given)) return Acad::eInvalidInput;
  const std::string path = pfSavedFileOf(given);
  // A drawing replaced keeps its mode; a new one has what the umask allows.
  struct stat old {};
  const bool replacing = stat(path.c_str(), &old) == 0;
  if (replacing && pfIsReadOnlyFile(path)) return Acad::eFileAccessErr;
  SaveTemporary temporary(path);
  if (!temporary.create(replacing ? &old : nullptr)) return Acad::eFileAccessErr;
  if (!DxfWriter(this, temporary.file()).write() || !temporary.commit(path)) return Acad::eFileAccessErr;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const char* fileName) {
  const Acad::ErrorStatus es = dxfOut(fileName);
  if (es == Acad::eOk) {
    pfSetFilename(fileName);
    PfMarkDrawingSaved(this);
  }
  return es;
}
