// The input-point monitor, which follows the cursor in a drawing's point prompts: it remembers the last raw point,
// highlights the entity under the cursor and names the system's devices under it in the cursor's tooltip. One
// monitor belongs to one drawing, recorded in that drawing's CDocData.
#pragma once

#include <string>

#include <AcApDMgr.h>
#include <acedinpt.h>

#include "KorvelExport.h"

class TwInputPointMonitor;

// What the plug-in keeps for each open drawing.
class KORVEL_API CDocData {
 public:
  CDocData() : m_pInputPointMonitor(nullptr) {}
  // A drawing that closes takes its monitor along.
  ~CDocData();
  // The record owns its monitor: a copy would delete it twice.
  CDocData(const CDocData&) = delete;
  CDocData& operator=(const CDocData&) = delete;

  // The drawing's monitor, null until one attaches to it.
  TwInputPointMonitor* m_pInputPointMonitor;
};

extern KORVEL_API AcApDataManager<CDocData> g_DocDataMgr;

// The run-time class name of the monitor, and the extended data whose device names the tooltip shows.
#define TW_INPUT_POINT_MONITOR_CLASS "TwInputPointMonitor"
#define TW_DEVICE_APP "Valmo"

class KORVEL_API TwInputPointMonitor : public AcEdInputPointMonitor {
 public:
  ACRX_DECLARE_MEMBERS(TwInputPointMonitor);
  // The longest tooltip text, and the longest line of it, in bytes.
  static constexpr size_t TOOLTIP_SIZE = 1024;

  // With attach, watches the document (the current one when null) and becomes its record's monitor.
  TwInputPointMonitor(bool attach, AcApDocument* document);
  ~TwInputPointMonitor() override;
  TwInputPointMonitor(const TwInputPointMonitor&) = delete;
  TwInputPointMonitor& operator=(const TwInputPointMonitor&) = delete;

  Acad::ErrorStatus monitorInputPoint(
      bool& bAppendToTooltipStr, char*& pAdditionalTooltipString, AcGiViewportDraw* pDrawContext,
      AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
      const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask,
      const AcArray<AcDbCustomOsnapMode*>& customOsnapModes, AcDb::OsnapMask osnapOverrides,
      const AcArray<AcDbCustomOsnapMode*>& customOsnapOverrides, const AcArray<AcDbObjectId>& apertureEntities,
      const AcArray<AcDbObjectIdArray>& nestedApertureEntities, const AcArray<Adesk::GsMarker>& gsSelectionMark,
      const AcArray<AcDbObjectId>& keyPointEntities, const AcArray<AcDbObjectIdArray>& nestedKeyPointEntities,
      const AcArray<Adesk::GsMarker>& keyPointGsSelectionMark, const AcArray<AcGeCurve3d*>& alignmentPaths,
      const AcGePoint3d& computedPoint, const char* pTooltipString) override;
  bool excludeFromOsnapCalculation(const AcArray<AcDbObjectId>& nestedEntity, Adesk::GsMarker gsSelectionMark) override;

  AcApDocument* attachedDocument() const { return m_pDocument; }
  bool isAttached() const { return m_pDocument != nullptr; }
  // Stops watching the document without touching its record (the record is going).
  void detach();

  // The last raw cursor point in the current drawing's point prompts: 1 with the point once one was seen, else 0.
  // Gives the drawing a monitor when it has none.
  static int GetMonitorPoint(AcGePoint3d& out);

 private:
  void appendTooltipLine(const AcDbObjectId& id);

  AcApDocument* m_pDocument;
  int m_bHasPoint;
  AcGePoint3d m_ptRaw;
  std::string m_strTooltip;  // handed to the host, so it lives with the monitor
};
