// loadBitmapFile: a ".bmp" file read whole into global memory, its headers checked against the bytes that are
// really there, and a bitmap of the screen made from it with CreateDIBitmap.
#include "BitmapFile.h"

#include <vector>

namespace {

const WORD kBitmapFileType = 0x4D42;  // "BM"
const WORD kPaletteVersion = 0x300;
const UINT kMaxPaletteColours = 256;
// A picture bigger than this is no splash logo; refusing it keeps a crafted size from reserving gigabytes.
const LONG kMaxSide = 32767;
const ULONGLONG kMaxPixels = 1ULL << 26;
const ULONGLONG kMaxFileSize = 1ULL << 28;

static_assert(sizeof(BITMAPFILEHEADER) == 14, "the file header is packed on disk");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the information header has its disk size");

// Where the parts of a picture lie in the bytes that follow the file header.
struct DibLayout {
  ULONGLONG colours = 0;  // colours-used, or 2 to the power of the bit count
  DWORD tableOffset = 0;  // the colour table: after the information header and any bit-field masks
  DWORD tableEntries = 0;
  DWORD bitsOffset = 0;
};

bool IsKnownFormat(WORD bitCount, DWORD compression) {
  switch (compression) {
    case BI_RGB:
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case BI_RLE8:
      return bitCount == 8;
    case BI_RLE4:
      return bitCount == 4;
    case BI_BITFIELDS:
      return bitCount == 16 || bitCount == 32;
    default:
      return false;
  }
}

bool HasSaneDimensions(const BITMAPINFOHEADER& header) {
  if (header.biWidth <= 0 || header.biWidth > kMaxSide) return false;
  if (header.biHeight == 0 || header.biHeight < -kMaxSide || header.biHeight > kMaxSide) return false;
  ULONGLONG height = header.biHeight < 0 ? -(LONGLONG)header.biHeight : header.biHeight;
  return (ULONGLONG)header.biWidth * height <= kMaxPixels;
}

// Bytes of pixel data the header promises: whole rows padded to 4 bytes, or the stated size of compressed data.
ULONGLONG ImageBytes(const BITMAPINFOHEADER& header) {
  if (header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4) return header.biSizeImage;
  ULONGLONG rowBytes = (((ULONGLONG)header.biWidth * header.biBitCount + 31) / 32) * 4;
  ULONGLONG height = header.biHeight < 0 ? -(LONGLONG)header.biHeight : header.biHeight;
  return rowBytes * height;
}

// Checks the information header, the colour table and the pixel data against the `size` bytes after the file
// header; fileBitsOffset is the file header's offset to the bits, counted from the start of the file.
bool ReadDibLayout(const BYTE* data, DWORD size, DWORD fileBitsOffset, DibLayout& layout) {
  if (size < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& header = *reinterpret_cast<const BITMAPINFOHEADER*>(data);
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biPlanes != 1) return false;
  if (!IsKnownFormat(header.biBitCount, header.biCompression) || !HasSaneDimensions(header)) return false;

  if (header.biBitCount <= 8) {
    ULONGLONG fullTable = 1ULL << header.biBitCount;
    if (header.biClrUsed > fullTable) return false;
    layout.colours = header.biClrUsed != 0 ? header.biClrUsed : fullTable;
    layout.tableEntries = (DWORD)layout.colours;
  } else {
    layout.colours = header.biClrUsed != 0 ? header.biClrUsed : 1ULL << header.biBitCount;
    layout.tableEntries = header.biClrUsed;
  }
  layout.tableOffset = sizeof(BITMAPINFOHEADER) + (header.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0);
  ULONGLONG tableEnd = layout.tableOffset + (ULONGLONG)layout.tableEntries * sizeof(RGBQUAD);
  if (tableEnd > size) return false;

  // The bits may not overlap the headers or the table, and must hold every row the header promises.
  if (fileBitsOffset < sizeof(BITMAPFILEHEADER)) return false;
  ULONGLONG bitsOffset = fileBitsOffset - sizeof(BITMAPFILEHEADER);
  if (bitsOffset < tableEnd || bitsOffset > size) return false;
  ULONGLONG imageBytes = ImageBytes(header);
  if (imageBytes == 0 || imageBytes > size - bitsOffset) return false;
  layout.bitsOffset = (DWORD)bitsOffset;
  return true;
}

// The colour table as a palette: RGBQUADs are blue, green, red; palette entries red, green, blue.
BOOL CreateTablePalette(CPalette& palette, const RGBQUAD* table, UINT colours) {
  if (colours == 0) return FALSE;
  std::vector<BYTE> memory(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
  LOGPALETTE* logPalette = reinterpret_cast<LOGPALETTE*>(memory.data());
  logPalette->palVersion = kPaletteVersion;
  logPalette->palNumEntries = (WORD)colours;
  for (UINT i = 0; i < colours; ++i) {
    logPalette->palPalEntry[i].peRed = table[i].rgbRed;
    logPalette->palPalEntry[i].peGreen = table[i].rgbGreen;
    logPalette->palPalEntry[i].peBlue = table[i].rgbBlue;
    logPalette->palPalEntry[i].peFlags = 0;
  }
  return palette.CreatePalette(logPalette);
}

// A bitmap of the screen made from the picture, drawn through its palette when it has one.
HBITMAP CreateScreenBitmap(const BYTE* data, const DibLayout& layout, HPALETTE palette) {
  HDC screen = ::GetDC(NULL);
  HPALETTE oldPalette = NULL;
  if (palette != NULL) {
    oldPalette = ::SelectPalette(screen, palette, FALSE);
    ::RealizePalette(screen);
  }
  const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
  HBITMAP bitmap = ::CreateDIBitmap(screen, header, CBM_INIT, data + layout.bitsOffset,
                                    reinterpret_cast<const BITMAPINFO*>(data), DIB_RGB_COLORS);
  if (oldPalette != NULL) ::SelectPalette(screen, oldPalette, FALSE);
  ::ReleaseDC(NULL, screen);
  return bitmap;
}

// Reads the bytes after the file header into fixed global memory; null when the file is shorter than it says.
HGLOBAL ReadRest(CFile& file, DWORD size) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_FIXED, size);
  if (memory == NULL) return NULL;
  if (file.Read(::GlobalLock(memory), size) != size) {
    ::GlobalUnlock(memory);
    ::GlobalFree(memory);
    return NULL;
  }
  ::GlobalUnlock(memory);
  return memory;
}

int LoadFromOpenFile(CFile& file, CBitmap& bitmap, CPalette* palette) {
  BITMAPFILEHEADER fileHeader;
  if (file.Read(&fileHeader, sizeof(fileHeader)) != sizeof(fileHeader)) return 0;
  if (fileHeader.bfType != kBitmapFileType) return 0;
  ULONGLONG length = file.GetLength();
  if (length <= sizeof(fileHeader) || length > kMaxFileSize) return 0;

  DWORD size = (DWORD)(length - sizeof(fileHeader));
  HGLOBAL memory = ReadRest(file, size);
  if (memory == NULL) return 0;
  const BYTE* data = static_cast<const BYTE*>(::GlobalLock(memory));

  int loaded = 0;
  DibLayout layout;
  if (ReadDibLayout(data, size, fileHeader.bfOffBits, layout)) {
    // Made aside and handed over only when both succeed, so a failure leaves the caller's objects untouched.
    CPalette newPalette;
    bool wantsPalette = palette != NULL && layout.colours <= kMaxPaletteColours;
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(data + layout.tableOffset);
    if (!wantsPalette || CreateTablePalette(newPalette, table, layout.tableEntries)) {
      HBITMAP screenBitmap = CreateScreenBitmap(data, layout, (HPALETTE)newPalette.GetSafeHandle());
      if (screenBitmap != NULL) {
        bitmap.DeleteObject();
        bitmap.Attach(screenBitmap);
        if (wantsPalette) {
          palette->DeleteObject();
          palette->Attach(newPalette.Detach());
        }
        loaded = 1;
      }
    }
  }
  ::GlobalUnlock(memory);
  ::GlobalFree(memory);
  return loaded;
}

}  // namespace

int loadBitmapFile(LPCSTR path, CBitmap& bitmap, CPalette* palette) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
  try {
    return LoadFromOpenFile(file, bitmap, palette);
  } catch (CFileException* error) {
    error->Delete();
    return 0;
  }
}
