// The grid's OLE drop target: forwards the drag events over the grid's window to the grid.
#pragma once

#include <afxole.h>

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
  DECLARE_DYNAMIC(CGridDropTarget)

 public:
  CGridDropTarget();
  ~CGridDropTarget() override;

  // Registers the grid's window as a drop target; FALSE when already registered, for no grid or when OLE refuses.
  BOOL RegisterGrid(CGridCtrl* pGridCtrl);
  void Revoke() override;
  CGridCtrl* GetGrid() const { return m_pGridCtrl; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  // The grid does not scroll while a drag hovers near its edges.
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

 private:
  BOOL IsGridWindow(CWnd* pWnd) const;

  CGridCtrl* m_pGridCtrl;  // not owned
  BOOL m_bRegistered;
};
