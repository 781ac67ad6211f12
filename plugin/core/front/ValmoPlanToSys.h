// CValmoPlanToSys: a floor plan's system diagram drawn in the same drawing: the device tree of the plan's links laid
// out on a grid from a picked base point, a copy of each plan block per node cross-referenced with its plan block
// and made a system-diagram device, and a wire of the plan's type from each parent's output port to its child.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <dbid.h>
#include <gepnt3d.h>
#include <gescl3d.h>

#include "KorvelExport.h"
#include "ValmoDevTree.h"

// The cross references written on the two blocks, each an application holding one handle string.
#define VALMO_SYSBLK_HANDLE_APP "系统图句柄"   // on the plan block: its system block
#define VALMO_PLANBLK_HANDLE_APP "平面图句柄"  // on the system block: its plan block

// The prompts and the message of a failed selection.
#define VALMO_PLANTOSYS_PICK_ROOT "\n选取图纸中的平面设备作为系统的根结点："
#define VALMO_PLANTOSYS_SELECT_DEVS "\n选取图纸中的平面设备："
#define VALMO_PLANTOSYS_BASE_POINT "\n请拾取系统图基点:"
#define VALMO_PLANTOSYS_SELECT_FAILED "选择集函数执行错误!"
#define VALMO_PLANTOSYS_FRAME_TOO_SMALL "选择的图幅过小，图幅宽必须大于%.2f,高必须大于%.2f"
// The layer-scheme key of the layer the picked device's system block goes to.
#define VALMO_PLANTOSYS_PICKED_LAYER_KEY "其它"

// Holds the settings' planMode at 0 (devices written as system-diagram devices) and restores it however the
// scope is left.
class KORVEL_API CValmoSysModeScope {
 public:
  CValmoSysModeScope();
  ~CValmoSysModeScope();
  CValmoSysModeScope(const CValmoSysModeScope&) = delete;
  CValmoSysModeScope& operator=(const CValmoSysModeScope&) = delete;

 private:
  int m_iSaved;
};

class KORVEL_API CValmoPlanToSys {
 public:
  CValmoPlanToSys();
  ~CValmoPlanToSys();
  CValmoPlanToSys(const CValmoPlanToSys&) = delete;
  CValmoPlanToSys& operator=(const CValmoPlanToSys&) = delete;

  // Stores the dialog's values; bFrame 1 lays the diagram out on the frame's width and height. 1.
  int initParam(double dRowDis, double dColDis, int iMode, double dFrameWidth, double dFrameHeight, int bFrame,
                int bChildLink, int bParentLink);
  // The whole conversion: 1 when the wires were drawn.
  int planToSys();

  // --- The tree ---
  // The selection diagram: the selected plan devices free at their inputs are the roots.
  int initDevTree();
  int initDevTree(AcArray<AcDbObjectId> aryIds);
  // The link diagrams: one picked plan device (or wire) followed on the side.
  int buildDevTree(int iDirection);
  int buildDevTree(AcDbObjectId id, int iDirection);

  // --- The system blocks ---
  // The blocks on their grid; 0 (nothing placed) for a frame too small to hold them.
  int insertSysBlk();
  int cloneBlk(CValmoDevNode*& pNode, AcGeScale3d scale);
  int initSysBlk();
  int initSysBlk(AcArray<CValmoDevNode*> aryNodes);
  int initSysBlk(AcDbObjectId idPlan, AcDbObjectId idSys);

  // --- The wires ---
  int linkSysBlk();
  int linkSysBlk(CValmoDevNode* pNode);
  // The type of the first wire linked at the device's port: 1, or 0.
  static int getLinkLineName(AcDbObjectId id, CString strPort, CString& strName);

  // --- Offered, not used by the conversion ---
  AcArray<AcDbObjectId> getNodeCollectInOneRow(int iRow);
  AcArray<AcDbObjectId> getNodeCollectInOneCol(int iCol);
  int reverseDevTreeSingPath();
  // The diagram's width and height on the grid: its cells with the distances between them.
  int getExtentTree(double& dWidth, double& dHeight);
  // With the frame flag set, the distances that make the diagram as wide and as high as the frame: 0 (after the
  // message) for a frame smaller than the cells side by side. Without it, 1 and the distances as they are.
  int getRowColDisByTuFu();

  // --- Members, in order ---
  CValmoDevTree m_devTree;
  double m_dRowDis;  // "行距": the gap between grid columns
  double m_dColDis;  // "列距": the gap between grid rows
  double m_dFrameWidth;
  double m_dFrameHeight;
  int m_bFrame;       // "图幅": the distances come from the frame
  int m_bChildLink;   // "查看子链路"
  int m_bParentLink;  // "查看父链路"
  double m_dCellWidth;
  double m_dCellHeight;
  int m_iMode;
  double m_dScale;
  AcGePoint3d m_ptBase;

 private:
  // The plan block's extents at the builder's scale (its own scale factors taken out): 0 when not measurable.
  int sysBlkSize(AcDbObjectId idPlan, double& dWidth, double& dHeight) const;
  // The grid columns and rows the placed blocks take: the last of each plus one.
  void usedGrid(int& iColumns, int& iRows);
  int askBasePoint();
  void moveToPickedLayer();
};

// The command body of "ps": the mode dialog, then the conversion.
KORVEL_API void g_PlanToSys();
