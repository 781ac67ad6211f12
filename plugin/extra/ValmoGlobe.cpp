// CValmoGlobe: the editor operations, through the host's view, selection and command-line functions.
#include "ValmoGlobe.h"

#include <cmath>

#include <acdocman.h>
#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <afxwin.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include <dbsymtb.h>

#include "Geo.h"
#include "ValmoEnt.h"
#include "ValmoPointJig.h"
#include "ValmoSysVar.h"

namespace {

// VIEWMODE bits.
constexpr int kViewPerspective = 1;
constexpr int kViewFrontClip = 2;
constexpr int kViewBackClip = 4;
constexpr int kViewFrontClipNotAtEye = 16;
// The paper-space viewport's number.
constexpr int kPaperSpaceViewport = 1;
const char kEscapeTwice[] = "\x1B\x1B";
constexpr size_t kHandleBufferSize = 128;

// The view direction, a vector of the user's coordinates, in world coordinates.
AcGeVector3d ViewDirection() {
  // The transform from the current UCS (code 1) to world coordinates (code 0) takes a fourth
  // argument of 1, which marks the input as a displacement, so the UCS origin is not added to the
  // direction. If the transform fails, the direction is returned as VIEWDIR gave it.
  AcGePoint3d dir(0, 0, 0);
  CValmoSysVar::Get("VIEWDIR", dir);
  ads_point from = {dir.x, dir.y, dir.z}, to = {0, 0, 0};
  resbuf ucs, world;
  ucs.restype = world.restype = RTSHORT;
  ucs.resval.rint = 1;
  world.resval.rint = 0;
  if (acedTrans(from, &ucs, &world, 1, to) != RTNORM) return AcGeVector3d(dir.x, dir.y, dir.z);
  return AcGeVector3d(to[0], to[1], to[2]);
}

// A freshly constructed AcDbExtents has its minimum above its maximum, so comparing x alone tells
// whether anything was added to it.
bool HasExtents(const AcDbExtents& extents) { return extents.minPoint().x <= extents.maxPoint().x; }

void ZoomToExtents(const AcDbExtents& extents) {
  if (HasExtents(extents)) CValmoGlobe::Zoom(extents.minPoint(), extents.maxPoint());
}

void SendToCurrentDocument(const char* text) {
  // The text is queued for the document and runs after the calling code has returned control to
  // the host, not inside this call.
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (doc != nullptr) acDocManager->sendStringToExecute(doc, text, false, true, true);
}

// The write lock of one document for the guard's lifetime.
class DocumentWriteLock {
 public:
  // A refused lock leaves m_pDoc null, so the destructor unlocks only what was really locked.
  explicit DocumentWriteLock(AcApDocument* doc)
      : m_pDoc(acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk ? doc : nullptr) {}
  ~DocumentWriteLock() {
    if (m_pDoc != nullptr) acDocManager->unlockDocument(m_pDoc);
  }
  DocumentWriteLock(const DocumentWriteLock&) = delete;
  DocumentWriteLock& operator=(const DocumentWriteLock&) = delete;

 private:
  AcApDocument* m_pDoc;
};

bool IdOf(ads_name ent, AcDbObjectId& id) { return acdbGetObjectId(id, ent) == Acad::eOk; }

}  // namespace

void CValmoGlobe::Zoom(AcGePoint3d pt1, AcGePoint3d pt2) {
  // The new view record replaces the whole current view, so lens, twist, clipping and target are
  // read first and copied into it. Without that, a zoom would reset them to the record's defaults.
  double lens = 0, twist = 0, frontZ = 0, backZ = 0;
  int viewMode = 0, tileMode = 0, viewport = 0;
  AcGePoint3d target(0, 0, 0);
  CValmoSysVar::Get("LENSLENGTH", lens);
  CValmoSysVar::Get("VIEWTWIST", twist);
  CValmoSysVar::Get("FRONTZ", frontZ);
  CValmoSysVar::Get("BACKZ", backZ);
  CValmoSysVar::Get("VIEWMODE", viewMode);
  CValmoSysVar::Get("TILEMODE", tileMode);
  CValmoSysVar::Get("CVPORT", viewport);
  CValmoSysVar::Get("TARGET", target);

  AcDbViewTableRecord view;
  const AcGePoint3d mid = CGeo::Mid(pt1, pt2);
  view.setCenterPoint(AcGePoint2d(mid.x, mid.y));
  // Absolute differences make the order of the corners irrelevant: (10,2) and (4,8) give width 6
  // and height 6.
  view.setHeight(std::fabs(pt1.y - pt2.y));
  view.setWidth(std::fabs(pt1.x - pt2.x));
  view.setViewDirection(ViewDirection());
  view.setLensLength(lens);
  view.setViewTwist(twist);
  view.setPerspectiveEnabled((viewMode & kViewPerspective) != 0);
  view.setFrontClipEnabled((viewMode & kViewFrontClip) != 0);
  view.setBackClipEnabled((viewMode & kViewBackClip) != 0);
  // The bit means "not at the eye", so the test is inverted: VIEWMODE 18 (2 + 16) clips at the
  // FRONTZ distance, while 2 alone clips at the eye.
  view.setFrontClipAtEye((viewMode & kViewFrontClipNotAtEye) == 0);
  // TILEMODE 0 means a layout is shown, and CVPORT 1 there is the sheet itself. With a floating
  // viewport active CVPORT is higher, and the view counts as a model view that keeps its clip
  // distances.
  const bool paperSpace = tileMode == 0 && viewport == kPaperSpaceViewport;
  view.setIsPaperspaceView(paperSpace);
  view.setFrontClipDistance(paperSpace ? 0.0 : frontZ);
  view.setBackClipDistance(paperSpace ? 0.0 : backZ);
  view.setTarget(target);
  acedSetCurrentView(&view, nullptr);
}

void CValmoGlobe::Zoom(AcDbObjectId id) {
  AcDbExtents extents;
  if (CValmoEnt::GetEntExtents(id, extents)) ZoomToExtents(extents);
}

void CValmoGlobe::Zoom(AcArray<AcDbObjectId> ids) {
  AcDbExtents extents;
  if (CValmoEnt::GetEntExtents(ids, extents)) ZoomToExtents(extents);
}

void CValmoGlobe::Zoom(double) {}

void CValmoGlobe::ZoomExt() {}

double CValmoGlobe::GetSnapRange() {
  int pickBox = 0;
  double viewSize = 0.0;
  AcGePoint3d screen(0, 0, 0);
  CValmoSysVar::Get("PICKBOX", pickBox);
  CValmoSysVar::Get("VIEWSIZE", viewSize);
  CValmoSysVar::Get("SCREENSIZE", screen);
  if (screen.y <= 0.0) return 0.0;
  // The pick box and the screen height are both in pixels, so their ratio times the view height
  // gives drawing units: a pick box of 3 on a 600 pixel high screen showing 200 units gives 1.
  return pickBox / screen.y * viewSize;
}

// SelectObjects keeps the returned value and passes it back in a second call to restore the
// setting.
int CValmoGlobe::SetPickStyle(int style) {
  int old = 0;
  CValmoSysVar::Get("PICKSTYLE", old);
  CValmoSysVar set("PICKSTYLE", style, 0);
  return old;
}

long CValmoGlobe::Idstoss(ads_name& ss, AcArray<AcDbObjectId> ids) {
  if (ids.isEmpty() || acedSSAdd(nullptr, nullptr, ss) != RTNORM) return 0;  // 0: no set for the caller to free
  for (int i = 0; i < ids.length(); ++i) {
    ads_name ent;
    if (acdbGetAdsName(ent, ids[i]) != Acad::eOk || acedSSAdd(ent, ss, ss) != RTNORM) {
      acedSSFree(ss);  // the caller gets no set to free
      return 0;
    }
  }
  // This counts the ids passed in, so an id given twice counts twice, although the set holds the
  // entity once.
  return ids.length();
}

AcArray<AcDbObjectId> CValmoGlobe::SStoIds(ads_name ss) {
  AcArray<AcDbObjectId> ids;
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) == RTNORM) {
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name ent;
      AcDbObjectId id;
      // An entry that cannot be resolved is skipped and the rest are kept, whereas SelectObjects
      // drops the whole result in that case.
      if (acedSSName(ss, i, ent) == RTNORM && IdOf(ent, id)) ids.append(id);
    }
  }
  acedSSFree(ss);
  return ids;
}

int CValmoGlobe::GetSupportPath(CStringArray& folders) { return int(folders.GetSize()); }

void CValmoGlobe::CancelLastCommand() { SendToCurrentDocument(kEscapeTwice); }

void CValmoGlobe::SendCommandToCAD(CString cmd) {
  if (cmd.GetLength() > kLongestCommand) return;
  // The text is sent even when there is no frame to focus. It goes out exactly as given, so the
  // caller must end it with the space or newline that makes the command line run it.
  if (CWnd* frame = acedGetAcadFrame()) frame->SetFocus();
  SendToCurrentDocument(cmd);
}

Acad::ErrorStatus CValmoGlobe::SetTextVal(ads_name ent, const char* text) {
  if (text == nullptr) return Acad::eNullPtr;
  // The document is the one that owns the working database, which need not be the current
  // document.
  AcApDocument* doc = acDocManager->document(acdbHostApplicationServices()->workingDatabase());
  if (doc == nullptr) return kNoDocumentStatus;
  // Declared before the entity pointer on purpose: locals are destroyed in reverse order, so the
  // entity is closed while the document is still locked.
  DocumentWriteLock lock(doc);
  AcDbObjectId id;
  Acad::ErrorStatus es = acdbGetObjectId(id, ent);
  if (es != Acad::eOk) return es;
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
  if (entity.openStatus() != Acad::eOk) return entity.openStatus();
  // The comparison is exact, so classes derived from AcDbText, such as attributes, are not
  // changed, yet the answer is still eOk. GetTextVal uses cast instead and does read them.
  if (entity->isA() == AcDbText::desc())
    AcDbText::cast(entity.object())->setTextString(text);
  else if (entity->isA() == AcDbMText::desc())
    AcDbMText::cast(entity.object())->setContents(text);
  return Acad::eOk;
}

CString CValmoGlobe::GetTextVal(ads_name ent) {
  AcDbObjectId id;
  if (!IdOf(ent, id)) return CString();
  AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
  if (entity.openStatus() != Acad::eOk) return CString();
  char* text = nullptr;
  if (const AcDbText* single = AcDbText::cast(entity.object())) text = single->textString();
  if (const AcDbMText* multi = AcDbMText::cast(entity.object())) text = multi->contents();
  // Both getters hand over an allocated string, so it is copied into the result before being
  // freed. An entity is never both kinds of text, so the second assignment cannot overwrite a
  // string from the first.
  const CString result = text != nullptr ? text : "";
  acutDelString(text);
  return result;
}

CString CValmoGlobe::GetObjectHandle(ads_name ent) {
  AcDbObjectId id;
  if (!IdOf(ent, id)) return CString();
  AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
  if (object.openStatus() != Acad::eOk) return CString();
  // A handle has 64 bits and is written as at most 16 hexadecimal digits, which leaves ample room
  // in the buffer.
  char buffer[kHandleBufferSize] = {0};
  AcDbHandle handle;
  object->getAcDbHandle(handle);
  handle.getIntoAsciiBuffer(buffer, sizeof buffer);
  return buffer;
}

int CValmoGlobe::SelectObjects(AcArray<AcDbObjectId>& ids, CString prompt, resbuf* filter, AcGePoint3d* pt1,
                               AcGePoint3d* pt2, int all) {
  ids.setLogicalLength(0);
  ads_name ss;
  // PICKSTYLE 0 keeps a pick from pulling in the whole group of an entity. The old style is
  // restored right after the selection, before the status is tested, so every return leaves it
  // restored.
  const int savedStyle = SetPickStyle(0);
  int status = RTERROR;
  if (pt1 != nullptr && pt2 != nullptr) {
    // The window is used only when both corners are given; a single corner is ignored and the
    // choice falls to all or to the user.
    ads_point c1 = {pt1->x, pt1->y, 0}, c2 = {pt2->x, pt2->y, 0};
    status = acedSSGet("C", c1, c2, filter, ss);
  } else if (all) {
    status = acedSSGet("X", nullptr, nullptr, filter, ss);
  } else {
    // The ":$" mode takes two prompts, one for adding and one for removing objects; both show the
    // same text.
    const char* prompts[2] = {(LPCSTR)prompt, (LPCSTR)prompt};
    status = acedSSGet(":$", prompts, nullptr, filter, ss);
  }
  SetPickStyle(savedStyle);
  if (status != RTNORM) return 0;
  Adesk::Int32 length = 0;
  acedSSLength(ss, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name ent;
    AcDbObjectId id;
    // One unresolvable entry empties ids, so the caller gets either the complete selection or
    // nothing.
    if (acedSSName(ss, i, ent) != RTNORM || !IdOf(ent, id)) {
      acedSSFree(ss);
      ids.setLogicalLength(0);
      return 0;
    }
    ids.append(id);
  }
  acedSSFree(ss);
  return ids.length();
}

AcDbObjectId CValmoGlobe::PickObject(AcGePoint3d& pt, resbuf* filter, CString prompt) {
  CValmoPointJig jig(CGeo::GetNormal(), AcEdJig::kEntitySelect, prompt);
  if (jig.doIt() != AcEdJig::kNormal) return AcDbObjectId::kNull;
  // The point is stored before the search, so pt changes even when no entity is found; a cancelled
  // jig leaves it alone.
  pt = jig.acquiredPoint();
  const double r = GetSnapRange();
  // The crossing window reaches one snap range to each side: a pick at (10,5) with range 1
  // searches from (9,4) to (11,6).
  AcGePoint3d low(pt.x - r, pt.y - r, 0), high(pt.x + r, pt.y + r, 0);
  AcArray<AcDbObjectId> ids;
  if (SelectObjects(ids, prompt, filter, &low, &high, 0) == 0) return AcDbObjectId::kNull;
  return ids[0];
}
