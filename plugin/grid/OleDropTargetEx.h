// COleDropTargetEx: a drop target that hands the drag-and-drop events of any window to that window as messages
// (a view keeps the framework's own handling), each with a COleDropTargetExData record.
#pragma once

#include <afxole.h>
#include <afxwin.h>

#include "KorvelExport.h"

// The messages, with a COleDropTargetExData* as wParam (lParam 0), valid only during the call.
#define WM_DROPEX_DRAGENTER 0x0C80  // the answer is the drop effect
#define WM_DROPEX_DRAGOVER 0x0C81   // the answer is the drop effect
#define WM_DROPEX_DROP 0x0C82       // the answer tells whether the data was taken
#define WM_DROPEX_DROPEX 0x0C83     // the answer is the drop effect; -1 has the plain drop asked
#define WM_DROPEX_DRAGLEAVE 0x0C84  // wParam 0; the answer is ignored

// One drag-and-drop event.
class KORVEL_API COleDropTargetExData {
 public:
  COleDropTargetExData();
  COleDropTargetExData(COleDataObject* pDataObject, DWORD dwKeyState, DROPEFFECT dropEffect, DROPEFFECT dropList,
                       CPoint point);
  virtual ~COleDropTargetExData();

  COleDataObject* m_pDataObject;
  DWORD m_dwKeyState;       // 0 for drops
  DROPEFFECT m_dropEffect;  // the suggested effect of a drop; 0 for the other events
  DROPEFFECT m_dropList;    // the effects allowed at an extended drop; 0 for the other events
  CPoint m_point;           // client coordinates of the target window
};

class KORVEL_API COleDropTargetEx : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                      CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
};
