// CValmoBtnBlkView: the block preview control, which shows one block definition or one entity of the drawing
// through the host's graphics system, framed to fit, and lets the user zoom, pan, orbit and pick it. Its registered
// messages: a preview tells its parent of a click ("BtnBlkView") and of the right button pressed and released for
// the enlarged view ("BtnBlkBigView"); the paged picker tells its owner of the block chosen ("BtnList").
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include <dbid.h>
#include <gs.h>

#include "KorvelExport.h"

class AcDbExtents;

#define VALMO_BTNBLKVIEW_MSGNAME "BtnBlkView"
#define VALMO_BTNBLKBIGVIEW_MSGNAME "BtnBlkBigView"
#define VALMO_BTNLIST_MSGNAME "BtnList"
#define VALMO_BTNBLKVIEW_CLASSNAME "BtnBlkView"

// Registered when the module is mapped; a module that registers the same text gets the same id.
extern KORVEL_API const UINT BtnBlkView;
extern KORVEL_API const UINT BtnBlkBigView;
extern KORVEL_API const UINT BtnList;

// The background of a preview picked while selection is enabled.
const COLORREF VALMO_BLKVIEW_SELCOLOR = RGB(12, 3, 114);

class KORVEL_API CValmoBtnBlkView : public CWnd {
  DECLARE_DYNAMIC(CValmoBtnBlkView)

 public:
  CValmoBtnBlkView();
  ~CValmoBtnBlkView() override;

  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
  // 1 when the window class exists or was registered; a failed registration throws the resource exception.
  BOOL RegisterWindowClass();

  // Makes the tooltip and whatever graphics objects are missing; call it once the window exists and again after
  // clearAll or erasePreview.
  void init();
  // Shows a block table record (isBlockRecord != 0) or one entity, framed to fit, beside what is shown already.
  void SetBlockViewId(AcDbObjectId id, int isBlockRecord);
  AcDbObjectId GetBlockViewId() const { return m_idBlock; }
  // Releases the view, model and device that are held.
  void clearAll();
  // Takes everything from the view and destroys the model.
  void erasePreview();
  // Takes the block table record from the view.
  void remove(AcDbObjectId blockRecordId);
  void SetRenderMode(AcGsView::RenderMode mode);

  void SetEnableSel(int on) { m_bSelEnable = on; }
  void SetEnableOrbit(int on) { m_bOrbitEnable = on; }
  void SetEnablePan(int on) { m_bPanEnable = on; }
  void SetEnableZoom(int on) { m_bZoomEnable = on; }
  void SetEnableDrag(int on) { m_bDragEnable = on; }
  void SetEnableTooltip(int on);

  // For parents that add drawables of their own (markers) to the view with this model.
  AcGsView* view() const { return m_pView; }
  AcGsDevice* device() const { return m_pDevice; }
  AcGsModel* model() const { return m_pModel; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The last mouse position a button press or a drag step recorded (client coordinates).
  CPoint m_ptLast;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  BOOL m_bSelEnable;
  BOOL m_bOrbitEnable;
  BOOL m_bPanEnable;
  BOOL m_bZoomEnable;
  BOOL m_bDragEnable;
  BOOL m_bTooltipEnable;
  BOOL m_bOrbiting;
  BOOL m_bPanning;
  BOOL m_bDragging;
  AcDbObjectId m_idBlock;
  AcGsManager* m_pManager;
  AcGsClassFactory* m_pFactory;
  AcGsDevice* m_pDevice;
  AcGsView* m_pView;
  AcGsModel* m_pModel;
  CToolTipCtrl m_toolTip;

 private:
  void frame(const AcDbExtents& extents);
  void setTipText(const CString& name, const CString& description);
  void refreshTipFromRecord();
  void startDrag();
  void panBy(CPoint point);
  void orbitBy(CPoint point);
  CWnd* notifyTarget();
};
