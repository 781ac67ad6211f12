// The input point manager of a document: monitors told of every point the cursor reaches while the user inputs
// points (cursor samples and picked or typed points), with the entities under the cursor's aperture, and input
// context reactors told what selections and picks ended with.
#pragma once

#include <string>
#include <vector>

#include "acarray.h"
#include "dbidar.h"
#include "gepnt3d.h"
#include "pfreactorlist.h"
#include "rxclass.h"
#include "rxobject.h"

class AcApDocument;
class AcDbCustomOsnapMode;
class AcGeCurve3d;
class AcGiViewportDraw;

namespace AcDb {
// Object snap modes, as the OSMODE bits give them.
enum OsnapMask {
  kOsMaskEnd = 0x1,
  kOsMaskMid = 0x2,
  kOsMaskCen = 0x4,
  kOsMaskNode = 0x8,
  kOsMaskQuad = 0x10,
  kOsMaskInt = 0x20,
  kOsMaskIns = 0x40,
  kOsMaskPerp = 0x80,
  kOsMaskTan = 0x100,
  kOsMaskNear = 0x200,
  kOsMaskQuick = 0x400,
  kOsMaskApint = 0x800,
  kOsMaskNoneOverride = 0x200000
};
}  // namespace AcDb

class PF_API AcEdInputPointMonitor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdInputPointMonitor);
  ~AcEdInputPointMonitor() override;
  // Called with each point; the headless host computes no object snaps, so the snapped points are the raw
  // point and the aperture entities are those within the APERTURE box around it.
  virtual Acad::ErrorStatus monitorInputPoint(
      bool& bAppendToTooltipStr, char*& pAdditionalTooltipString, AcGiViewportDraw* pDrawContext,
      AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
      const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask,
      const AcArray<AcDbCustomOsnapMode*>& customOsnapModes, AcDb::OsnapMask osnapOverrides,
      const AcArray<AcDbCustomOsnapMode*>& customOsnapOverrides, const AcArray<AcDbObjectId>& apertureEntities,
      const AcArray<AcDbObjectIdArray>& nestedApertureEntities, const AcArray<Adesk::GsMarker>& gsSelectionMark,
      const AcArray<AcDbObjectId>& keyPointEntities, const AcArray<AcDbObjectIdArray>& nestedKeyPointEntities,
      const AcArray<Adesk::GsMarker>& keyPointGsSelectionMark, const AcArray<AcGeCurve3d*>& alignmentPaths,
      const AcGePoint3d& computedPoint, const char* pTooltipString) = 0;
  virtual bool excludeFromOsnapCalculation(const AcArray<AcDbObjectId>& nestedEntity, Adesk::GsMarker gsSelectionMark);

 protected:
  AcEdInputPointMonitor() = default;
};

// Told when the user input functions of a document end: what a selection (acedSSGet, the "Select objects:" of the
// host's commands) selected and what an entity pick (acedEntSel, the host's own picks) picked, before the caller
// acts on it. The host sends only these two notifications.
class PF_API AcEdInputContextReactor {
 public:
  virtual ~AcEdInputContextReactor();
  // ss is empty unless returnStatus is Acad::eNormal.
  virtual void endSSGet(Acad::PromptStatus returnStatus, const AcArray<AcDbObjectId>& ss);
  // pickedObject is null unless returnStatus is Acad::eNormal; pKeyword names the keyword given (eKeyword), else
  // null.
  virtual void endEntsel(Acad::PromptStatus returnStatus, const AcDbObjectId& pickedObject,
                         const AcGePoint3d& pickedPoint, const char* pKeyword);
};

class PF_API AcEdInputPointManager {
 public:
  // eDuplicateKey when the monitor is already added.
  Acad::ErrorStatus addPointMonitor(AcEdInputPointMonitor* pMonitor);
  // eNotApplicable when it is not there.
  Acad::ErrorStatus removePointMonitor(AcEdInputPointMonitor* pMonitor);
  // eNullObjectPointer for null, eDuplicateKey when it is already added.
  Acad::ErrorStatus addInputContextReactor(AcEdInputContextReactor* pReact);
  // eNotApplicable when it is not there.
  Acad::ErrorStatus removeInputContextReactor(AcEdInputContextReactor* pReact);

 private:
  // The host's side, reached through PfEditorAccess (pfeditoraccess.h).
  friend class PfEditorAccess;
  // The last additional tooltip text the monitors gave (for tests; empty when none).
  const std::string& pfTooltip() const { return mTooltip; }
  // Tells every monitor of a point the cursor reached in the document.
  void pfMonitor(AcApDocument* document, const AcGePoint3d& rawPoint, const AcArray<AcDbObjectId>& aperture);
  // Tells the input context reactors that a selection or a pick ended.
  void pfEndSSGet(Acad::PromptStatus status, const AcArray<AcDbObjectId>& ss);
  void pfEndEntsel(Acad::PromptStatus status, const AcDbObjectId& picked, const AcGePoint3d& point,
                   const char* keyword);

  PfReactorList<AcEdInputPointMonitor> mMonitors;
  PfReactorList<AcEdInputContextReactor> mContextReactors;
  AcGePoint3d mLastPoint;
  std::string mTooltip;
};
