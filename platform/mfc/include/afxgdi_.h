// MFC's drawing classes: the GDI objects (pens, brushes, fonts, bitmaps, palettes, regions) and the device
// contexts (CDC and the paint, client and window DCs). Included by afxwin.h.
#pragma once

#include "afx.h"
#include "atltypes.h"

// Gives GDI handles and device contexts a C++ object each, so that a handle has an owner which
// deletes it on destruction. The GDI object classes share a single handle field in their base and
// only cast it to their own kind; a handle gets there by a Create call, a load or Attach, and
// leaves by Detach or DeleteObject. A CDC holds the handle that drawing goes to: callers select
// objects into it, draw, and select the earlier objects back before theirs are deleted. The paint,
// client and window DCs bind that handle to a window for the lifetime of a C++ object. Safe-handle
// calls answer NULL for a null object pointer.
class CWnd;
class CDC;
class CBitmap;
class CGdiObject;

// MFC's idiom of calling GetSafeHandle() through a null pointer: the test is kept opaque so that the compiler does
// not drop it as always true.
inline bool AfxIsNullObject(const void* object) {
  // The empty template emits no instruction. The "+r" operand tells the compiler that the pointer
  // is read and perhaps rewritten here, so anything it had concluded earlier, such as that `this`
  // cannot be null, no longer holds for the comparison below.
  asm("" : "+r"(object));
  return object == nullptr;
}

// The handle behind a pointer that may be null, for the stand-in's own code: a member call such as
// pDC->GetSafeHdc() through null is undefined behaviour, however MFC's callers rely on it.
inline HGDIOBJ PfSafeHandle(const CGdiObject* pObject);
// Declared ahead of the classes so that inline code can use it; the body has to wait until CDC is
// complete, because it reads m_hDC.
inline HDC PfSafeHdc(const CDC* pDC);

// A GDI object or a DC that cannot be made.
class PF_API CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)

 public:
  CResourceException();
  ~CResourceException() override;
};
// Being noreturn, it leaves only by the exception: a caller needs no failure path after it, and
// statements that follow it are never reached.
[[noreturn]] PF_API void AfxThrowResourceException();

// --- GDI objects ---
class PF_API CGdiObject : public CObject {
  // DYNCREATE, unlike the DYNAMIC of the derived classes, also lets the runtime class create an
  // object, which is why a default constructor has to stay available.
  DECLARE_DYNCREATE(CGdiObject)

 public:
  CGdiObject();
  ~CGdiObject() override;  // deletes the object it holds

  // The only handle storage of the pens, brushes, fonts, bitmaps, palettes and regions below,
  // which add no fields of their own. NULL means that the object is empty.
  HGDIOBJ m_hObject;
  // Lets the object go straight into Win32 calls. The typed operators of the derived classes reach
  // the same null test through GetSafeHandle, so the two bodies must keep giving the same answer.
  operator HGDIOBJ() const { return AfxIsNullObject(this) ? NULL : m_hObject; }
  HGDIOBJ GetSafeHandle() const { return AfxIsNullObject(this) ? NULL : m_hObject; }

  // A temporary object wraps a handle that no permanent object holds; it lives until the next idle time.
  static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
  // Ends the life of the temporary wrappers, so a pointer got from FromHandle must not be stored
  // for later use; keep the handle instead.
  static void PASCAL DeleteTempMap();
  // The object becomes the owner: its destructor will delete the handle, so nobody else may delete
  // it, and two objects must not own the same one.
  BOOL Attach(HGDIOBJ hObject);
  // Gives the handle back to the caller and leaves the object empty, so the destructor has nothing
  // to delete. From here on the caller must delete the handle.
  HGDIOBJ Detach();
  // Ends the GDI object early, before the C++ object goes. It must not be selected into a DC at
  // that moment, since GDI does not properly delete an object in use.
  BOOL DeleteObject();

  // nCount is the buffer size in bytes. The typed getters below, such as GetLogPen and GetBitmap,
  // pass the sizeof of their structure and hand this return value on.
  int GetObject(int nCount, LPVOID lpObject) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int nIndex);
  BOOL UnrealizeObject();
  // Compares handles, not contents: two pens created separately with the same style, width and
  // colour are unequal, while two empty objects are equal.
  BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }
};

// Tests the pointer before touching a member, so it needs no opaque test as GetSafeHandle does.
inline HGDIOBJ PfSafeHandle(const CGdiObject* pObject) { return pObject != NULL ? pObject->m_hObject : NULL; }

class PF_API CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

 public:
  CPen();
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  ~CPen() override;
  // The cast makes no run-time check of the kind, so the caller must pass a handle that really is
  // a pen. The same goes for the FromHandle of each sibling class.
  static CPen* PASCAL FromHandle(HPEN hPen) { return (CPen*)CGdiObject::FromHandle(hPen); }
  operator HPEN() const { return (HPEN)GetSafeHandle(); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
  int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
};

class PF_API CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush();
  // Without explicit, a bare colour value could silently turn into a temporary brush wherever a
  // CBrush is expected.
  explicit CBrush(COLORREF crColor);  // these constructors throw a CResourceException when the brush cannot be made
  CBrush(int nIndex, COLORREF crColor);
  explicit CBrush(CBitmap* pBitmap);
  ~CBrush() override;
  static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return (CBrush*)CGdiObject::FromHandle(hBrush); }
  operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  BOOL CreateSysColorBrush(int nIndex);
  int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

class PF_API CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

 public:
  CFont();
  ~CFont() override;
  static CFont* PASCAL FromHandle(HFONT hFont) { return (CFont*)CGdiObject::FromHandle(hFont); }
  operator HFONT() const { return (HFONT)GetSafeHandle(); }
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
  // Height in tenths of a point, converted for the given DC (the screen when null).
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = NULL);
  // The size comes in lpLogFont->lfHeight, in tenths of a point. For 12 points it holds 120, which
  // at 96 dots per inch is 120 * 96 / 720 = 16 pixels.
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = NULL);
  int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class PF_API CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  CBitmap();
  ~CBitmap() override;
  static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return (CBitmap*)CGdiObject::FromHandle(hBitmap); }
  operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
  // Looks up the module that holds the resource first, then lets Attach take ownership of the
  // loaded bitmap. The caller gets Attach's answer, so a failed load reaches Attach as NULL.
  BOOL LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(::LoadBitmap(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName));
  }
  // MAKEINTRESOURCE carries the number inside a pointer value, so the string overload serves both.
  // That overload must therefore pass the pointer on without reading it as text.
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
  // The NULL module asks for one of the system's predefined bitmaps, so no resource lookup is
  // made.
  BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmap(NULL, MAKEINTRESOURCE(nIDBitmap))); }
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
  // Pass the DC that the bitmap will finally be shown on. A fresh memory DC has a one-pixel
  // monochrome bitmap selected, and a bitmap compatible with it would be monochrome too.
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
  CSize GetBitmapDimension() const;
};

class PF_API CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)

 public:
  CPalette();
  ~CPalette() override;
  static CPalette* PASCAL FromHandle(HPALETTE hPalette) { return (CPalette*)CGdiObject::FromHandle(hPalette); }
  operator HPALETTE() const { return (HPALETTE)GetSafeHandle(); }
  BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
  BOOL CreateHalftonePalette(CDC* pDC);
  int GetEntryCount();
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
  UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
  UINT GetNearestPaletteIndex(COLORREF crColor) const;
};

class PF_API CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  CRgn();
  ~CRgn() override;
  static CRgn* PASCAL FromHandle(HRGN hRgn) { return (CRgn*)CGdiObject::FromHandle(hRgn); }
  operator HRGN() const { return (HRGN)GetSafeHandle(); }
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  // Reshapes a region that already exists, whereas CreateRectRgn makes the region in the first
  // place.
  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT lpRect);
  // This object receives the result and must already hold a region, whose old shape is
  // overwritten. With RGN_COPY only pRgn1 is used.
  int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
  int CopyRgn(CRgn* pRgnSrc);
  BOOL EqualRgn(CRgn* pRgn) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT point);
  int GetRgnBox(LPRECT lpRect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const;
  BOOL RectInRegion(LPCRECT lpRect) const;
};

// --- Device contexts ---
class PF_API CDC : public CObject {
  DECLARE_DYNCREATE(CDC)

 public:
  CDC();
  ~CDC() override;  // deletes a DC it holds (one made by CreateDC or CreateCompatibleDC)

  HDC m_hDC;         // the output DC
  HDC m_hAttribDC;   // the attribute DC (the same one here)
  BOOL m_bPrinting;  // set by the print loop that draws through this object onto a printer
  // Allows a CDC to be passed where Win32 wants an HDC; a null CDC pointer that is dereferenced
  // for this yields NULL.
  operator HDC() const { return AfxIsNullObject(this) ? NULL : m_hDC; }
  HDC GetSafeHdc() const { return AfxIsNullObject(this) ? NULL : m_hDC; }
  CWnd* GetWindow() const;

  // For a DC that came from Windows, as in a message. The result may be a temporary wrapper, to be
  // used within the handler and not kept.
  static CDC* PASCAL FromHandle(HDC hDC);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HDC hDC);
  // A DC that was attached but is owned elsewhere has to be detached before this object dies, or
  // the destructor would delete it.
  HDC Detach();
  virtual void SetAttribDC(HDC hDC);
  virtual void SetOutputDC(HDC hDC);
  virtual void ReleaseAttribDC();
  virtual void ReleaseOutputDC();

  BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
  // The new memory DC draws onto a one-pixel monochrome bitmap until a real one is selected, so
  // select a bitmap before drawing.
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();
  virtual int SaveDC();
  // Takes the number that SaveDC returned, or a negative count back from the top: -1 undoes the
  // latest SaveDC. Levels saved after the restored one are lost.
  virtual BOOL RestoreDC(int nSavedDC);
  int GetDeviceCaps(int nIndex) const;
  // Reports the flag, not the device: a printer DC answers FALSE until the print loop has set
  // m_bPrinting.
  BOOL IsPrinting() const { return m_bPrinting; }

  // --- Printing (the DC of a printer) ---
  int StartDoc(LPDOCINFO lpDocInfo) { return ::StartDocA(m_hDC, lpDocInfo); }
  int StartDoc(LPCSTR lpszDocName);
  // A job runs StartDoc, then StartPage and EndPage around each page, then EndDoc; AbortDoc drops
  // it instead. These wrappers return the Win32 code unchanged, where zero or less means failure.
  int StartPage() { return ::StartPage(m_hDC); }
  int EndPage() { return ::EndPage(m_hDC); }
  int EndDoc() { return ::EndDoc(m_hDC); }
  int AbortDoc() { return ::AbortDoc(m_hDC); }

  // --- Objects ---
  CPen* SelectObject(CPen* pPen);
  // Returns the brush that was selected before. Keep it and select it back before the new brush is
  // deleted.
  CBrush* SelectObject(CBrush* pBrush);
  virtual CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  // GDI takes a copy of the region, so there is no previous object to return or to restore, and
  // the caller may delete its region straight away.
  int SelectObject(CRgn* pRgn);  // the region type, as SelectClipRgn
  CGdiObject* SelectObject(CGdiObject* pObject);
  HGDIOBJ SelectObject(HGDIOBJ hObject);
  virtual CGdiObject* SelectStockObject(int nIndex);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;
  CPalette* GetCurrentPalette() const;
  // Palettes have a selection call of their own, since the general SelectObject of GDI does not
  // accept them. RealizePalette must follow before the colours take effect.
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
  UINT RealizePalette();

  // --- Attributes ---
  COLORREF GetBkColor() const;
  virtual COLORREF SetBkColor(COLORREF crColor);
  int GetBkMode() const;
  int SetBkMode(int nBkMode);
  COLORREF GetTextColor() const;
  virtual COLORREF SetTextColor(COLORREF crColor);
  int GetROP2() const;
  int SetROP2(int nDrawMode);
  int GetStretchBltMode() const;
  int SetStretchBltMode(int nStretchMode);
  int GetPolyFillMode() const;
  int SetPolyFillMode(int nPolyFillMode);
  UINT GetTextAlign() const;
  UINT SetTextAlign(UINT nFlags);
  CPoint GetBrushOrg() const;
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT point);
  COLORREF GetNearestColor(COLORREF crColor) const;

  // --- Coordinates ---
  int GetMapMode() const;
  virtual int SetMapMode(int nMapMode);
  CPoint GetViewportOrg() const;
  virtual CPoint SetViewportOrg(int x, int y);
  // Forwards to the virtual overload, so a derived class that overrides the two-integer form also
  // catches calls made with a point.
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
  CSize GetViewportExt() const;
  // Extents count only in the MM_ISOTROPIC and MM_ANISOTROPIC modes, so SetMapMode comes first. In
  // MM_ISOTROPIC the window extent has to be set before this one.
  virtual CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  CPoint GetWindowOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint OffsetWindowOrg(int nWidth, int nHeight);
  CSize GetWindowExt() const;
  virtual CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  // Converts in place. With both origins at 0, a window extent of 100 and a viewport extent of
  // 200, device 50 becomes logical 50 * 100 / 200 = 25. nCount is the number of points, not of
  // coordinates.
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
  void DPtoLP(LPRECT lpRect) const;
  void DPtoLP(LPSIZE lpSize) const;
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
  void LPtoDP(LPRECT lpRect) const;
  void LPtoDP(LPSIZE lpSize) const;

  // --- Clipping ---
  virtual int GetClipBox(LPRECT lpRect) const;
  BOOL PtVisible(int x, int y) const;
  BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
  virtual BOOL RectVisible(LPCRECT lpRect) const;
  int SelectClipRgn(CRgn* pRgn);
  // nMode says how the region combines with the present clipping, for example RGN_AND to narrow
  // it; the overload without a mode replaces the clipping.
  int SelectClipRgn(CRgn* pRgn, int nMode);
  int ExcludeClipRect(int x1, int y1, int x2, int y2);
  int ExcludeClipRect(LPCRECT lpRect);
  int IntersectClipRect(int x1, int y1, int x2, int y2);
  int IntersectClipRect(LPCRECT lpRect);
  int OffsetClipRgn(int x, int y);
  int OffsetClipRgn(SIZE size);

  // --- Lines and shapes ---
  CPoint GetCurrentPosition() const;
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // Draws from the current position and moves it to the end, but leaves the end pixel out: from
  // (0,0) to (10,0) a thin pen covers x 0 to 9.
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  // The first four numbers bound the ellipse; the last two points only give the directions in
  // which the arc starts and ends, and need not lie on the curve.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Polyline(const POINT* lpPoints, int nCount);
  BOOL Polygon(const POINT* lpPoints, int nCount);
  // lpPoints holds the polygons one after another and nCount is the number of polygons. With
  // counts {3, 4}, nCount is 2 and lpPoints must hold 7 points.
  BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount);
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(LPCRECT lpRect);
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  BOOL RoundRect(LPCRECT lpRect, POINT point);
  BOOL Ellipse(int x1, int y1, int x2, int y2);
  BOOL Ellipse(LPCRECT lpRect);
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  // --- Filling ---
  void FillRect(LPCRECT lpRect, CBrush* pBrush);
  void FrameRect(LPCRECT lpRect, CBrush* pBrush);
  void InvertRect(LPCRECT lpRect);
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
  BOOL PaintRgn(CRgn* pRgn);
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  // Takes a width and a height where the overload above takes corners: (10, 20, 30, 40) reaches to
  // right 40 and bottom 60.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // Draws by XOR, so a second call with the same rectangle removes the focus frame again.
  void DrawFocusRect(LPCRECT lpRect);
  // The rectangle is not const because BF_ADJUST in nFlags shrinks it to the area inside the edge.
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState);
  BOOL DrawIcon(int x, int y, HICON hIcon);
  BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
  // pMesh is untyped because dwMode decides what it points to: GRADIENT_RECT elements for the
  // rectangle modes, GRADIENT_TRIANGLE elements for triangles.
  BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode);

  // --- Bitmaps ---
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                  DWORD dwRop);
  // The mask comes by reference, unlike the source DC, so a call cannot leave it out by passing a
  // null pointer.
  BOOL MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap, int xMask,
               int yMask, DWORD dwRop);
  BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                      int nSrcWidth, int nSrcHeight, UINT clrTransparent);
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF crColor);
  COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
  // Does not report the colour really set, as SetPixel does, which spares the work of finding it
  // out.
  BOOL SetPixelV(int x, int y, COLORREF crColor);

  // --- Text ---
  virtual BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
  BOOL TextOut(int x, int y, const CString& str);
  virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                          LPINT lpDxWidths);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths);
  // With nCount -1 the text must end in a null character. DT_CALCRECT in nFormat writes the needed
  // size into lpRect and draws nothing, so the rectangle is not const.
  virtual int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
  CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
  CSize GetTextExtent(const CString& str) const;
  // The output and attribute DC are the same here, so measuring for output is the ordinary
  // measurement.
  CSize GetOutputTextExtent(LPCSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
  CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
  BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
  BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return GetTextMetrics(lpMetrics); }
  int GetTextFace(int nCount, LPSTR lpszFacename) const;
  int GetTextFace(CString& rString) const;
  int SetTextCharacterExtra(int nCharExtra);
  int GetTextCharacterExtra() const;
  // Both ends count, so lpBuffer needs nLastChar - nFirstChar + 1 entries: 26 for 'A' to 'Z'.
  BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const;

  BOOL ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate, LPRECT lpRectUpdate);
};

inline HDC PfSafeHdc(const CDC* pDC) { return pDC != NULL ? pDC->m_hDC : NULL; }

// BeginPaint/EndPaint around a WM_PAINT handler.
class PF_API CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  // The derived destructor runs before that of CDC, which deletes a DC still held. A DC borrowed
  // from a window must therefore be given back and let go there; this applies to all three
  // window-bound classes.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  // Filled by BeginPaint and needed again by EndPaint. Handlers may read rcPaint to limit drawing
  // to the part that needs it.
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};

// GetDC/ReleaseDC of a window's client area.
class PF_API CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  // Kept because ReleaseDC needs the window as well as the DC.
  HWND m_hWnd;
};

// GetWindowDC/ReleaseDC of a whole window.
class PF_API CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)

 public:
  // Coordinates start at the top left corner of the whole window, with frame and caption, not at
  // that of the client area.
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
