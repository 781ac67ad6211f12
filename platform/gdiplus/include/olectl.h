// OLE pictures: IPicture and OleLoadPicture. A picture is read from a stream holding a BMP, JPEG, GIF or icon (.ico)
// file, decoded as GDI+ decodes images, or an enhanced metafile (EMF), played by the platform's metafile player.
// PNG files and Windows metafiles (WMF) are not pictures OLE reads here: they fail with CTL_E_INVALIDPICTURE.
#pragma once

#include <objidl.h>
#include <windows.h>

typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
typedef UINT OLE_HANDLE;

#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTYPE_ENHMETAFILE 4

#define PICTURE_SCALABLE 0x1L
#define PICTURE_TRANSPARENT 0x2L

#define CTL_E_INVALIDPICTURE ((HRESULT)0x800A017CL)

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
PF_DEFINE_GUID(IID_IPicture, 0x7BF80980, 0xBF32, 0x101A, 0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);
// {7BF80981-BF32-101A-8BBB-00AA00300CAB}: the automation form, which this platform does not offer.
PF_DEFINE_GUID(IID_IPictureDisp, 0x7BF80981, 0xBF32, 0x101A, 0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);

// Sizes are in HIMETRIC (0.01 mm); a raster picture is as large as its pixels on the 96 dpi screen.
struct IPicture : public IUnknown {
  // OLE_HANDLE is 32 bits and cannot hold this platform's handles: E_NOTIMPL.
  STDMETHOD(get_Handle)(OLE_HANDLE* pHandle) PURE;
  STDMETHOD(get_hPal)(OLE_HANDLE* phPal) PURE;
  STDMETHOD(get_Type)(SHORT* pType) PURE;
  STDMETHOD(get_Width)(OLE_XSIZE_HIMETRIC* pWidth) PURE;
  STDMETHOD(get_Height)(OLE_YSIZE_HIMETRIC* pHeight) PURE;
  // Draws the source rectangle (HIMETRIC, measured from the picture's bottom left, y up) over the destination
  // rectangle (logical units of the DC). A negative cySrc runs down the picture: (0, height, width, -height) draws
  // it upright, (0, 0, width, height) upside down, as OLE does. Transparent pixels of icons and GIFs leave the DC.
  STDMETHOD(Render)
  (HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
   OLE_YSIZE_HIMETRIC cySrc, LPCRECT pRcWBounds) PURE;
  STDMETHOD(set_hPal)(OLE_HANDLE hPal) PURE;
  STDMETHOD(get_CurDC)(HDC* phDC) PURE;
  STDMETHOD(SelectPicture)(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) PURE;
  STDMETHOD(get_KeepOriginalFormat)(BOOL* pKeep) PURE;
  STDMETHOD(put_KeepOriginalFormat)(BOOL keep) PURE;
  STDMETHOD(PictureChanged)() PURE;
  // Writes the picture as a file of its own kind: a bitmap as a 24-bit BMP, an icon as the .ico it was read from,
  // a metafile as its EMF; *pCbSize receives the bytes written.
  STDMETHOD(SaveAsFile)(LPSTREAM pStream, BOOL fSaveMemCopy, LONG* pCbSize) PURE;
  STDMETHOD(get_Attributes)(DWORD* pDwAttr) PURE;

 protected:
  ~IPicture() = default;
};
typedef IPicture* LPPICTURE;

// Reads lSize bytes (the rest of the stream when 0) and makes a picture of them. CTL_E_INVALIDPICTURE for bytes
// that are no picture read here, E_NOINTERFACE for an interface other than IPicture and IUnknown; *lplpvObj is null
// on every failure.
PF_API HRESULT OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL fRunmode, REFIID riid, LPVOID* lplpvObj);
