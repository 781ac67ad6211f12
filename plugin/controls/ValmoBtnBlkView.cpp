// The block preview control: its window class, the graphics objects it holds, the framing of what it shows and its
// mouse handling (pick, pan, orbit, zoom, drag of the block name); and the ids of the registered messages.
#include "ValmoBtnBlkView.h"

#include <afxole.h>

#include <acgs.h>
#include <dbsymtb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Geo.h"
#include "ValmoBlk.h"
#include "ValmoDevKeys.h"
#include "ValmoEnt.h"
#include "ValmoXData.h"

// Registers the three messages when the module loads, then drives one AutoCAD graphics view inside
// a child window. After Create, init makes the device, view and model; SetBlockViewId adds a block
// or entity to the view, points the camera at its extents and sets the tip. The mouse handlers
// move that camera or send messages to the owner, with m_ptLast carrying the previous position
// from one move to the next. clearAll releases the graphics objects, at the latest when the window
// or the object is destroyed.
const UINT BtnBlkView = ::RegisterWindowMessage(VALMO_BTNBLKVIEW_MSGNAME);
const UINT BtnBlkBigView = ::RegisterWindowMessage(VALMO_BTNBLKBIGVIEW_MSGNAME);
const UINT BtnList = ::RegisterWindowMessage(VALMO_BTNLIST_MSGNAME);

namespace {

const double kFrameMargin = 1.05;     // the field around the extents
const double kZoomOut = 0.8;          // one wheel step towards the user
const double kZoomIn = 1.2;           // one wheel step away
const DWORD kDragDelay = 250;         // milliseconds a press is held before it drags
const float kTrackballRadius = 0.4f;  // of the smaller side of the viewport
const double kOrbitQuarter = 1.57079632729485;
const int kItemDevName = 2;  // the device name's item in the "Valmo" list

// The point on the virtual trackball under a pixel.
AcGeVector3d trackballPoint(const CPoint& p, int cx, int cy, double scale) {
  // Pixel rows grow downwards, so y is flipped. The scale makes the ball's radius 1.
  AcGeVector3d v((p.x - cx) * scale, (cy - p.y) * scale, 0.0);
  const double d = v.x * v.x + v.y * v.y;
  // d is the squared distance from the centre. Inside the ball z lifts the point onto the surface:
  // (0.6, 0) gives z = 0.8. Outside, the point is pulled back to the rim. Either way the result is
  // a unit vector, which orbitBy relies on.
  if (d > 1.0)
    v.normalize();
  else
    v.z = std::sqrt(1.0 - d);
  return v;
}

}  // namespace

IMPLEMENT_DYNAMIC(CValmoBtnBlkView, CWnd)

BEGIN_MESSAGE_MAP(CValmoBtnBlkView, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CValmoBtnBlkView::CValmoBtnBlkView()
    : m_ptLast(0, 0),
      m_bSelEnable(0),
      m_bOrbitEnable(0),
      m_bPanEnable(0),
      m_bZoomEnable(0),
      m_bDragEnable(0),
      m_bTooltipEnable(1),
      m_bOrbiting(0),
      m_bPanning(0),
      m_bDragging(0),
      m_pManager(NULL),
      m_pFactory(NULL),
      m_pDevice(NULL),
      m_pView(NULL),
      m_pModel(NULL) {
  // Create looks the class up by name, so it has to be registered before then.
  RegisterWindowClass();
}

CValmoBtnBlkView::~CValmoBtnBlkView() {
  // After OnDestroy has run the pointers are already null and this does nothing more.
  clearAll();
  if (m_toolTip.m_hWnd != NULL) m_toolTip.DestroyWindow();
  if (m_hWnd != NULL) DestroyWindow();
}

BOOL CValmoBtnBlkView::RegisterWindowClass() {
  WNDCLASS wc;
  HINSTANCE instance = AfxGetInstanceHandle();
  // The class is shared by all previews of the module; registering the same name twice would fail.
  if (::GetClassInfo(instance, VALMO_BTNBLKVIEW_CLASSNAME, &wc)) return TRUE;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  // MFC puts its own window procedure in place when it creates the window, so messages still reach
  // the message map.
  wc.lpfnWndProc = ::DefWindowProc;
  wc.cbClsExtra = wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = NULL;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = VALMO_BTNBLKVIEW_CLASSNAME;
  if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
  return TRUE;
}

BOOL CValmoBtnBlkView::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle) {
  return CWnd::Create(VALMO_BTNBLKVIEW_CLASSNAME, "", dwStyle, rect, pParent, nID);
}

// Each object is made only where its pointer is null, so a repeated call fills in what clearAll or
// erasePreview took away.
void CValmoBtnBlkView::init() {
  if (m_hWnd == NULL) return;
  if (m_toolTip.m_hWnd == NULL && m_toolTip.Create(this, TTS_ALWAYSTIP)) {
    m_toolTip.Activate(m_bTooltipEnable);
    m_toolTip.AddTool(this, "");
  }
  if (m_pManager == NULL) m_pManager = acgsGetGsManager();
  if (m_pManager == NULL) return;
  if (m_pFactory == NULL) m_pFactory = m_pManager->getGSClassFactory();
  if (m_pDevice == NULL) {
    m_pDevice = m_pManager->createAutoCADDevice(m_hWnd);
    CRect client;
    GetClientRect(&client);
    // The WM_SIZE sent during creation came before there was a device, so the size is given here.
    if (m_pDevice != NULL) m_pDevice->onSize(client.Width(), client.Height());
  }
  if (m_pView == NULL && m_pFactory != NULL) m_pView = m_pFactory->createView();
  if (m_pModel == NULL) m_pModel = m_pManager->createAutoCADModel();
  if (m_pView != NULL && m_pDevice != NULL) m_pDevice->add(m_pView);
}

void CValmoBtnBlkView::clearAll() {
  if (m_pView != NULL) {
    // The view is detached from the device before the factory deletes it, and both steps come
    // before the device is destroyed.
    if (m_pDevice != NULL) m_pDevice->erase(m_pView);
    if (m_pFactory != NULL) m_pFactory->deleteView(m_pView);
    m_pView = NULL;
  }
  if (m_pManager != NULL) {
    if (m_pModel != NULL) m_pManager->destroyAutoCADModel(m_pModel);
    if (m_pDevice != NULL) m_pManager->destroyAutoCADDevice(m_pDevice);
  }
  m_pModel = NULL;
  m_pDevice = NULL;
  // The factory came from the manager's getter, not from a create call, so the pointer is only
  // dropped.
  m_pFactory = NULL;
  m_pManager = NULL;
}

void CValmoBtnBlkView::erasePreview() {
  if (m_pView != NULL) m_pView->eraseAll();
  if (m_pManager != NULL && m_pModel != NULL) m_pManager->destroyAutoCADModel(m_pModel);
  // The view and device stay. Until init makes a new model, SetBlockViewId adds nothing to the
  // view.
  m_pModel = NULL;
}

void CValmoBtnBlkView::remove(AcDbObjectId blockRecordId) {
  AcDbBlockTableRecord* record = NULL;
  if (acdbOpenObject(record, blockRecordId, AcDb::kForRead) != Acad::eOk) return;
  if (m_pView != NULL) m_pView->erase(record);
  record->close();
}

void CValmoBtnBlkView::SetRenderMode(AcGsView::RenderMode mode) {
  // The mode is not remembered when there is no view, so it has to be set after init.
  if (m_pView != NULL) m_pView->setMode(mode);
}

void CValmoBtnBlkView::SetEnableTooltip(int on) {
  m_bTooltipEnable = on;
  if (m_toolTip.m_hWnd != NULL) m_toolTip.Activate(on);
}

void CValmoBtnBlkView::SetBlockViewId(AcDbObjectId id, int isBlockRecord) {
  // If nothing can be measured these extents stay inverted, which frame recognises as empty.
  AcDbExtents extents;
  CString name, description;
  if (isBlockRecord) {
    AcDbBlockTableRecord* record = NULL;
    if (acdbOpenObject(record, id, AcDb::kForRead) == Acad::eOk) {
      if (m_pView != NULL && m_pModel != NULL) m_pView->add(record, m_pModel);
      record->close();
    }
    CValmoEnt::GetEntExtents(CValmoBlk::GetAllEnt(id), extents);
    name = CValmoBlk::GetBlkRecName(id);
    description = CValmoBlk::GetBlkRecDescribe(id);
  } else {
    AcDbEntity* entity = NULL;
    if (acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
      if (m_pView != NULL && m_pModel != NULL) m_pView->add(entity, m_pModel);
      entity->close();
    }
    CValmoEnt::GetEntExtents(id, extents);
    CValmoXData::GetXdataByPos(id, CString(CValmoDevKeys::kValmo), name, kItemDevName);
    description = name;
  }
  frame(extents);
  m_idBlock = id;
  setTipText(name, description);
}

// Empty extents (nothing to show) frame a unit around the origin; flat ones (a point, a line) take their larger
// side, or a unit, for the side they lack.
void CValmoBtnBlkView::frame(const AcDbExtents& extents) {
  if (m_pView == NULL) return;
  AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  // A fresh AcDbExtents holds its minimum above its maximum until a point is added.
  const bool empty = low.x > high.x || low.y > high.y;
  // Infinite or NaN coordinates would give the camera a meaningless target and field, so they are
  // treated like empty extents.
  const bool usable =
      !empty && std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y);
  if (!usable) low = high = AcGePoint3d::kOrigin;
  const AcGePoint3d target = CGeo::Mid(low, high);
  double width = high.x - low.x, height = high.y - low.y;
  double side = std::max(width, height);
  if (!(side > 0.0)) side = 1.0;
  if (!(width > 0.0)) width = side;
  if (!(height > 0.0)) height = side;
  // Looks straight down the Z axis with Y up. In a parallel projection the one-unit distance to
  // the target does not affect the size shown.
  m_pView->setView(target + AcGeVector3d::kZAxis, target, AcGeVector3d::kYAxis, kFrameMargin * width,
                   kFrameMargin * height, AcGsView::kParallel);
}

void CValmoBtnBlkView::setTipText(const CString& name, const CString& description) {
  CString text = name;
  // For example "DOOR" with the description "Single" reads "DOOR <Single>".
  if (!description.IsEmpty()) text += " <" + description + ">";
  if (m_toolTip.m_hWnd != NULL) m_toolTip.UpdateTipText(text, this);
}

// A block record's name and comments; an entity shown keeps the device name it was shown with.
void CValmoBtnBlkView::refreshTipFromRecord() {
  const CString name = CValmoBlk::GetBlkRecName(m_idBlock);
  if (!name.IsEmpty()) setTipText(name, CValmoBlk::GetBlkRecDescribe(m_idBlock));
}

// GetOwner gives the parent window unless another owner has been set.
CWnd* CValmoBtnBlkView::notifyTarget() { return GetOwner(); }

void CValmoBtnBlkView::OnPaint() {
  // Constructed even when there is no view: it validates the update region, without which WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  if (m_pView == NULL) return;
  m_pView->invalidate();
  m_pView->update();
}

void CValmoBtnBlkView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pDevice != NULL) m_pDevice->onSize(cx, cy);
}

void CValmoBtnBlkView::OnDestroy() {
  // Done while the window handle still exists, since the device was created on it.
  clearAll();
  CWnd::OnDestroy();
}

void CValmoBtnBlkView::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  // Capture brings the moves and the release here even when the mouse leaves the control.
  SetCapture();
  m_ptLast = point;
  if (m_bPanEnable) m_bPanning = 1;
  // An empty preview stops here: it sends no click, so it cannot be chosen.
  if (!m_idBlock.isValid()) return;
  if (m_bSelEnable && m_pDevice != NULL) {
    const AcGsColor selected = {GetRValue(VALMO_BLKVIEW_SELCOLOR), GetGValue(VALMO_BLKVIEW_SELCOLOR),
                                GetBValue(VALMO_BLKVIEW_SELCOLOR), 0};
    m_pDevice->setBackgroundColor(selected);
  }
  Invalidate();
  SetFocus();
  // Paints the new background now, before the owner's handler and the drag delay hold up this
  // thread.
  UpdateWindow();
  if (CWnd* target = notifyTarget()) target->SendMessage(BtnBlkView, 0, (LPARAM)this);
  refreshTipFromRecord();
  if (!m_bDragEnable) return;
  ::Sleep(kDragDelay);
  // A release already queued after the delay means a plain click. It is only peeked at, so
  // OnLButtonUp still receives it.
  MSG msg;
  if (!::PeekMessage(&msg, m_hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) startDrag();
}

// The block name as text, offered for copying; the data source owns the memory once it holds it.
void CValmoBtnBlkView::startDrag() {
  const CString name = CValmoBlk::GetBlkRecName(m_idBlock);
  // One byte more than the text, zeroed, supplies the terminator CF_TEXT needs: a 4-character name
  // takes 5 bytes.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, name.GetLength() + 1);
  if (memory == NULL) return;
  char* text = (char*)::GlobalLock(memory);
  if (text != NULL) {
    memcpy(text, name.GetString(), name.GetLength());
    ::GlobalUnlock(memory);
  }
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, memory);
  m_bDragging = 1;
  // Returns only when the drag has been dropped or cancelled.
  source.DoDragDrop(DROPEFFECT_COPY);
  m_bDragging = 0;
}

void CValmoBtnBlkView::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  ::ReleaseCapture();
  if (m_bPanEnable) m_bPanning = 0;
}

void CValmoBtnBlkView::OnMButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnMButtonDown(nFlags, point);
  // Windows sends wheel messages to the window with the focus.
  SetFocus();
  if (!m_bOrbitEnable) return;
  m_bOrbiting = 1;
  SetCapture();
  m_ptLast = point;
}

void CValmoBtnBlkView::OnMButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnMButtonUp(nFlags, point);
  if (!m_bOrbitEnable) return;
  m_bOrbiting = 0;
  ::ReleaseCapture();
}

void CValmoBtnBlkView::OnRButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnRButtonDown(nFlags, point);
  SetFocus();
  // The enlarged preview may open over this control while the button is down; capture still brings
  // the release here.
  SetCapture();
  if (CWnd* target = notifyTarget()) target->SendMessage(BtnBlkBigView, 0, (LPARAM)(AcDbStub*)m_idBlock);
}

void CValmoBtnBlkView::OnRButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnRButtonUp(nFlags, point);
  SetFocus();
  ::ReleaseCapture();
  // Carries the sender, not the block id, so the picker can tell whether its enlarged preview was
  // released. This object is used again after the call, so the receiver must not delete it while
  // handling the message.
  if (CWnd* target = notifyTarget()) target->SendMessage(BtnBlkBigView, 1, (LPARAM)this);
  refreshTipFromRecord();
}

BOOL CValmoBtnBlkView::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (m_pView == NULL) return FALSE;
  if (!m_bZoomEnable) return TRUE;
  // One fixed step per message, whatever the size of zDelta. A step in and a step out give 1.2 *
  // 0.8 = 0.96, not quite the starting zoom.
  m_pView->zoom(zDelta < 0 ? kZoomOut : kZoomIn);
  Invalidate();
  return TRUE;
}

void CValmoBtnBlkView::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  if (m_pView == NULL) return;
  // With both buttons down, panBy moves m_ptLast to this point first, so orbitBy then finds no
  // movement and turns nothing.
  if (m_bPanning) panBy(point);
  if (m_bOrbiting) orbitBy(point);
}

// The drag in pixels, taken through the device's scale into the camera's axes.
void CValmoBtnBlkView::panBy(CPoint point) {
  // The camera moves against the mouse so that the picture follows it: 10 pixels to the right give
  // x = -10.
  AcGeVector3d move(m_ptLast.x - point.x, point.y - m_ptLast.y, 0.0);
  move.transformBy(m_pView->viewingMatrix() * m_pView->worldToDeviceMatrix().inverse());
  m_pView->dolly(move);
  Invalidate();
  m_ptLast = point;
}

// A virtual trackball over the viewport: the turn from the last point to this one about their cross product.
void CValmoBtnBlkView::orbitBy(CPoint point) {
  AcGsDCRect rect;
  m_pView->getViewport(rect);
  // The viewport's bounds are inclusive, hence the 1. An empty viewport is left out below because
  // the scale divides by its smaller side.
  const int w = rect.m_max.x - rect.m_min.x + 1, h = rect.m_max.y - rect.m_min.y + 1;
  if (w <= 0 || h <= 0) return;
  const int cx = int(rect.m_min.x + w * 0.5), cy = int(rect.m_min.y + h * 0.5);
  // In a 400 x 300 viewport the ball's radius is 0.4 * 300 = 120 pixels.
  const double scale = 1.0 / (kTrackballRadius * std::min(w, h));
  const AcGeVector3d from = trackballPoint(m_ptLast, cx, cy, scale);
  const AcGeVector3d to = trackballPoint(point, cx, cy, scale);
  // Both points are unit vectors, so the length of their cross product is the sine of the angle
  // between them, which asin turns back into the angle below.
  const AcGeVector3d axis = from.crossProduct(to);
  const double a = std::atan2(axis.x, axis.y);
  double len = axis.length();
  // With no movement the axis has no length, and the test avoids dividing by zero.
  const double b = len != 0.0 ? std::acos(axis.z / len) + kOrbitQuarter : kOrbitQuarter;
  // Rounding can push the length just above 1, where asin would give NaN.
  len = std::min(len, 1.0);
  // The first roll and orbit align the camera with the turning axis, the middle orbit makes the
  // turn, and the last two undo the alignment in reverse order. Changing the order changes the
  // resulting view.
  m_pView->roll(a);
  m_pView->orbit(0.0, b);
  m_pView->orbit(std::asin(len), 0.0);
  m_pView->orbit(0.0, -b);
  m_pView->roll(-a);
  Invalidate();
  m_ptLast = point;
}

BOOL CValmoBtnBlkView::PreTranslateMessage(MSG* pMsg) {
  // The tooltip sees the control's mouse messages only through this relay, so it comes before the
  // base call, which may consume the message.
  if (m_hWnd != NULL && m_toolTip.m_hWnd != NULL) m_toolTip.RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}
