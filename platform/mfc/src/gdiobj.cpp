// CGdiObject and its kinds: GDI handles owned by C++ objects (deleted with them), with temporary wrappers for
// handles the program does not own.
#include <afxwin.h>

#include "handlemap.h"
#include "pflog.h"

// Ties the lifetime of GDI handles to C++ objects through a handle map kept per thread. The Create
// functions, except CreateStockObject, make a handle and pass it to Attach, which enters the
// object as its permanent owner; Detach and DeleteObject undo that. The destructor asks the same
// map, so temporary wrappers and stock objects leave their handle alone. Much of the rest passes
// the stored handle straight to GDI.
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)

CResourceException::CResourceException() : CSimpleException("A required resource was unavailable.", TRUE) {}
CResourceException::~CResourceException() = default;

// Thrown as a pointer to a heap object, as MFC exceptions are, so the handler that ends it calls
// Delete.
void AfxThrowResourceException() { throw new CResourceException(); }

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// A temporary object is of the kind its handle is, so that a cast of FromHandle's result holds.
CGdiObject* MakeOfKind(HGDIOBJ hObject) {
  CGdiObject* pObject;
  switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
      pObject = new CPen;
      break;
    case OBJ_BRUSH:
      pObject = new CBrush;
      break;
    case OBJ_FONT:
      pObject = new CFont;
      break;
    case OBJ_BITMAP:
      pObject = new CBitmap;
      break;
    case OBJ_PAL:
      pObject = new CPalette;
      break;
    case OBJ_REGION:
      pObject = new CRgn;
      break;
    default:
      pObject = new CGdiObject;
      break;
  }
  // Set directly rather than through Attach, which would enter the wrapper as the permanent owner
  // and make its destructor delete a handle it does not own.
  pObject->m_hObject = hObject;
  return pObject;
}

PfHandleMap<HGDIOBJ, CGdiObject>& GdiMap() {
  // One map per thread, so a wrapper found on one thread is unknown to the others. The release
  // function clears the handle before a temporary is deleted, which leaves its destructor nothing
  // to act on.
  thread_local PfHandleMap<HGDIOBJ, CGdiObject> map(MakeOfKind, [](CGdiObject* pObject) { pObject->m_hObject = NULL; });
  return map;
}

}  // namespace

CGdiObject::CGdiObject() : m_hObject(NULL) {}
CGdiObject::~CGdiObject() {
  // Holding a handle is not enough to own it: the map must name this very object. A stock handle
  // from CreateStockObject has no such entry and survives.
  if (m_hObject != NULL && GdiMap().LookupPermanent(m_hObject) == this) DeleteObject();
}

// Gives null for a null handle, the owner if there is one, else a temporary wrapper. A temporary
// must not be kept, since DeleteTempMap deletes it.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) { return GdiMap().FromHandle(hObject); }
void PASCAL CGdiObject::DeleteTempMap() { GdiMap().DeleteTemp(); }

// Refusing null is what turns a failed GDI create call into FALSE in the Create functions. An
// object that already holds a handle is refused too, so call DeleteObject or Detach before reusing
// it.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == NULL || m_hObject != NULL) return FALSE;
  m_hObject = hObject;
  // Any temporary wrapper on this handle is deleted here, so pointers that FromHandle returned for
  // it earlier become invalid.
  GdiMap().SetPermanent(hObject, this);
  return TRUE;
}

// The GDI object lives on and the caller now has to delete it. Returns null if nothing was held.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ hObject = m_hObject;
  if (hObject != NULL) GdiMap().RemoveHandle(hObject);
  m_hObject = NULL;
  return hObject;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == NULL) return FALSE;
  // Detach runs first, so the map has forgotten the handle before Windows can give the same value
  // to a new object.
  return ::DeleteObject(Detach());
}

// Returns the number of bytes stored, or 0 on failure.
int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
UINT CGdiObject::GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
// Bypasses Attach on purpose of ownership: stock objects belong to the system, and without a map
// entry the destructor does not delete them.
BOOL CGdiObject::CreateStockObject(int nIndex) { return (m_hObject = ::GetStockObject(nIndex)) != NULL; }
BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

// --- Pens and brushes ---
CPen::CPen() = default;
// A constructor cannot return FALSE, so failure is thrown; the default constructor followed by
// CreatePen reports it by result instead.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}
CPen::~CPen() = default;
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }

CBrush::CBrush() = default;
CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor) {
  if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}
CBrush::CBrush(CBitmap* pBitmap) {
  if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}
CBrush::~CBrush() = default;
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
// The brush does not take over the bitmap object, which stays with its owner and is not deleted
// with the brush.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  return Attach(::CreatePatternBrush((HBITMAP)PfSafeHandle(pBitmap)));
}
// A brush of the current system colour (MFC makes its own brush, which the object deletes).
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::CreateSolidBrush(::GetSysColor(nIndex))); }

// --- Fonts ---
CFont::CFont() = default;
CFont::~CFont() = default;
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
  return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                             nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

// The size is in tenths of a point, so 120 asks for 12 points. It travels in lfHeight until
// CreatePointFontIndirect converts it.
BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
  LOGFONT logFont = {};
  // Set explicitly because the zero left by the initialiser would mean ANSI_CHARSET.
  logFont.lfCharSet = DEFAULT_CHARSET;
  logFont.lfHeight = nPointSize;
  // Copies at most 31 characters and the terminating null, so a longer face name is cut.
  lstrcpyn(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
  return CreatePointFontIndirect(&logFont, pDC);
}

// lfHeight in tenths of a point becomes a character height in pixels of the DC (the screen: 96 per inch).
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  HDC hDC = pDC != NULL ? pDC->m_hAttribDC : ::GetDC(NULL);
  LOGFONT logFont = *lpLogFont;
  // Computed in 64 bits so that a large height times the resolution does not overflow.
  long long scaled = (long long)::GetDeviceCaps(hDC, LOGPIXELSY) * logFont.lfHeight;
  // 720 is 72 points per inch times ten, and the 360 rounds to nearest, away from zero for halves.
  // A height of 110 at 96 pixels per inch gives 10560, plus 360 is 10920, and the division yields
  // 15.
  POINT pt = {0, (LONG)((scaled + (scaled >= 0 ? 360 : -360)) / 720)};
  ::DPtoLP(hDC, &pt, 1);
  // The origin is converted as well and subtracted, so the DC's window and viewport offsets cancel
  // and the scale alone remains.
  POINT ptOrg = {0, 0};
  ::DPtoLP(hDC, &ptOrg, 1);
  // A negative height asks for the character height without internal leading, where a positive one
  // would mean the cell height. The absolute value covers mapping modes whose y axis points up.
  logFont.lfHeight = -abs(pt.y - ptOrg.y);
  // A DC passed in stays with the caller; the screen DC fetched above must be given back.
  if (pDC == NULL) ::ReleaseDC(NULL, hDC);
  return CreateFontIndirect(&logFont);
}

// --- Bitmaps ---
CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
// The DC must not be null. Its selected bitmap decides the format: a fresh memory DC holds a
// monochrome one, so the result would be monochrome too.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
// Makes an ordinary compatible bitmap, which is not discarded behind the caller's back.
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
  return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
  return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits);
}
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
  return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)dwCount, lpBits);
}
// These are the dimensions set through SetBitmapDimensionEx, in tenths of a millimetre, not the
// size in pixels; both are 0 if none were set.
CSize CBitmap::GetBitmapDimension() const {
  SIZE size = {0, 0};
  ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
  return size;
}

// --- Palettes ---
CPalette::CPalette() = default;
CPalette::~CPalette() = default;
BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
BOOL CPalette::CreateHalftonePalette(CDC* pDC) { return Attach(::CreateHalftonePalette(PfSafeHdc(pDC))); }
// For a palette GetObject writes a WORD with the entry count. If it fails, the initial 0 is
// returned.
int CPalette::GetEntryCount() {
  WORD nEntries = 0;
  ::GetObject(m_hObject, sizeof(WORD), &nEntries);
  return (int)nEntries;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
  return ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
  return ::SetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
  return ::GetNearestPaletteIndex((HPALETTE)m_hObject, crColor);
}

// --- Regions ---
CRgn::CRgn() = default;
CRgn::~CRgn() = default;
// The right and bottom edges lie outside the region, so a region from 0 to 10 covers 0 through 9.
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
// Reshapes the region already held and creates none, so one of the Create functions must have
// succeeded first.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
// The result goes into the region this object already holds, which must exist, even if just as an
// empty rectangle. Returns the kind of the resulting region, or ERROR.
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
  return ::CombineRgn((HRGN)m_hObject, (HRGN)PfSafeHandle(pRgn1), (HRGN)PfSafeHandle(pRgn2), nCombineMode);
}
// RGN_COPY reads the first source alone, hence the null second one.
int CRgn::CopyRgn(CRgn* pRgnSrc) { return ::CombineRgn((HRGN)m_hObject, (HRGN)PfSafeHandle(pRgnSrc), NULL, RGN_COPY); }
BOOL CRgn::EqualRgn(CRgn* pRgn) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)PfSafeHandle(pRgn)); }
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
int CRgn::OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
// TRUE as soon as part of the rectangle overlaps the region; it need not lie wholly inside.
BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion((HRGN)m_hObject, lpRect); }
