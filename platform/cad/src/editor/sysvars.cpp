// acedGetVar and acedSetVar: the host's system variables with their types. Variables kept in the drawing are read
// from and written to the working database; the others are the session's, with the values a headless host shows
// (a 1024 x 768 drawing window, the plan view of the world).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "acdocman.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "db/objecttable.h"
#include "db/rbvalue.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "pfdbaccess.h"
#include "pfhostaccess.h"
#include "sysvars.h"
#include "viewquery.h"

namespace {

// One variable's value, tagged by type. Scalars use number[0], points use all three numbers, and
// text counts only for RTSTR. A double holds every 16-bit and 32-bit integer exactly, so one array
// serves all numeric types. The readOnly flag is tested only by acedSetVar; readers ignore it.
struct Value {
  short type = RTSHORT;  // RTSHORT, RTLONG, RTREAL, RTPOINT, RT3DPOINT, RTSTR
  double number[3] = {0, 0, 0};
  std::string text;
  bool readOnly = false;
};

Value shortValue(int v, bool readOnly = false) {
  Value value;
  value.type = RTSHORT;
  value.number[0] = v;
  value.readOnly = readOnly;
  return value;
}

Value realValue(double v) {
  Value value;
  value.type = RTREAL;
  value.number[0] = v;
  return value;
}

Value pointValue(short type, double x, double y, double z = 0.0, bool readOnly = false) {
  Value value;
  value.type = type;
  value.number[0] = x, value.number[1] = y, value.number[2] = z;
  value.readOnly = readOnly;
  return value;
}

// Wraps a value built by a helper that has no read-only parameter, such as realValue. It works on
// its own copy, so the argument is left alone.
Value readOnly(Value value) {
  value.readOnly = true;
  return value;
}

// The text is copied into the Value, so a pointer into a temporary string may be passed; it must
// not be null.
Value textValue(const char* text, bool readOnly = false) {
  Value value;
  value.type = RTSTR;
  value.text = text;
  value.readOnly = readOnly;
  return value;
}

// Folds ASCII letters only, independent of locale. Both the map keys and the names compared in
// readDrawing are upper case, so "clayer" reaches CLAYER only through this. The name must not be
// null; lookUp and acedSetVar test for that first.
std::string upper(const char* name) {
  std::string text = name;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The session's variables; the view follows acedSetCurrentView.
std::map<std::string, Value>& session() {
  // Built on the first call and then shared by reference, so a change lasts as long as the process
  // and does not depend on which drawing is current. New keys must be in upper case or lookUp will
  // not find them.
  static std::map<std::string, Value> vars = {
      {"ACADVER", textValue("16.2", true)},
      {"APERTURE", shortValue(10)},
      {"ATTDIA", shortValue(0)},
      {"ATTREQ", shortValue(1)},
      {"BACKZ", readOnly(realValue(0.0))},
      {"BLIPMODE", shortValue(0)},
      {"CMDACTIVE", shortValue(0, true)},
      {"CMDECHO", shortValue(1)},
      {"CVPORT", shortValue(2)},
      {"DBMOD", shortValue(0, true)},
      {"DELOBJ", shortValue(1)},
      {"DIMSCALE", realValue(1.0)},
      {"DRAGMODE", shortValue(2)},
      {"ERRNO", shortValue(0)},
      {"EXPERT", shortValue(0)},
      {"FILEDIA", shortValue(1)},
      {"FRONTZ", readOnly(realValue(0.0))},
      {"GRIDMODE", shortValue(0)},
      {"HIGHLIGHT", shortValue(1)},
      {"LASTPOINT", pointValue(RT3DPOINT, 0, 0)},
      {"LENSLENGTH", readOnly(realValue(50.0))},
      {"LWDISPLAY", shortValue(0)},
      {"MIRRTEXT", shortValue(0)},
      {"NOMUTT", shortValue(0)},
      {"ORTHOMODE", shortValue(0)},
      {"OSMODE", shortValue(4133)},
      {"PEDITACCEPT", shortValue(0)},
      {"PICKADD", shortValue(1)},
      {"PICKAUTO", shortValue(1)},
      {"PICKBOX", shortValue(3)},
      {"PICKFIRST", shortValue(1)},
      {"PICKSTYLE", shortValue(1)},
      {"PROXYNOTICE", shortValue(1)},
      {"QAFLAGS", shortValue(0)},
      {"SNAPMODE", shortValue(0)},
      {"TARGET", pointValue(RT3DPOINT, 0, 0, 0, true)},
      {"TILEMODE", shortValue(1)},
      {"UCSICON", shortValue(1)},
      {"VIEWDIR", pointValue(RT3DPOINT, 0, 0, 1, true)},
      {"VIEWMODE", shortValue(0, true)},
      {"VIEWTWIST", readOnly(realValue(0.0))},
      {"WORLDUCS", shortValue(1, true)},
  };
  return vars;
}

// May be null when no drawing is current; readDrawing and writeDrawing both test for it.
AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// Gives an empty string when the id leads to no symbol table record, so the variable still reads
// as text and does not fail.
std::string recordName(const AcDbObjectId& id) {
  const auto* record = pfPeek<AcDbSymbolTableRecord>(id);
  return record != nullptr ? PfDbAccess::name(record) : std::string();
}

// The variables kept in the drawing; false when name is none of them or there is no drawing.
bool readDrawing(const std::string& name, Value& value) {
  // Values are fetched from the database on each call and nothing is cached, so switching the
  // working database changes the answers at once.
  AcDbDatabase* db = working();
  if (db == nullptr) return false;
  if (name == "CLAYER")
    value = textValue(recordName(db->clayer()).c_str());
  else if (name == "TEXTSTYLE")
    value = textValue(recordName(db->textstyle()).c_str());
  else if (name == "CELTYPE")
    value = textValue(recordName(db->celtype()).c_str());
  else if (name == "PDMODE")
    value = shortValue(db->pdmode());
  else if (name == "PDSIZE")
    value = realValue(db->pdsize());
  else if (name == "LUNITS")
    value = shortValue(db->lunits());
  else if (name == "LUPREC")
    value = shortValue(db->luprec());
  else if (name == "AUNITS")
    value = shortValue(db->aunits());
  else if (name == "AUPREC")
    value = shortValue(db->auprec());
  else if (name == "INSUNITS")
    value = shortValue(int(db->insunits()));
  else if (name == "LTSCALE")
    value = realValue(db->ltscale());
  else if (name == "CELTSCALE")
    value = realValue(db->celtscale());
  else if (name == "TEXTSIZE")
    value = realValue(db->textsize());
  else if (name == "THICKNESS")
    value = realValue(db->thickness());
  else if (name == "ELEVATION")
    value = realValue(db->elevation());
  else if (name == "PLINEWID")
    value = realValue(db->plinewid());
  else if (name == "CELWEIGHT")
    value = shortValue(int(db->celweight()));
  else if (name == "UCSORG")
    value = pointValue(RT3DPOINT, db->ucsorg().x, db->ucsorg().y, db->ucsorg().z, true);
  else if (name == "UCSXDIR")
    value = pointValue(RT3DPOINT, db->ucsxdir().x, db->ucsxdir().y, db->ucsxdir().z, true);
  else if (name == "UCSYDIR")
    value = pointValue(RT3DPOINT, db->ucsydir().x, db->ucsydir().y, db->ucsydir().z, true);
  else if (name == "DWGNAME" || name == "DWGPREFIX") {
    const char* file = "";
    db->getFilename(file);
    // An unnamed drawing reads as DWGNAME "Drawing1.dwg" with an empty DWGPREFIX, since the
    // fallback has no separator.
    std::string path = file != nullptr && *file ? file : "Drawing1.dwg";
    // Either kind of slash ends the folder part. For "C:\jobs\a.dwg" cut is 7: DWGNAME takes the
    // text from 8, "a.dwg", and DWGPREFIX the first 8 characters, "C:\jobs\", keeping the
    // separator.
    const size_t cut = path.find_last_of("\\/");
    value = textValue(name == "DWGNAME" ? path.substr(cut == std::string::npos ? 0 : cut + 1).c_str()
                                        : (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)).c_str(),
                      true);
  } else if (name == "EXTMIN" || name == "EXTMAX") {
    // The extents are gathered anew from every entity in model space, so reading EXTMIN or EXTMAX
    // costs time in proportion to the drawing's size, and reading both walks it twice.
    AcDbExtents extents;
    if (auto* space = pfPeek<AcDbBlockTableRecord>(PfDbAccess::modelSpaceId(db)))
      for (const AcDbObjectId& id : PfDbAccess::entities(space)) {
        AcDbExtents own;
        const auto* entity = pfPeek<AcDbEntity>(id);
        // Erased entities and those that cannot report extents are passed over, so a single
        // failure does not spoil the result.
        if (entity != nullptr && !id.isErased() && entity->getGeomExtents(own) == Acad::eOk) extents.addExt(own);
      }
    // With nothing measured, the minimum is 1e20 and the maximum -1e20. The minimum lying above
    // the maximum tells a caller that the drawing is empty.
    const AcGePoint3d corner = PfDbAccess::isEmpty(extents) ? AcGePoint3d(name == "EXTMIN" ? 1e20 : -1e20, 0, 0)
                               : name == "EXTMIN"           ? extents.minPoint()
                                                            : extents.maxPoint();
    // The empty placeholder carries its number in x alone, so x is repeated for y and z to give
    // (1e20, 1e20, 1e20) or its negative.
    value = pointValue(RT3DPOINT, corner.x, PfDbAccess::isEmpty(extents) ? corner.x : corner.y,
                       PfDbAccess::isEmpty(extents) ? corner.x : corner.z, true);
  } else
    return false;
  return true;
}

// Takes over a table the caller has opened and closes it even when the name is null; left open, it
// would block later writers. The status of getAt is dropped, so callers judge success by the id.
AcDbObjectId findRecord(AcDbSymbolTable* table, const char* name) {
  AcDbObjectId id;
  if (table != nullptr && name != nullptr) table->getAt(name, id);
  if (table != nullptr) table->close();
  return id;
}

// RTNORM, RTERROR (not a drawing variable: not handled), or RTREJ-like refusals as RTERROR with handled set.
bool writeDrawing(const std::string& name, const resbuf& rb, int& status) {
  // The return value says whether the name was handled, and status is set only when it is true.
  // Without a drawing the result is false; acedSetVar then searches the session map, which has
  // none of these names, and ends in RTERROR.
  AcDbDatabase* db = working();
  if (db == nullptr) return false;
  // Returns true whatever the outcome, so that "return done(...)" both records the status and
  // marks the name as handled.
  auto done = [&status](Acad::ErrorStatus es) {
    status = es == Acad::eOk ? RTNORM : RTERROR;
    return true;
  };
  // Types are matched strictly, with no conversion: an integer given for LTSCALE misses its branch
  // and is refused by the probe at the end.
  const bool isShort = rb.restype == RTSHORT, isReal = rb.restype == RTREAL, isText = rb.restype == RTSTR;
  if (name == "CLAYER" && isText) {
    AcDbLayerTable* table = nullptr;
    db->getLayerTable(table, AcDb::kForRead);
    const AcDbObjectId id = findRecord(table, rb.resval.rstring);
    // Here the record itself is needed, not just its id, because the frozen flag decides.
    const auto* layer = pfPeek<AcDbLayerTableRecord>(id);
    // The host will not make a frozen layer current.
    return done(layer == nullptr || layer->isFrozen() ? Acad::eInvalidInput : db->setClayer(id));
  }
  if (name == "TEXTSTYLE" && isText) {
    AcDbTextStyleTable* table = nullptr;
    db->getTextStyleTable(table, AcDb::kForRead);
    const AcDbObjectId id = findRecord(table, rb.resval.rstring);
    return done(id.isNull() ? Acad::eInvalidInput : db->setTextstyle(id));
  }
  if (name == "CELTYPE" && isText) {
    AcDbLinetypeTable* table = nullptr;
    db->getLinetypeTable(table, AcDb::kForRead);
    const AcDbObjectId id = findRecord(table, rb.resval.rstring);
    return done(id.isNull() ? Acad::eInvalidInput : db->setCeltype(id));
  }
  // For the plain numeric variables no range is tested here; the status of the database setter
  // decides.
  if (name == "PDMODE" && isShort) return done(db->setPdmode(rb.resval.rint));
  if (name == "PDSIZE" && isReal) return done(db->setPdsize(rb.resval.rreal));
  if (name == "LUNITS" && isShort) return done(db->setLunits(rb.resval.rint));
  if (name == "LUPREC" && isShort) return done(db->setLuprec(rb.resval.rint));
  if (name == "AUNITS" && isShort) return done(db->setAunits(rb.resval.rint));
  if (name == "AUPREC" && isShort) return done(db->setAuprec(rb.resval.rint));
  if (name == "INSUNITS" && isShort) return done(db->setInsunits(AcDb::UnitsValue(rb.resval.rint)));
  // Scales and text size must be above zero. Written as "> 0", the test also turns away NaN, which
  // compares false.
  if (name == "LTSCALE" && isReal)
    return done(rb.resval.rreal > 0 ? db->setLtscale(rb.resval.rreal) : Acad::eInvalidInput);
  if (name == "CELTSCALE" && isReal)
    return done(rb.resval.rreal > 0 ? db->setCeltscale(rb.resval.rreal) : Acad::eInvalidInput);
  if (name == "TEXTSIZE" && isReal)
    return done(rb.resval.rreal > 0 ? db->setTextsize(rb.resval.rreal) : Acad::eInvalidInput);
  if (name == "THICKNESS" && isReal) return done(db->setThickness(rb.resval.rreal));
  if (name == "ELEVATION" && isReal) return done(db->setElevation(rb.resval.rreal));
  // Unlike the scales, a width of zero is accepted.
  if (name == "PLINEWID" && isReal)
    return done(rb.resval.rreal >= 0 ? db->setPlinewid(rb.resval.rreal) : Acad::eInvalidInput);
  if (name == "CELWEIGHT" && isShort) return done(db->setCelweight(AcDb::LineWeight(rb.resval.rint)));
  // Reached when no branch above took the name with this type. If the name can be read from the
  // drawing it belongs there, so the write is refused instead of passing to the session map.
  // Setting DWGNAME ends here, as does LUNITS given a real.
  Value probe;
  if (readDrawing(name, probe)) {
    status = RTERROR;  // read-only, or a value of the wrong type
    return true;
  }
  return false;
}

// Converts to the host's form. Text is copied into a new host string, because the Value it comes
// from is a local of acedGetVar and is gone when the caller reads the result.
resbuf toResbuf(const Value& value) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = value.type;
  switch (value.type) {
    case RTSHORT:
      rb.resval.rint = short(value.number[0]);
      break;
    case RTLONG:
      rb.resval.rlong = int32_t(value.number[0]);
      break;
    case RTREAL:
      rb.resval.rreal = value.number[0];
      break;
    case RTPOINT:
    case RT3DPOINT:
      for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = value.number[i];
      break;
    default:
      rb.resval.rstring = pfNewHostString(value.text.c_str());
      break;
  }
  return rb;
}

// Holds the one callback that supplies the view, null until pfSetViewQuery is called. It is
// returned by reference so that the same function serves for reading and for setting.
PfViewQuery& viewQuery() {
  static PfViewQuery query = nullptr;
  return query;
}

// With no callback set, the defaults of PfViewState stand in for a real window.
PfViewState currentView() {
  PfViewState state;
  if (viewQuery() != nullptr) viewQuery()(state);
  return state;
}

// The drawing window's size in pixels and the part of the drawing it shows.
bool readView(const std::string& name, Value& value) {
  // These three are computed from the current view on each read and have no entry in the session
  // map, so acedSetVar finds nothing to change and returns RTERROR.
  if (name == "SCREENSIZE") {
    const PfViewState view = currentView();
    value = pointValue(RTPOINT, view.widthPixels, view.heightPixels, 0, true);
  } else if (name == "VIEWCTR") {
    const AcGePoint3d centre = currentView().center;
    value = pointValue(RT3DPOINT, centre.x, centre.y, centre.z, true);
  } else if (name == "VIEWSIZE") {
    value = readOnly(realValue(currentView().height));
  } else {
    return false;
  }
  return true;
}

// The support path's folders, each ending in a separator, joined by ";".
bool readSupportPath(const std::string& name, Value& value) {
  if (name != "ACADPREFIX") return false;
  std::string text;
  for (const std::string& folder : PfHostAccess::supportPath(acdbHostApplicationServices())) {
    // An empty entry would otherwise turn into a lone separator, which reads as the root folder.
    if (folder.empty()) continue;
    text += folder;
    // Folders "C:\a" and "C:\b\" give "C:\a\;C:\b\;": the missing separator is added, an existing
    // one is not doubled, and the list ends in ";".
    if (folder.back() != '\\') text += '\\';
    text += ';';
  }
  value = textValue(text.c_str(), true);
  return true;
}

// The one read path behind acedGetVar and the pfSysVar functions. The computed sources are asked
// first and the session map last. The caller gets a copy, so changing it does not change the
// variable.
bool lookUp(const char* sym, Value& value) {
  if (sym == nullptr) return false;
  const std::string name = upper(sym);
  if (readDrawing(name, value) || readView(name, value) || readSupportPath(name, value)) return true;
  auto it = session().find(name);
  if (it == session().end()) return false;
  value = it->second;
  return true;
}

}  // namespace

// Only the type and value of result are written, and only on success. Its rbnext stays as it was,
// and a string it held before is not released. For a text variable the caller receives the new
// string and must free it.
int acedGetVar(const char* sym, resbuf* result) {
  Value value;
  if (result == nullptr || !lookUp(sym, value)) return RTERROR;
  const resbuf rb = toResbuf(value);
  result->restype = rb.restype;
  result->resval = rb.resval;
  return RTNORM;
}

int acedSetVar(const char* sym, const resbuf* val) {
  if (sym == nullptr || val == nullptr) return RTERROR;
  const std::string name = upper(sym);
  int status = RTERROR;
  if (writeDrawing(name, *val, status)) return status;
  // Uses find, not the index operator, so that an unknown name is refused and not added as a new
  // variable.
  auto it = session().find(name);
  if (it == session().end() || it->second.readOnly) return RTERROR;
  Value& value = it->second;
  // The value must have the variable's type; a 2D point may be given for a 3D one and the reverse.
  const bool points =
      (value.type == RTPOINT || value.type == RT3DPOINT) && (val->restype == RTPOINT || val->restype == RT3DPOINT);
  // No conversion between numeric types: a short given for DIMSCALE is an error, and the old value
  // stays.
  if (val->restype != value.type && !points) return RTERROR;
  switch (value.type) {
    case RTSHORT:
      value.number[0] = val->resval.rint;
      break;
    case RTLONG:
      value.number[0] = val->resval.rlong;
      break;
    case RTREAL:
      // Infinity and NaN are turned away before the store, so the previous value survives.
      if (!std::isfinite(val->resval.rreal)) return RTERROR;
      value.number[0] = val->resval.rreal;
      break;
    case RTSTR:
      value.text = val->resval.rstring != nullptr ? val->resval.rstring : "";
      break;
    default:
      // The variable keeps its own type: LASTPOINT set from a 2D point still reads back as
      // RT3DPOINT.
      for (int i = 0; i < 3; ++i) value.number[i] = val->resval.rpoint[i];
      break;
  }
  return RTNORM;
}

// On failure number is left untouched, so a caller can preset a default. The value is taken
// straight from the Value, which avoids allocating a host string when the name turns out to be a
// text variable.
int pfSysVarReal(const char* name, double& number) {
  Value value;
  if (!lookUp(name, value) || value.type != RTREAL) return RTERROR;
  number = value.number[0];
  return RTNORM;
}

int pfSysVarShort(const char* name, short& number) {
  Value value;
  if (!lookUp(name, value) || value.type != RTSHORT) return RTERROR;
  number = short(value.number[0]);
  return RTNORM;
}

// Accepts both point types and fills three coordinates; for the 2D SCREENSIZE the third is 0.
int pfSysVarPoint(const char* name, double (&point)[3]) {
  Value value;
  if (!lookUp(name, value) || (value.type != RTPOINT && value.type != RT3DPOINT)) return RTERROR;
  for (int i = 0; i < 3; ++i) point[i] = value.number[i];
  return RTNORM;
}

// Converts the pick box from pixels to drawing units using the view's height. With PICKBOX 3 and a
// view 1536 units high on 768 pixels, the tolerance is 3 * 1536 / 768 = 6. The preset 3 applies if
// the variable cannot be read, and the lower bound of 1 prevents division by zero when the window
// has no height.
double pfPickTolerance() {
  short pickbox = 3;
  pfSysVarShort("PICKBOX", pickbox);
  const PfViewState view = currentView();
  return pickbox * view.height / std::max(1, view.heightPixels);
}

// Replaces the previous callback; passing null returns to the default view.
void pfSetViewQuery(PfViewQuery query) { viewQuery() = query; }

// Writes to the map directly, because acedSetVar refuses these read-only names. Each entry is
// replaced whole, so the read-only flag has to be given again or the variable would become
// writable.
void pfSetViewVars(const AcGeVector3d& direction, const AcGePoint3d& target, double twist, double lensLength,
                   double frontZ, double backZ) {
  session()["LENSLENGTH"] = readOnly(realValue(lensLength));
  session()["FRONTZ"] = readOnly(realValue(frontZ));
  session()["BACKZ"] = readOnly(realValue(backZ));
  session()["VIEWDIR"] = pointValue(RT3DPOINT, direction.x, direction.y, direction.z, true);
  session()["TARGET"] = pointValue(RT3DPOINT, target.x, target.y, target.z, true);
  session()["VIEWTWIST"] = readOnly(realValue(twist));
}
