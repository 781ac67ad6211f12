// The host's drawing commands: LINE, PLINE, CIRCLE, ARC, TEXT and INSERT, with their prompts.
#include <cmath>
#include <string>
#include <vector>

#include "acedads.h"
#include "dbapserv.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "editor/sysvars.h"
#include "hostcommands.h"
#include "pfeditorinput.h"

using hostcmd::append;
using hostcmd::cancelled;
using hostcmd::getPoint;

namespace {

// The next point of a chain of segments, or its options Close (once it can close) and Undo.
int nextPoint(const AcGePoint3d& last, bool canClose, AcGePoint3d& next) {
  // The keywords hold for the next input call alone, so they are set anew for each point.
  acedInitGet(0, canClose ? "Close Undo" : "Undo");
  return getPoint(&last,
                  canClose ? "\nSpecify next point or [Close/Undo]: " : "\nSpecify next point or [Undo]: ", next);
}

// Each segment goes into the drawing as soon as its end is given, so ending the command at any
// prompt keeps what was drawn. points holds one entry more than segments throughout.
void cmdLine() {
  AcGePoint3d first;
  if (getPoint(nullptr, "\nSpecify first point: ", first) != RTNORM) return;
  std::vector<AcGePoint3d> points{first};
  std::vector<AcDbObjectId> segments;
  for (;;) {
    AcGePoint3d next;
    // Close needs two segments: with fewer, the closing line would run back over the only one.
    const int status = nextPoint(points.back(), segments.size() >= 2, next);
    if (status != RTNORM && status != RTKWORD) return;
    if (status == RTKWORD) {
      char keyword[32] = "";
      acedGetInput(keyword);
      if (std::string(keyword) == "Close") {
        append(new AcDbLine(points.back(), points.front()));
        return;
      }
      // With no segment left, Undo changes nothing and the prompt returns; the first point stays.
      if (!segments.empty()) {  // Undo: the last segment goes
        AcDbEntity* last = nullptr;
        if (acdbOpenObject(last, segments.back(), AcDb::kForWrite) == Acad::eOk) {
          last->erase();
          last->close();
        }
        // Both lists shrink together even if the line could not be opened, so the next segment
        // starts from the point before.
        segments.pop_back();
        points.pop_back();
      }
      continue;
    }
    segments.push_back(append(new AcDbLine(points.back(), next)));
    points.push_back(next);
  }
}

// Unlike LINE, this gathers the points first and creates a single entity at the end, so Undo only
// has to drop a point.
void cmdPline() {
  AcGePoint3d start;
  if (getPoint(nullptr, "\nSpecify start point: ", start) != RTNORM) return;
  PfEditorWrite("\nCurrent line-width is 0.0000");
  std::vector<AcGePoint3d> points{start};
  bool closed = false;
  for (;;) {
    AcGePoint3d next;
    const int status = nextPoint(points.back(), points.size() >= 3, next);
    if (status == RTCAN) break;  // what was drawn stays, as the host keeps it
    if (status == RTNONE) break;
    if (status == RTKWORD) {
      char keyword[32] = "";
      acedGetInput(keyword);
      if (std::string(keyword) == "Close") {
        closed = true;
        break;
      }
      if (points.size() > 1) points.pop_back();
      continue;
    }
    points.push_back(next);
  }
  if (points.size() < 2) return;
  auto* pline = new AcDbPolyline;
  // The vertices are two-dimensional; the first point's z becomes the elevation of the whole
  // polyline, and the z of later points is dropped.
  for (unsigned int i = 0; i < points.size(); ++i) pline->addVertexAt(i, AcGePoint2d(points[i].x, points[i].y));
  pline->setClosed(closed);
  pline->setElevation(points.front().z);
  append(pline);
}

void cmdCircle() {
  AcGePoint3d center;
  if (getPoint(nullptr, "\nSpecify center point for circle: ", center) != RTNORM) return;
  ads_point from = {center.x, center.y, center.z};
  double radius = 0.0;
  acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, "Diameter");
  int status = acedGetDist(from, "\nSpecify radius of circle or [Diameter]: ", &radius);
  if (status == RTKWORD) {
    // The earlier limits were used up by the first call, so they are set again for the diameter.
    // An entered 10 is halved to a radius of 5.
    acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, nullptr);
    status = acedGetDist(from, "\nSpecify diameter of circle: ", &radius);
    radius /= 2.0;
  }
  if (cancelled(status) || status != RTNORM) return;
  append(new AcDbCircle(center, AcGeVector3d::kZAxis, radius));
}

// Radians from the x axis in the XY plane, between -pi and pi.
double angleOf(const AcGePoint3d& center, const AcGePoint3d& p) { return std::atan2(p.y - center.y, p.x - center.x); }

// The arc through three points, counter-clockwise from its start; false when they lie on one line.
bool arcThrough(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, AcDbArc*& arc) {
  // Four times the signed area of the triangle abc, positive when the points run
  // counter-clockwise. For (1, 0), (0, 1), (-1, 0) it is 4, and the centre comes out as (0, 0).
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  // Points on one line, or two that coincide, give no area; returning here avoids the division by
  // zero below and leaves arc untouched.
  if (std::fabs(d) < 1e-12) return false;
  const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  const AcGePoint3d center((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                           (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z);
  // An AcDbArc runs counter-clockwise from start to end angle, so for clockwise points the ends
  // are swapped; otherwise the arc would be the other part of the circle, missing b. From (-1, 0)
  // over (0, 1) to (1, 0), it runs from angle 0 to pi.
  const bool counterClockwise = d > 0;
  const AcGePoint3d& from = counterClockwise ? a : c;
  const AcGePoint3d& to = counterClockwise ? c : a;
  arc = new AcDbArc(center, center.distanceTo(a), angleOf(center, from), angleOf(center, to));
  return true;
}

void cmdArc() {
  acedInitGet(0, "Center");
  AcGePoint3d start;
  int status = getPoint(nullptr, "\nSpecify start point of arc or [Center]: ", start);
  if (status == RTKWORD) {
    AcGePoint3d center, end;
    if (getPoint(nullptr, "\nSpecify center point of arc: ", center) != RTNORM ||
        getPoint(&center, "\nSpecify start point of arc: ", start) != RTNORM ||
        getPoint(&center, "\nSpecify end point of arc: ", end) != RTNORM)
      return;
    // The end point gives only a direction: centre (0, 0), start (2, 0) and end (0, 5) make an arc
    // of radius 2 from 0 to pi / 2.
    append(new AcDbArc(center, center.distanceTo(start), angleOf(center, start), angleOf(center, end)));
    return;
  }
  if (status != RTNORM) return;
  AcGePoint3d second, end;
  if (getPoint(&start, "\nSpecify second point of arc: ", second) != RTNORM ||
      getPoint(&second, "\nSpecify end point of arc: ", end) != RTNORM)
    return;
  AcDbArc* arc = nullptr;
  if (!arcThrough(start, second, end, arc)) {
    PfEditorWrite("\nInvalid: the three points lie on one line.");
    return;
  }
  append(arc);
}

void cmdText() {
  AcGePoint3d position;
  if (getPoint(nullptr, "\nSpecify start point of text: ", position) != RTNORM) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // The drawing's text size is the default offered; Enter returns RTNONE and keeps it.
  double height = db->textsize();
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, "\nSpecify height <%.4f>: ", height);
  ads_point from = {position.x, position.y, position.z};
  acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
  int status = acedGetDist(from, prompt, &height);
  if (cancelled(status) || (status != RTNORM && status != RTNONE)) return;
  double rotation = 0.0;
  status = acedGetAngle(from, "\nSpecify rotation angle of text <0>: ", &rotation);
  if (cancelled(status) || (status != RTNORM && status != RTNONE)) return;
  // Stored once both prompts are answered, so that the next TEXT offers this height.
  db->setTextsize(height);
  // Each line of text stands below the one before, until an empty line.
  for (AcGePoint3d at = position;;) {
    char text[256] = "";
    // The 1 lets the text contain spaces, which would otherwise end the input.
    status = acedGetString(1, "\nEnter text: ", text);
    if (cancelled(status) || status != RTNORM || text[0] == '\0') return;
    append(new AcDbText(at, text, db->textstyle(), height, rotation));
    // The step is square to the baseline: at rotation 0 and height 3 the next line stands 5 lower,
    // at 90 degrees 5 to the right.
    at += AcGeVector3d(std::sin(rotation), -std::cos(rotation), 0) * (height * 5.0 / 3.0);
  }
}

// The block of that name in the drawing, else a drawing of that name found on the support path, inserted as one.
AcDbObjectId findOrLoadBlock(AcDbDatabase* db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name.c_str(), id);
  table->close();
  if (!id.isNull()) return id;
  char found[1024];
  // A name without a dot gets the drawing extension; one with a dot is looked for as typed.
  const std::string file = name.find('.') == std::string::npos ? name + ".dwg" : name;
  if (acdbHostApplicationServices()->findFile(found, sizeof found, file.c_str()) != Acad::eOk) return id;
  // Built without a default drawing, as readDwgFile needs an empty database to fill.
  AcDbDatabase side(false, true);
  if (side.readDwgFile(found) != Acad::eOk) return id;
  std::string blockName = name;
  // The folder and the extension are cut off, so parts\bolt.dwg is inserted as the block bolt.
  const size_t cut = blockName.find_last_of("\\/");
  if (cut != std::string::npos) blockName.erase(0, cut + 1);
  const size_t dot = blockName.rfind('.');
  if (dot != std::string::npos && name.find('.') != std::string::npos) blockName.resize(dot);
  // A failed insert gives a null id, which the caller reports as a block not found.
  if (db->insert(id, blockName.c_str(), &side) != Acad::eOk) id = AcDbObjectId::kNull;
  return id;
}

// Whether INSERT asks for attribute values (ATTREQ 1) or gives every attribute its default (ATTREQ 0).
bool asksForAttributes() {
  short attreq = 1;
  // If the variable can't be read, the values are asked for.
  return pfSysVarShort("ATTREQ", attreq) != RTNORM || attreq != 0;
}

// The attributes of a new insert, each asked for with its definition's prompt and default (unless ATTREQ is 0).
void addAttributes(const AcDbObjectId& refId, const AcDbObjectId& blockId) {
  // The definitions' ids are gathered first and the block is closed before any prompt; each
  // definition is then opened again for its own question.
  AcDbBlockTableRecord* block = nullptr;
  if (refId.isNull() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return;
  std::vector<AcDbObjectId> definitions;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* ent = nullptr;
      if (it->getEntity(ent) != Acad::eOk) continue;
      const auto* definition = AcDbAttributeDefinition::cast(ent);
      // Constant attributes are skipped: their text is the same in each insert and is not stored
      // with it.
      if (definition != nullptr && !definition->isConstant()) definitions.push_back(ent->objectId());
      ent->close();
    }
    delete it;
  }
  block->close();
  const bool ask = asksForAttributes();
  if (!definitions.empty() && ask) PfEditorWrite("\nEnter attribute values");
  for (const AcDbObjectId& id : definitions) {
    AcDbAttributeDefinition* definition = nullptr;
    if (acdbOpenObject(definition, id, AcDb::kForRead) != Acad::eOk) continue;
    const std::string value = definition->textStringConst();
    char answer[256] = "";
    int status = RTNONE;
    if (ask) {
      char* prompt = definition->prompt();
      status = acedGetString(1, ("\n" + std::string(prompt != nullptr ? prompt : "") + " <" + value + ">: ").c_str(),
                             answer);
      // prompt() returns a copy that the caller has to free, whereas textStringConst() above does
      // not.
      delete[] prompt;
    }
    AcDbBlockReference* ref = nullptr;
    // Cancelling ends the questions but keeps the insert, with the attributes appended so far.
    if (status == RTCAN || acdbOpenObject(ref, refId, AcDb::kForWrite) != Acad::eOk) {
      definition->close();
      cancelled(status);
      return;
    }
    auto* attribute = new AcDbAttribute;
    attribute->setPropertiesFrom(ref);
    // The insert's transform carries the attribute from the block's coordinates to its place in
    // the drawing.
    attribute->setAttributeFromBlock(definition, ref->blockTransform());
    // An empty answer takes the definition's text, and so does ATTREQ 0, where nothing was asked.
    attribute->setTextString(answer[0] != '\0' ? answer : value.c_str());
    // Once appended, the attribute belongs to the database and is closed; if refused, it is still
    // ours to delete.
    if (ref->appendAttribute(attribute) == Acad::eOk)
      attribute->close();
    else
      delete attribute;
    ref->close();
    definition->close();
  }
}

void cmdInsert() {
  char name[256] = "";
  int status = acedGetString(0, "\nEnter block name: ", name);
  if (cancelled(status) || status != RTNORM || name[0] == '\0') return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // Settled before the other prompts, so an unknown name ends the command at once. A block loaded
  // from a file stays defined even if a later prompt is cancelled.
  const AcDbObjectId blockId = findOrLoadBlock(db, name);
  if (blockId.isNull()) {
    PfEditorWrite(std::string("\nBlock \"") + name + "\" not found.");
    return;
  }
  AcGePoint3d at;
  if (getPoint(nullptr, "\nSpecify insertion point: ", at) != RTNORM) return;
  double xScale = 1.0;
  acedInitGet(RSG_NOZERO, nullptr);
  status = acedGetReal("\nEnter X scale factor <1>: ", &xScale);
  if (cancelled(status) || (status != RTNORM && status != RTNONE)) return;
  // Enter at the Y prompt leaves this preset, so X 2 alone scales by 2 both ways. Zero is refused,
  // but negative factors pass and mirror the block.
  double yScale = xScale;
  acedInitGet(RSG_NOZERO, nullptr);
  status = acedGetReal("\nEnter Y scale factor <use X scale factor>: ", &yScale);
  if (cancelled(status) || (status != RTNORM && status != RTNONE)) return;
  double rotation = 0.0;
  ads_point from = {at.x, at.y, at.z};
  status = acedGetAngle(from, "\nSpecify rotation angle <0>: ", &rotation);
  if (cancelled(status) || (status != RTNORM && status != RTNONE)) return;
  auto* ref = new AcDbBlockReference(at, blockId);
  // Z follows the X factor: 2 and 3 give (2, 3, 2).
  ref->setScaleFactors(AcGeScale3d(xScale, yScale, xScale));
  ref->setRotation(rotation);
  // The insert goes into the drawing first, because the attributes are added by opening it through
  // its id.
  addAttributes(append(ref), blockId);
}

}  // namespace

// Pairs each command name with its function; a new drawing command needs an entry here as well as
// its function above.
const std::vector<HostCommand> kDrawCommands = {
    {"LINE", cmdLine}, {"PLINE", cmdPline}, {"CIRCLE", cmdCircle},
    {"ARC", cmdArc},   {"TEXT", cmdText},   {"INSERT", cmdInsert},
};
