// GDI of the ANSI build: device contexts, bitmaps and DIBs, pens, brushes, fonts, regions, palettes, drawing and
// text, and the USER functions that draw or load pictures (DrawText, DrawEdge, LoadImage, BeginPaint...).
#pragma once

#include "windef.h"
#include "winerror.h"

// --- Records ---
typedef struct tagRGBQUAD {
  // Blue comes first in memory, the reverse of a COLORREF. The colour 0x00332211 is stored as
  // bytes 33 22 11 00 here but as 11 22 33 00 in a little-endian COLORREF, so copying one over the
  // other swaps red and blue.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next, padding included. Step through rows with this and not with
  // width times depth: a DIB row of 10 pixels at 24 bits holds 30 bytes of colour but takes 32,
  // since DIB rows end on a 4-byte boundary.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  // A full pointer, so on LP64 it is aligned to offset 24 and the record takes 32 bytes. Buffers
  // and size arguments must come from sizeof, not from the 24 bytes of 32-bit Windows.
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagBITMAPINFOHEADER {
  // The size of this header, 40 for the plain form, to be set by whoever fills the record. It also
  // tells a reader where the data after the header begins.
  DWORD biSize;
  LONG biWidth;
  // The sign gives the row order: 100 means 100 rows stored bottom row first, -100 means 100 rows
  // stored top row first. Take the absolute value before computing sizes.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for an uncompressed BI_RGB image, so a reader then has to work the size out from the
  // row stride and the height.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // 0 stands for the full table at depths up to 8 bits: with biBitCount 4 that is 16 entries, with
  // 8 it is 256. Don't read it as an empty table.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Only the first entry is declared; the rest follow in memory that the caller allocates. A
  // 256-colour table needs 40 + 256 * 4 = 1064 bytes, while sizeof(BITMAPINFO) is 44. With
  // BI_BITFIELDS three DWORD colour masks take this place.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

#pragma pack(push, 2)
// The packing keeps bfSize at offset 2 and the record at 14 bytes, as it lies in a .bmp file. With
// natural alignment bfSize would move to offset 4 and the size would grow to 16, so reading the
// header straight from a file would go wrong.
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

// The older 12-byte header. Its size field lies where biSize does, so the first DWORD tells the
// two apart before any other field is read. The dimensions are unsigned WORDs here, so a negative
// height can't mark top-down rows, and the colour table after it has 3-byte entries.
typedef struct tagBITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
} BITMAPCOREHEADER, *PBITMAPCOREHEADER, *LPBITMAPCOREHEADER;

typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  // The red, green and blue masks, in that order; they have meaning for 16 and 32-bit pixels.
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *PDIBSECTION, *LPDIBSECTION;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // A POINT although a pen has one width: x carries it and y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Pointer-sized because its meaning follows lbStyle: an HS_ number for BS_HATCHED, a bitmap
  // handle for BS_PATTERN. A 32-bit field would cut the handle short.
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
  // A positive value asks for the cell height, a negative one for the character height without
  // internal leading, and 0 for a default. For 10 points at 96 pixels per inch, 10 * 96 / 72 is
  // about 13, so -13 is passed.
  LONG lfHeight;
  LONG lfWidth;
  // In tenths of a degree, counterclockwise: 900 is text running straight up.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  // Two values share the byte, the pitch in the low bits and the FF_ family in the high four:
  // FIXED_PITCH | FF_MODERN is 0x31. Mask before comparing either one.
  BYTE lfPitchAndFamily;
  // The terminating null is counted, so a face name has at most 31 characters.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;
typedef LPLOGFONTA LPLOGFONT;
typedef PLOGFONTA PLOGFONT;

typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  // Already inside tmHeight, unlike tmExternalLeading, which is extra space between rows. The
  // usual line step is therefore tmHeight + tmExternalLeading.
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
typedef TEXTMETRICA TEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;

typedef struct tagPALETTEENTRY {
  // Red first, the opposite of RGBQUAD, so converting between a palette and a DIB colour table
  // must go field by field.
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // A trailing array like bmiColors: the caller allocates room for palNumEntries entries. For 256
  // colours that is 4 + 256 * 4 = 1028 bytes.
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  // Nonzero when the background still has to be erased by the code that paints.
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct _ICONINFO {
  // TRUE for an icon, FALSE for a cursor. The hot spot fields matter for a cursor; an icon's hot
  // spot is its centre.
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  // With a null hbmColor this one bitmap holds both masks, the AND half above the XOR half, so it
  // is twice as high as the picture: 32 by 64 for a 32 by 32 icon. Halve the height in that case.
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

typedef USHORT COLOR16;
typedef struct _TRIVERTEX {
  LONG x;
  LONG y;
  // Channels are 16 bits wide with the usual 8-bit value in the high byte: 0x80 is written as
  // 0x8000. Passing 0x80 unshifted gives almost black.
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX;

typedef struct _GRADIENT_RECT {
  // Both fields are indexes into the TRIVERTEX array given to GradientFill, not coordinates, so
  // each must be below nVertex.
  ULONG UpperLeft;
  ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT;

typedef BOOL(CALLBACK* DRAWSTATEPROC)(HDC hdc, LPARAM lData, WPARAM wData, int cx, int cy);

// --- Errors of the picture functions ---
#ifndef ERROR_INVALID_CURSOR_HANDLE
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#endif
#ifndef ERROR_INVALID_ICON_HANDLE
// winerror.h is included above, so a definition made there stands and this one only fills a gap.
#define ERROR_INVALID_ICON_HANDLE 1414L
#endif
#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

// --- Results ---
#define CLR_INVALID 0xFFFFFFFF
// Keep the result in a DWORD before comparing. This constant is a 64-bit long of 4294967295 on
// LP64, and an int holding -1 doesn't equal it.
#define GDI_ERROR 0xFFFFFFFFL
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// --- Object types (GetObjectType) ---
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
// A memory DC has its own type, so a test for OBJ_DC alone turns away the DCs made by
// CreateCompatibleDC.
#define OBJ_MEMDC 10

// --- Stock objects ---
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
// This brush and DC_PEN take their colour from the DC, through SetDCBrushColor and SetDCPenColor,
// which spares creating an object for each colour.
#define DC_BRUSH 18
#define DC_PEN 19

// --- Pens ---
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

// --- Brushes ---
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// --- Fonts ---
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// The sense is reversed: the bit is set in tmPitchAndFamily when the font has variable pitch and
// clear when it is fixed.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// --- Raster operations (ternary for blits, binary for pens) ---
#define SRCCOPY 0x00CC0020UL
// Bits 16 to 23 are the truth table of the operation, worked out from pattern 0xF0, source 0xCC
// and destination 0xAA. Here 0xCC | 0xAA gives 0xEE; SRCAND has 0xCC & 0xAA = 0x88, and SRCINVERT
// has 0xCC ^ 0xAA = 0x66.
#define SRCPAINT 0x00EE0086UL
#define SRCAND 0x008800C6UL
#define SRCINVERT 0x00660046UL
#define SRCERASE 0x00440328UL
#define NOTSRCCOPY 0x00330008UL
#define NOTSRCERASE 0x001100A6UL
#define MERGECOPY 0x00C000CAUL
#define MERGEPAINT 0x00BB0226UL
#define PATCOPY 0x00F00021UL
// Despite the name it reads the source too: 0xF0 | 0x33 | 0xAA is 0xFB, pattern or inverted source
// or destination. It therefore doesn't suit PatBlt, which has no source.
#define PATPAINT 0x00FB0A09UL
#define PATINVERT 0x005A0049UL
#define DSTINVERT 0x00550009UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL
// Packs two operations for MaskBlt, fore where the mask bit is 1 and back where it is 0. Only the
// truth table byte of back is kept, moved to the top: MAKEROP4(SRCCOPY, PATCOPY) is 0xF0CC0020.
#define MAKEROP4(fore, back) (DWORD)((((back) << 8) & 0xFF000000) | (fore))

// Each code is one more than its truth table, worked out from pen 0xC and destination 0xA.
// R2_MASKPEN is (0xC & 0xA) + 1 = 9, and R2_COPYPEN is 0xC + 1 = 13.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
// Drawing the same line twice with this mode brings the old pixels back, which is what rubber-band
// outlines rely on.
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// --- Background modes, stretch modes, polygon fill ---
#define TRANSPARENT 1
#define OPAQUE 2
// Decides what becomes of rows and columns dropped in shrinking: this mode ANDs them into their
// neighbours and so saves thin black lines, WHITEONBLACK ORs them and saves white ones, and
// COLORONCOLOR discards them.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE
// ALTERNATE fills areas crossed an odd number of times, WINDING those with a nonzero winding
// count. The middle of a five-pointed star drawn in one stroke counts 2, so it stays empty here
// and is filled with WINDING.
#define ALTERNATE 1
#define WINDING 2

// --- Mapping modes ---
#define MM_TEXT 1
// From here to MM_TWIPS the units are physical and y grows upward, while MM_TEXT has pixels with y
// growing downward. In tenths of a millimetre, 254 units make an inch, so y = -254 lies one inch
// below the origin.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// In this mode and MM_ANISOTROPIC the caller sets the scale through the extents; the fixed modes
// ignore SetWindowExtEx and SetViewportExtEx, so set the mode first. This one adjusts the extents
// to keep both axes at the same scale.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// --- Text alignment and ExtTextOut ---
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit (6 = 4 | 2), so a plain & with TA_RIGHT also succeeds for centred
// text. Compare (align & TA_CENTER) with the whole value.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
// Contains the TA_BOTTOM bit (24 = 16 | 8), so mask with TA_BASELINE and compare, as for
// TA_CENTER.
#define TA_BASELINE 24
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// --- Regions ---
#define ERROR 0
// An empty region is a success, distinct from ERROR, though both mean there is nothing to draw.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The order of the operands counts: the result is the first region without the second. RGN_COPY
// uses the first source alone.
#define RGN_DIFF 4
#define RGN_COPY 5

// --- Bitmaps and DIBs ---
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit indexes into the DC's palette instead of RGBQUADs, so 256
// entries take 512 bytes and not 1024.
#define DIB_PAL_COLORS 1
// Without this flag CreateDIBitmap makes the bitmap but doesn't fill it from the bits.
#define CBM_INIT 0x04L

// --- Palettes ---
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
// The top byte of a COLORREF tells its kind: 0 for plain RGB, 1 for a palette index, 2 for a
// palette-matched colour. PALETTERGB(0x11, 0x22, 0x33) is 0x02332211, so comparing it with the
// plain RGB value fails.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// The low word is an index, not a colour, so GetRValue on PALETTEINDEX(5) returns 5, which is no
// amount of red.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

// --- Device capabilities ---
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
// The depth of a device is BITSPIXEL * PLANES; one factor alone can understate it.
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
// Pixels per logical inch, used to turn points into pixels: 12 points at 96 are 12 * 96 / 72 = 16.
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define RASTERCAPS 38
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
// On a printer DC the origin is the corner of the printable area, not of the sheet. To place
// something measured from the paper's edge, subtract this offset.
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
// This and DT_RASPRINTER are answers to GetDeviceCaps(TECHNOLOGY), not DrawText formats, though
// they share the prefix and DT_RASPRINTER equals DT_RIGHT.
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// --- GradientFill ---
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001

// --- DrawText ---
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Vertical centring and DT_BOTTOM work only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing: the rectangle passed in is changed to fit the text, so give it a
// copy if the original is needed afterwards.
#define DT_CALCRECT 0x00000400
// Without it an ampersand is a prefix: "A&B" shows as AB with the B underlined, and "&&" shows one
// ampersand. Set it for text that comes from users or data.
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Lets the ellipsis be written back into the string, so despite the LPCSTR parameter the text must
// be in a writable buffer with room for the added characters.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// --- DrawEdge ---
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
// An edge is an outer and an inner line: sunken outside and raised inside gives 0x0002 | 0x0004 =
// 0x0006, a groove. EDGE_BUMP is the reverse, 0x0009, a ridge.
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
// Shrinks the caller's rectangle to the area inside the edge, ready for drawing the contents.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// --- DrawFrameControl ---
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
// The low values depend on the DFC_ type given with them: 0x0001 is a minimize button for
// DFC_CAPTION but a down arrow for DFC_SCROLL. The bits from DFCS_INACTIVE up are modifiers to OR
// in.
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// --- DrawState ---
#define DST_COMPLEX 0x0000
// The DST_ kinds are numbers in the low four bits, not flags: DST_ICON, 3, equals DST_TEXT |
// DST_PREFIXTEXT. One kind is ORed with DSS_ bits, so DST_ICON | DSS_DISABLED is 0x0023.
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_HIDEPREFIX 0x0200
#define DSS_PREFIXONLY 0x0400
#define DSS_RIGHT 0x8000

// --- Enhanced metafiles ---
// A metafile is a list of drawing records after a header record (EMR_HEADER, signature " EMF") and up to an
// EMR_EOF. Playing it draws, mapped from its frame to a rectangle, the records of lines, rectangles, ellipses,
// polygons and polylines with their pens and brushes (EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT with
// stock objects too, EMR_DELETEOBJECT), EMR_MOVETOEX and EMR_LINETO, and the background mode; other records are
// passed over, each kind named once in the platform log.
#define ENHMETA_SIGNATURE 0x464D4520
#define EMR_HEADER 1
#define EMR_POLYGON 3
#define EMR_POLYLINE 4
#define EMR_EOF 14
#define EMR_SETBKMODE 18
#define EMR_MOVETOEX 27
#define EMR_SELECTOBJECT 37
#define EMR_CREATEPEN 38
#define EMR_CREATEBRUSHINDIRECT 39
#define EMR_DELETEOBJECT 40
#define EMR_ELLIPSE 42
#define EMR_RECTANGLE 43
#define EMR_LINETO 54
#define EMR_POLYGON16 86
#define EMR_POLYLINE16 87

typedef RECT RECTL;
typedef SIZE SIZEL;

typedef struct tagENHMETAHEADER {
  // Type and size open every metafile record, not only the header; adding nSize to a record's
  // start leads to the next one.
  DWORD iType;
  DWORD nSize;
  RECTL rclBounds;  // device units of the reference device, inclusive
  RECTL rclFrame;   // .01 millimetres, inclusive
  // ENHMETA_SIGNATURE stored little-endian gives the bytes 20 45 4D 46.
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  // Handle slot 0 is reserved for the metafile itself, so created objects are numbered from 1.
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  SIZEL szlDevice;       // the reference device in pixels
  // Together with szlDevice it links the frame to pixels: a frame 2540 units wide is 25.4 mm, and
  // on a device of 1920 pixels over 508 mm that is 25.4 * 1920 / 508 = 96 pixels.
  SIZEL szlMillimeters;  // and in millimetres
} ENHMETAHEADER, *LPENHMETAHEADER;

// A metafile from its bytes (copied): null, with ERROR_INVALID_DATA and the reason in the log, when they are no
// well-formed metafile.
PF_API HENHMETAFILE SetEnhMetaFileBits(UINT nSize, const BYTE* pb);
PF_API BOOL DeleteEnhMetaFile(HENHMETAFILE hemf);
PF_API UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader);
// Draws the metafile with its frame stretched over the rectangle (logical units of the DC).
PF_API BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect);

// --- DrawIconEx ---
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// --- LoadImage and CopyImage ---
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define IMAGE_ENHMETAFILE 3
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
// CopyImage may then return the handle it was given, so compare the two before deleting both.
#define LR_COPYRETURNORG 0x00000004
#define LR_COPYDELETEORG 0x00000008
// Makes LoadImage take its name argument as a file path instead of a resource name.
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
// A shared image belongs to the system, so the caller must not destroy the handle.
#define LR_SHARED 0x00008000

// The standard icons, drawn here as simple pictures of our own.
#define IDI_APPLICATION ((LPCSTR)(ULONG_PTR)32512)
// An integer id carried in a pointer, not the address of a string. Values below 65536 mark such
// ids, so test for that before reading the name as text.
#define IDI_HAND ((LPCSTR)(ULONG_PTR)32513)
#define IDI_QUESTION ((LPCSTR)(ULONG_PTR)32514)
#define IDI_EXCLAMATION ((LPCSTR)(ULONG_PTR)32515)
#define IDI_ASTERISK ((LPCSTR)(ULONG_PTR)32516)
#define IDI_WINLOGO ((LPCSTR)(ULONG_PTR)32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// --- Objects (gdiobjects.cpp) ---
PF_API HGDIOBJ GetStockObject(int i);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one, since an object still selected into a DC must not be deleted.
PF_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
PF_API BOOL DeleteObject(HGDIOBJ ho);
// The type of the handle decides which record is written, and c limits the bytes. For a DIB
// section, room for a BITMAP gets only that part, while sizeof(DIBSECTION) gets the whole record.
PF_API int GetObjectA(HANDLE h, int c, LPVOID pv);
PF_API DWORD GetObjectType(HGDIOBJ h);
PF_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
PF_API BOOL UnrealizeObject(HGDIOBJ h);
PF_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
PF_API HPEN CreatePenIndirect(const LOGPEN* plpen);
PF_API HBRUSH CreateSolidBrush(COLORREF color);
PF_API HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
PF_API HBRUSH CreatePatternBrush(HBITMAP hbm);
PF_API HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
// The arguments follow the fields of LOGFONTA in the same order, with DWORDs where the record has
// BYTEs.
PF_API HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                         DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
PF_API HFONT CreateFontIndirectA(const LOGFONTA* lplf);
// Call it before touching the pixels of a DIB section directly, so that drawing still queued is
// finished first.
PF_API BOOL GdiFlush();

// --- Device contexts (dc.cpp) ---
PF_API HDC CreateCompatibleDC(HDC hdc);
PF_API HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm);

// --- Printing (printer.cpp) ---
// A printer DC (the print dialog makes one) prints a document into a PDF file: StartDoc opens it (the file named
// by the DOCINFO's lpszOutput, else the printer's), each StartPage/EndPage pair is one page, EndDoc writes the file
// whole (through a temporary file and a rename), AbortDoc drops it. Texts stay texts in the PDF.
typedef struct _DOCINFOA {
  // Set it with sizeof: the pointers are 8-byte aligned on LP64, which makes the record 40 bytes
  // instead of the 20 of 32-bit Windows.
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFOA, *LPDOCINFOA;
typedef DOCINFOA DOCINFO;
typedef LPDOCINFOA LPDOCINFO;
#define SP_ERROR (-1)
// The job's number (> 0), or SP_ERROR: not a printer DC, a document already open, or no file to print to.
PF_API int StartDocA(HDC hdc, const DOCINFOA* lpdi);
#define StartDoc StartDocA
PF_API int StartPage(HDC hdc);
PF_API int EndPage(HDC hdc);
PF_API int EndDoc(HDC hdc);
PF_API int AbortDoc(HDC hdc);
// For DCs that were created. One from GetDC or GetWindowDC goes back through ReleaseDC, and one
// from BeginPaint through EndPaint.
PF_API BOOL DeleteDC(HDC hdc);
PF_API int SaveDC(HDC hdc);
// A positive nSavedDC is a number returned by SaveDC, a negative one counts back from the present,
// so -1 undoes the latest save. States saved after the restored one are dropped.
PF_API BOOL RestoreDC(HDC hdc, int nSavedDC);
PF_API int GetDeviceCaps(HDC hdc, int index);
PF_API COLORREF SetTextColor(HDC hdc, COLORREF color);
PF_API COLORREF GetTextColor(HDC hdc);
PF_API COLORREF SetBkColor(HDC hdc, COLORREF color);
PF_API COLORREF GetBkColor(HDC hdc);
PF_API int SetBkMode(HDC hdc, int mode);
PF_API int GetBkMode(HDC hdc);
PF_API int SetROP2(HDC hdc, int rop2);
PF_API int GetROP2(HDC hdc);
PF_API int SetStretchBltMode(HDC hdc, int mode);
PF_API int GetStretchBltMode(HDC hdc);
PF_API int SetPolyFillMode(HDC hdc, int mode);
PF_API int GetPolyFillMode(HDC hdc);
PF_API UINT SetTextAlign(HDC hdc, UINT align);
PF_API UINT GetTextAlign(HDC hdc);
PF_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PF_API BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt);
PF_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
PF_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
PF_API COLORREF SetDCPenColor(HDC hdc, COLORREF color);

// --- Mapping modes (mapping.cpp) ---
PF_API int SetMapMode(HDC hdc, int iMode);
PF_API int GetMapMode(HDC hdc);
// Device x is (x - window origin) * viewport extent / window extent + viewport origin. With
// origins at 0, a window extent of 1000 and a viewport extent of 200, logical 500 lands on pixel
// 100.
PF_API BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PF_API BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PF_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PF_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PF_API BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize);
PF_API BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize);
PF_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
PF_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
PF_API BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PF_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
// Converts c points in place. A RECT has the layout of two POINTs, so it can be converted with a
// cast and c = 2.
PF_API BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
PF_API BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);

// --- Regions and clipping (region.cpp, clip.cpp) ---
PF_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
PF_API HRGN CreateRectRgnIndirect(const RECT* lprect);
PF_API BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
// hrgnDst must already be a region, for example an empty one from CreateRectRgn(0, 0, 0, 0); the
// call replaces its contents and creates no handle.
PF_API int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
PF_API int OffsetRgn(HRGN hrgn, int x, int y);
PF_API int GetRgnBox(HRGN hrgn, LPRECT lprc);
PF_API BOOL PtInRegion(HRGN hrgn, int x, int y);
PF_API BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
PF_API BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
PF_API BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
PF_API BOOL PaintRgn(HDC hdc, HRGN hrgn);
PF_API BOOL InvertRgn(HDC hdc, HRGN hrgn);
// Takes the region in device units and works on a copy, so the caller still has to delete its own.
// A null region removes the clipping.
PF_API int SelectClipRgn(HDC hdc, HRGN hrgn);
PF_API int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
// Returns 1 for a clip region, 0 for none and -1 for an error, not the NULLREGION family of
// results.
PF_API int GetClipRgn(HDC hdc, HRGN hrgn);
PF_API int GetClipBox(HDC hdc, LPRECT lprect);
PF_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PF_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
PF_API int OffsetClipRgn(HDC hdc, int x, int y);
PF_API BOOL PtVisible(HDC hdc, int x, int y);
PF_API BOOL RectVisible(HDC hdc, const RECT* lprect);

// --- Bitmaps and DIBs (bitmap.cpp, dib.cpp) ---
PF_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
PF_API HBITMAP CreateBitmapIndirect(const BITMAP* pbm);
// Pass the DC of the real target. A fresh memory DC holds a 1 by 1 monochrome bitmap, so a bitmap
// compatible with that would be monochrome too.
PF_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
PF_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                              const BITMAPINFO* pbmi, UINT iUsage);
// The address stored in ppvBits belongs to the bitmap when hSection is null: never free it, and
// don't use it after DeleteObject.
PF_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD offset);
PF_API LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
PF_API LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);
PF_API BOOL GetBitmapDimensionEx(HBITMAP hbit, LPSIZE lpsize);
PF_API int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage);
PF_API int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse);
PF_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse);
PF_API int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                         int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);

// --- Blits (blit.cpp) ---
PF_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Extents of opposite sign between source and destination mirror the picture along that axis.
PF_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop);
PF_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
PF_API BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
                    HBITMAP hbmMask, int xMask, int yMask, DWORD rop);
PF_API BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                           int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent);
PF_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
PF_API BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
PF_API COLORREF GetPixel(HDC hdc, int x, int y);

// --- Lines and shapes (shapes.cpp) ---
PF_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// The end point itself is not drawn: from 0 to 10 covers pixels 0 to 9. It becomes the current
// position, so chained calls don't draw a joint twice.
PF_API BOOL LineTo(HDC hdc, int x, int y);
PF_API BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
PF_API BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt);
PF_API BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
// apt holds the corners of the polygons one after another and asz the count of each: counts 4 and
// 3 need 7 points.
PF_API BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);
PF_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PF_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
PF_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
PF_API BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
PF_API BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
PF_API BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
PF_API BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh, ULONG ulMode);

// --- Text (text.cpp, fonts.cpp) ---
PF_API BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
PF_API BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx);
PF_API BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
PF_API BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz);
// lpnDx receives running totals, not single widths. Characters 5, 6 and 5 wide give 5, 11 and 16,
// so with nMaxExtent 12 lpnFit is 2.
PF_API BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                                  LPSIZE lpSize);
PF_API BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
PF_API int GetTextFaceA(HDC hdc, int c, LPSTR lpName);
// The buffer needs iLast - iFirst + 1 entries, since both ends are included: 'A' to 'Z' takes 26.
PF_API BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
PF_API int SetTextCharacterExtra(HDC hdc, int extra);
PF_API int GetTextCharacterExtra(HDC hdc);

// --- Palettes (palette.cpp) ---
PF_API HPALETTE CreatePalette(const LOGPALETTE* plpal);
PF_API HPALETTE CreateHalftonePalette(HDC hdc);
// Palettes are selected here and not through SelectObject; RealizePalette then has to follow
// before the colours take effect.
PF_API HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
PF_API UINT RealizePalette(HDC hdc);
PF_API UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
PF_API UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries);
PF_API UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color);
PF_API COLORREF GetNearestColor(HDC hdc, COLORREF color);
PF_API UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);

// --- Drawing helpers of USER (userdraw.cpp, drawctl.cpp) ---
PF_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PF_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
PF_API BOOL InvertRect(HDC hDC, const RECT* lprc);
// Drawn by XOR, so a second call with the same rectangle removes it. Keep the calls paired, or a
// stale frame is left behind.
PF_API BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
PF_API int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
PF_API BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
PF_API BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
PF_API BOOL DrawStateA(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC qfnCallBack, LPARAM lData, WPARAM wData, int x, int y,
                       int cx, int cy, UINT uFlags);
PF_API BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
                     LPRECT lprcUpdate);

// --- Window DCs and painting (paint.cpp) ---
PF_API HDC GetDC(HWND hWnd);
PF_API HDC GetWindowDC(HWND hWnd);
PF_API int ReleaseDC(HWND hWnd, HDC hDC);
PF_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
PF_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
PF_API HWND WindowFromDC(HDC hDC);

// --- Icons and images (icon.cpp, image.cpp) ---
PF_API HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
PF_API HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
PF_API HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
PF_API HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags);
// The bitmaps in the record are copied, so the caller still owns and deletes them.
PF_API HICON CreateIconIndirect(PICONINFO piconinfo);
PF_API HICON CopyIcon(HICON hIcon);
PF_API BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
PF_API BOOL DestroyIcon(HICON hIcon);
// Cursors are icons with a hot spot: the same object, destroyed the same way.
PF_API BOOL DestroyCursor(HCURSOR hCursor);
PF_API BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
PF_API BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// The ANSI build's names.
#define GetObject GetObjectA
// These are plain text replacements: any identifier spelled this way, a class method included, is
// renamed wherever the header is in force, so its declaration and its callers must both see the
// macro.
#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
#define CreateDC CreateDCA
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPointA
#define GetTextExtentExPoint GetTextExtentExPointA
#define GetTextMetrics GetTextMetricsA
#define GetTextFace GetTextFaceA
#define GetCharWidth32 GetCharWidth32A
#define DrawText DrawTextA
#define DrawState DrawStateA
#define LoadBitmap LoadBitmapA
#define LoadIcon LoadIconA
#define LoadImage LoadImageA
