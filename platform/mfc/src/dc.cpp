// CDC and the paint, client and window DCs: device contexts owned by C++ objects, with the drawing wrappers and
// the composite helpers MFC adds (FillSolidRect, Draw3dRect).
#include <afxwin.h>

#include "handlemap.h"

// Wraps a GDI device context in a C++ object with two handles: drawing and setters go to m_hDC,
// while text measuring and queries such as GetMapMode go to m_hAttribDC. Attach sets both and
// records the object in a per-thread map as the handle's permanent object; Detach undoes this. The
// destructor deletes a DC only when that map entry is the object itself. CPaintDC, CClientDC and
// CWindowDC obtain their DC in the constructor and give it back in the destructor, detaching
// before the base destructor runs.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

// One map for each thread, built on first use, so a CDC attached on one thread is not found from
// another. The first function makes a wrapper around a bare handle. The second blanks both handles
// of a wrapper, after which ~CDC has nothing to delete.
PfHandleMap<HDC, CDC>& DCMap() {
  thread_local PfHandleMap<HDC, CDC> map(
      [](HDC hDC) {
        CDC* pDC = new CDC;
        pDC->m_hDC = pDC->m_hAttribDC = hDC;
        return pDC;
      },
      [](CDC* pDC) { pDC->m_hDC = pDC->m_hAttribDC = NULL; });
  return map;
}

}  // namespace

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}

// Fills a DOCINFO with just the document name. The zeroed rest leaves the output file NULL, so the
// job goes to the device of the DC, and cbSize must be set for GDI to accept the structure.
int CDC::StartDoc(LPCSTR lpszDocName) {
  DOCINFO info = {};
  info.cbSize = sizeof info;
  info.lpszDocName = lpszDocName;
  return StartDoc(&info);
}

CDC::~CDC() {
  // An object that merely refers to a DC, such as one set through SetOutputDC, fails the map test
  // and leaves the DC alone. The window DC classes have already detached by now, so a DC that
  // needs ReleaseDC or EndPaint never gets to DeleteDC here.
  if (m_hDC != NULL && DCMap().LookupPermanent(m_hDC) == this) ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC) { return DCMap().FromHandle(hDC); }
void PASCAL CDC::DeleteTempMap() { DCMap().DeleteTemp(); }

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

BOOL CDC::Attach(HDC hDC) {
  // Refusing NULL lets callers pass the result of a GDI create call straight in: a failed
  // ::CreateDC comes out as FALSE. An object that already holds a DC is refused too, so Detach
  // must come first.
  if (hDC == NULL || m_hDC != NULL) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  DCMap().SetPermanent(hDC, this);
  return TRUE;
}

HDC CDC::Detach() {
  HDC hDC = m_hDC;
  // The map entry has to go while the handle is still known. Otherwise a later FromHandle on the
  // same handle value would find an object that no longer holds it. The caller of Detach takes
  // over the duty to free the DC.
  if (hDC != NULL) DCMap().RemoveHandle(hDC);
  m_hDC = m_hAttribDC = NULL;
  return hDC;
}

// These four change one handle and leave the map as it is, so they transfer no ownership. They let
// an object measure against one device while it draws on another, as print preview does.
void CDC::SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
void CDC::SetOutputDC(HDC hDC) { m_hDC = hDC; }
void CDC::ReleaseAttribDC() { m_hAttribDC = NULL; }
void CDC::ReleaseOutputDC() { m_hDC = NULL; }

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
}
// A new memory DC starts with a one by one monochrome bitmap, so a bitmap of the wanted size has
// to be selected before drawing into it.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(PfSafeHdc(pDC))); }
BOOL CDC::DeleteDC() {
  if (m_hDC == NULL) return FALSE;
  // Detach runs first, as the argument, so the map has forgotten the handle before GDI frees it
  // and may reuse its value.
  return ::DeleteDC(Detach());
}
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// A positive number is a value returned by SaveDC; a negative one counts back from the newest
// state, so -1 restores the last save. States saved after the restored one are discarded.
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

// --- Objects ---
CPen* CDC::SelectObject(CPen* pPen) { return (CPen*)CGdiObject::FromHandle(::SelectObject(m_hDC, PfSafeHandle(pPen))); }
// Returns the object that was selected before. Keep it and select it back before deleting pBrush,
// because GDI does not free an object properly while a DC still uses it. The returned pointer may
// be a temporary wrapper, so it should not be stored for later messages.
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return (CBrush*)CGdiObject::FromHandle(::SelectObject(m_hDC, PfSafeHandle(pBrush)));
}
CFont* CDC::SelectObject(CFont* pFont) {
  return (CFont*)CGdiObject::FromHandle(::SelectObject(m_hDC, PfSafeHandle(pFont)));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return (CBitmap*)CGdiObject::FromHandle(::SelectObject(m_hDC, PfSafeHandle(pBitmap)));
}
// Unlike the other overloads this returns the kind of the resulting region, not the previous
// object. GDI clips with a copy, so the caller may delete pRgn straight afterwards.
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)PfSafeHandle(pRgn)); }
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, PfSafeHandle(pObject)));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
CGdiObject* CDC::SelectStockObject(int nIndex) {
  // Stock objects belong to the system, so this one needs no cleanup; the returned previous object
  // can be selected back as usual.
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}
CPen* CDC::GetCurrentPen() const { return (CPen*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return (CBrush*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return (CFont*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const {
  return (CBitmap*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP));
}
CPalette* CDC::GetCurrentPalette() const {
  return (CPalette*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PAL));
}
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  // Palettes need their own call because ::SelectObject does not accept them. The colours take
  // effect only after RealizePalette.
  return (CPalette*)CGdiObject::FromHandle(::SelectPalette(m_hDC, (HPALETTE)PfSafeHandle(pPalette), bForceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

// --- Attributes ---
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
int CDC::SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
CPoint CDC::GetBrushOrg() const {
  POINT point;
  ::GetBrushOrgEx(m_hDC, &point);
  return point;
}
// The point returned is the previous origin, ready to be passed back to restore it.
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT point;
  ::SetBrushOrgEx(m_hDC, x, y, &point);
  return point;
}
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
COLORREF CDC::GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }

// --- Coordinates ---
int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
CPoint CDC::GetViewportOrg() const {
  POINT point;
  ::GetViewportOrgEx(m_hAttribDC, &point);
  return point;
}
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT point;
  ::SetViewportOrgEx(m_hDC, x, y, &point);
  return point;
}
// Moves the origin relative to where it is and returns the old one: from (10, 10), an offset of
// (5, 0) sets (15, 10) and returns (10, 10).
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT point;
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &point);
  return point;
}
CSize CDC::GetViewportExt() const {
  SIZE size;
  ::GetViewportExtEx(m_hAttribDC, &size);
  return size;
}
// Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC; the fixed modes ignore the call, so
// SetMapMode comes first. In MM_ISOTROPIC the window extent must be set before this one, since GDI
// shrinks the viewport to keep both axes at the same scale.
CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE size;
  ::SetViewportExtEx(m_hDC, cx, cy, &size);
  return size;
}
CPoint CDC::GetWindowOrg() const {
  POINT point;
  ::GetWindowOrgEx(m_hAttribDC, &point);
  return point;
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT point;
  ::SetWindowOrgEx(m_hDC, x, y, &point);
  return point;
}
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  POINT point;
  ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &point);
  return point;
}
CSize CDC::GetWindowExt() const {
  SIZE size;
  ::GetWindowExtEx(m_hAttribDC, &size);
  return size;
}
CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE size;
  ::SetWindowExtEx(m_hDC, cx, cy, &size);
  return size;
}
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
// A RECT is laid out as two POINTs, left-top and right-bottom, so it converts as an array of two.
// In a mode whose y axis points up, the result has top greater than bottom.
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, (LPPOINT)lpRect, 2); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, (LPPOINT)lpRect, 2); }

// Sizes are differences of points, so an origin does not change them.
void CDC::DPtoLP(LPSIZE lpSize) const {
  // Converts the origin along with the size and subtracts. In MM_TEXT with the viewport origin at
  // (100, 50), a size of 30 by 20 becomes (-70, -30) minus (-100, -50), which is 30 by 20 again.
  // Signs are kept, so an upward y axis turns a positive cy negative.
  POINT points[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::DPtoLP(m_hAttribDC, points, 2);
  lpSize->cx = points[1].x - points[0].x;
  lpSize->cy = points[1].y - points[0].y;
}
void CDC::LPtoDP(LPSIZE lpSize) const {
  POINT points[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::LPtoDP(m_hAttribDC, points, 2);
  lpSize->cx = points[1].x - points[0].x;
  lpSize->cy = points[1].y - points[0].y;
}

// --- Clipping ---
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
// The clipping queries ask the output DC, since its clip region decides what gets drawn.
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)PfSafeHandle(pRgn)); }
// The mode combines pRgn with the current clip region. GDI accepts a NULL region only with
// RGN_COPY, which removes the clipping.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, (HRGN)PfSafeHandle(pRgn), nMode); }
// The right and bottom edges are not part of the excluded area: excluding 0, 0, 10, 10 takes out
// pixels 0 to 9 in both directions.
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(LPCRECT lpRect) {
  return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(LPCRECT lpRect) {
  return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
int CDC::OffsetClipRgn(SIZE size) { return OffsetClipRgn(size.cx, size.cy); }

// --- Lines and shapes ---
CPoint CDC::GetCurrentPosition() const {
  POINT point;
  ::GetCurrentPositionEx(m_hAttribDC, &point);
  return point;
}
// Sets the start of the next LineTo and returns the old position. LineTo moves the position to its
// end point but does not draw the pixel there.
CPoint CDC::MoveTo(int x, int y) {
  POINT point;
  ::MoveToEx(m_hDC, x, y, &point);
  return point;
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
// The first four numbers bound the ellipse. The last two points only give the directions from its
// centre at which the arc starts and ends, so they need not lie on the curve.
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
// Closes the figure from the last point to the first and fills it with the current brush under the
// polygon fill mode; Polyline does neither.
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
// The points of all polygons lie one after another in lpPoints. With lpPolyCounts of {3, 4},
// nCount is 2 and lpPoints must hold 7 points.
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
  return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
BOOL CDC::RoundRect(LPCRECT lpRect, POINT point) {
  return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

// --- Filling ---
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)PfSafeHandle(pBrush)); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)PfSafeHandle(pBrush)); }
// Inverting the same rectangle a second time restores the pixels.
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  return ::FillRgn(m_hDC, (HRGN)PfSafeHandle(pRgn), (HBRUSH)PfSafeHandle(pBrush));
}
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)PfSafeHandle(pRgn)); }

// As MFC does it: an opaque ExtTextOut with no text; the colour stays the DC's background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
}

// A negative width or height reaches back from the corner, as Draw3dRect uses it.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  CRect rect(x, y, x + cx, y + cy);
  // With x 50 and cx -1 the rectangle runs from 50 to 49. Normalizing turns it into 49 to 50,
  // which fills column 49, just inside the corner; left reversed, it would not be a proper
  // rectangle to fill.
  rect.NormalizeRect();
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// The top and left edges in one colour, the right and bottom edges in the other, one pixel wide.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top and left strips stop one pixel short so that the top-right and bottom-left corners
  // take the second colour. For 10, 10, 20, 10 the top strip covers columns 10 to 28 of row 10 and
  // the left strip rows 10 to 18 of column 10.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // The negative width reaches back from the far edge: in the same example x + cx is 30, so this
  // fills column 29, and the next call fills row 19. The DC's background colour is clrBottomRight
  // afterwards.
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

// Drawn by XOR, so a second call with the same rectangle erases the first. Pair the calls, and
// erase before scrolling or moving the focus.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
// The rectangle is not const because BF_ADJUST in nFlags shrinks it to the area inside the edge.
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
  return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

// --- Bitmaps ---
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, PfSafeHdc(pSrcDC), xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  // The stretching mode of this DC, not of the source, decides how pixels are merged or dropped.
  // Source and destination widths of opposite sign mirror the image.
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, PfSafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}
BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop) {
  return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, PfSafeHdc(pSrcDC), xSrc, ySrc, (HBITMAP)maskBitmap.m_hObject, xMask,
                   yMask, dwRop);
}
BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  // Source pixels equal to clrTransparent are skipped, so the destination shows through there.
  return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, PfSafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth,
                          nSrcHeight, clrTransparent);
}
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
// Reports only success, without the colour actually set, which spares GDI the work that SetPixel
// does to return it.
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }

// --- Text ---
BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
// The length comes from the CString, so the text is not scanned for its end.
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, (LPCSTR)str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths) {
  return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, (LPCSTR)str, (UINT)str.GetLength(), lpDxWidths);
}
// Returns the height of the text. With DT_CALCRECT it draws nothing and resizes lpRect to fit, so
// such a call can measure before the real one.
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText((LPCSTR)str, str.GetLength(), lpRect, nFormat);
}
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  // Starting from zero makes a failed call return an empty size instead of stack contents. The
  // font measured is the one selected in m_hAttribDC.
  SIZE size = {0, 0};
  ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
  return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent((LPCSTR)str, str.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hAttribDC, lpMetrics); }
int CDC::GetTextFace(int nCount, LPSTR lpszFacename) const { return ::GetTextFace(m_hAttribDC, nCount, lpszFacename); }
int CDC::GetTextFace(CString& rString) const {
  // LF_FACESIZE includes the terminator. The buffer starts as an empty string, so rString becomes
  // empty when the call fails.
  char face[LF_FACESIZE] = "";
  int result = ::GetTextFace(m_hAttribDC, LF_FACESIZE, face);
  rString = face;
  return result;
}
int CDC::SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
  // Both ends are included, so lpBuffer needs nLastChar - nFirstChar + 1 entries: 26 for 'A' to
  // 'Z'.
  return ::GetCharWidth32(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}
BOOL CDC::ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate, LPRECT lpRectUpdate) {
  // Moves the pixels but repaints nothing; the uncovered area comes back in pRgnUpdate and
  // lpRectUpdate for the caller to paint or invalidate.
  return ::ScrollDC(m_hDC, dx, dy, lpRectScroll, lpRectClip, (HRGN)PfSafeHandle(pRgnUpdate), lpRectUpdate);
}

// --- Window DCs ---
CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd->m_hWnd) {
  // BeginPaint also validates the update region, so this class belongs in a WM_PAINT handler. If
  // it fails, the exception leaves the constructor and ~CPaintDC does not run; only ~CDC does,
  // with m_hDC still NULL.
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already given the DC back, so the returned handle is dropped. Without this step
  // ~CDC would find itself in the map and call DeleteDC on it.
  Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(PfSafeHwnd(pWnd)) {
  // A NULL m_hWnd makes ::GetDC return the DC of the whole screen.
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}
// Detach supplies the handle and clears the object in one step. ReleaseDC needs the same window
// handle as GetDC, which is why m_hWnd is kept.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(PfSafeHwnd(pWnd)) {
  // Covers the whole window with its frame and caption; (0, 0) is the window's top-left corner,
  // not that of the client area.
  if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
