// Enhanced metafiles: checking the records of a metafile's bytes, and playing the drawing records that pictures of
// symbols use (lines, rectangles, ellipses, polygons with pens and brushes), mapped from the metafile's frame to a
// rectangle. Other records are passed over and named in the log.
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "pflog.h"
#include "windows.h"

namespace {

// A record's size field counts these 8 bytes too, so a record of size 16 carries 8 bytes of data.
const DWORD kRecordHeader = 8;  // type and size of every record
// Set in an object index that names a stock object instead of a slot of the handle table.
const DWORD kStockObject = 0x80000000;
// The frame is given in hundredths of a millimetre, so pixels per millimetre times frame units are
// divided by this.
const double kHundredthsPerMillimetre = 100.0;

// What a HENHMETAFILE points to: the bytes up to the header's nBytes, and an aligned copy of the
// header, so that its fields can be read directly.
struct Metafile {
  std::vector<BYTE> bytes;
  ENHMETAHEADER header;
};

struct Metafiles {
  std::mutex lock;
  // The handles given out and not yet deleted. A handle is the address of its Metafile, and
  // membership here is what makes it valid.
  std::set<Metafile*> live;
};

Metafiles& metafiles() {
  // Never destroyed, so the table still stands for calls made during exit.
  static auto* table = new Metafiles;
  return *table;
}

// Looks the handle up by address alone, without reading through it, so a null, foreign or deleted
// handle gives null.
Metafile* find(HENHMETAFILE handle) {
  Metafiles& all = metafiles();
  std::lock_guard<std::mutex> guard(all.lock);
  auto* metafile = reinterpret_cast<Metafile*>(handle);
  return all.live.count(metafile) ? metafile : nullptr;
}

// Copies the four bytes instead of casting the pointer, since a byte buffer promises no alignment.
DWORD dwordAt(const BYTE* p) {
  DWORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The same four bytes as a signed number: 0xFFFFFFFF is -1, as coordinates left of or above the
// origin need.
LONG longAt(const BYTE* p) { return LONG(dwordAt(p)); }

// Why the bytes are no metafile, or "" when they are one.
std::string malformation(UINT size, const BYTE* bytes) {
  // Must come first: the copy below reads a whole ENHMETAHEADER.
  if (bytes == nullptr || size < sizeof(ENHMETAHEADER)) return "shorter than its header";
  ENHMETAHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE) return "no EMF header record";
  if (header.nBytes > size || header.nBytes < header.nSize) return "its header names more bytes than it has";
  for (DWORD at = 0; at + kRecordHeader <= header.nBytes;) {
    const DWORD type = dwordAt(bytes + at), length = dwordAt(bytes + at + 4);
    // A size under 8 must be refused: zero would keep the loop at the same record for ever, and
    // play() subtracts the 8 from it.
    if (length < kRecordHeader || length % 4 != 0 || at + length > header.nBytes)
      return "record at byte " + std::to_string(at) + " has a bad size";
    // Records after this one are not looked at; play() stops at the same record.
    if (type == EMR_EOF) return "";
    at += length;
  }
  return "it has no end-of-file record";
}

// From the metafile's logical units (those of its reference device) to the rectangle it is played in.
struct Mapping {
  // x0, y0 is the frame's corner in reference pixels, sx, sy the scale, and left, top the corner
  // of the target rectangle.
  double x0, y0, sx, sy, left, top;
  POINT map(LONG x, LONG y) const {
    return POINT{LONG(std::lround(left + (x - x0) * sx)), LONG(std::lround(top + (y - y0) * sy))};
  }
  // Uses the horizontal scale only, without its sign, as a mirrored rectangle makes sx negative.
  // At least 1, so that a thin line does not vanish: width 1 at scale 0.2 rounds to 0 and becomes
  // 1.
  int width(LONG w) const { return std::max(1, int(std::lround(w * std::fabs(sx)))); }
};

Mapping mappingOf(const ENHMETAHEADER& h, const RECT& to) {
  // The frame is in .01 mm, inclusive; the reference device says how many pixels a millimetre is.
  const double pxPerX = h.szlMillimeters.cx > 0 ? double(h.szlDevice.cx) / h.szlMillimeters.cx : 1.0;
  // A reference size of zero millimetres would divide by zero; one pixel per millimetre stands in.
  const double pxPerY = h.szlMillimeters.cy > 0 ? double(h.szlDevice.cy) / h.szlMillimeters.cy : 1.0;
  const double fx0 = h.rclFrame.left * pxPerX / kHundredthsPerMillimetre;
  const double fy0 = h.rclFrame.top * pxPerY / kHundredthsPerMillimetre;
  // The + 1 counts the inclusive edge. With 1920 pixels over 480 mm (4 per mm), a frame from 0 to
  // 9999 is 10000 * 4 / 100 = 400 pixels wide; played into 200 pixels, sx is 0.5 and x = 100 lands
  // at left + 50.
  const double fw = (h.rclFrame.right - h.rclFrame.left + 1) * pxPerX / kHundredthsPerMillimetre;
  const double fh = (h.rclFrame.bottom - h.rclFrame.top + 1) * pxPerY / kHundredthsPerMillimetre;
  Mapping m{fx0,
            fy0,
            fw > 0 ? (to.right - to.left) / fw : 1.0,
            fh > 0 ? (to.bottom - to.top) / fh : 1.0,
            double(to.left),
            double(to.top)};
  return m;
}

// Plays one metafile's records into a DC: the objects it creates live for the play only.
class Player {
 public:
  // Keeps a reference to the metafile, which must outlive the player. The handle table is sized
  // from the header and starts with all slots null.
  Player(HDC dc, const Metafile& metafile, const RECT& rect)
      : mDc(dc), mFile(metafile), mMap(mappingOf(metafile.header, rect)), mObjects(metafile.header.nHandles + 1u) {}

  // The DC's own pen and brush go back first, so that none of the metafile's objects is still
  // selected when it is deleted.
  ~Player() {
    ::SelectObject(mDc, mOldPen);
    ::SelectObject(mDc, mOldBrush);
    for (HGDIOBJ object : mObjects)
      if (object != nullptr) ::DeleteObject(object);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Call once per player: a second call would save the metafile's selection as the DC's old one.
  // Drawing starts with a black pen and white brush, whatever the DC had, until a record selects
  // others.
  void play() {
    mOldPen = ::SelectObject(mDc, ::GetStockObject(BLACK_PEN));
    mOldBrush = ::SelectObject(mDc, ::GetStockObject(WHITE_BRUSH));
    const BYTE* bytes = mFile.bytes.data();
    for (DWORD at = 0; at + kRecordHeader <= mFile.bytes.size();) {
      const DWORD type = dwordAt(bytes + at), length = dwordAt(bytes + at + 4);
      if (type == EMR_EOF) break;
      // The size was checked to be at least 8 when the metafile was made, so the subtraction
      // cannot wrap.
      record(type, bytes + at + kRecordHeader, length - kRecordHeader);
      at += length;
    }
  }

 private:
  // `p` and `size` are the data after the 8-byte header. Each case asks for the bytes its handler
  // reads, and a shorter record is passed over silently.
  void record(DWORD type, const BYTE* p, DWORD size) {
    switch (type) {
      case EMR_HEADER:
        return;
      case EMR_SETBKMODE:
        if (size >= 4) ::SetBkMode(mDc, int(dwordAt(p)));
        return;
      case EMR_MOVETOEX:
      case EMR_LINETO:
        if (size >= 8) line(type, p);
        return;
      case EMR_CREATEPEN:
        if (size >= 20) createPen(p);
        return;
      case EMR_CREATEBRUSHINDIRECT:
        if (size >= 16) createBrush(p);
        return;
      case EMR_SELECTOBJECT:
        if (size >= 4) select(dwordAt(p));
        return;
      case EMR_DELETEOBJECT:
        if (size >= 4) remove(dwordAt(p));
        return;
      case EMR_RECTANGLE:
      case EMR_ELLIPSE:
        if (size >= 16) box(type, p);
        return;
      case EMR_POLYGON:
      case EMR_POLYLINE:
      case EMR_POLYGON16:
      case EMR_POLYLINE16:
        if (size >= 20) poly(type, p, size);
        return;
      default:
        // Logged once per type in each play, as the set belongs to the player.
        if (mSkipped.insert(type).second) PfLog("PlayEnhMetaFile: record type %lu is not played", (unsigned long)type);
    }
  }

  void line(DWORD type, const BYTE* p) {
    const POINT at = mMap.map(longAt(p), longAt(p + 4));
    if (type == EMR_MOVETOEX)
      ::MoveToEx(mDc, at.x, at.y, nullptr);
    else
      ::LineTo(mDc, at.x, at.y);
  }

  // The index comes from the file, so one beyond the table gives null.
  HGDIOBJ* slot(DWORD index) { return index < mObjects.size() ? &mObjects[index] : nullptr; }

  // Takes ownership of `object`: it lives in its slot until removed, replaced or the player ends,
  // and is deleted at once when the index has no slot.
  void keep(DWORD index, HGDIOBJ object) {
    HGDIOBJ* place = slot(index);
    if (place == nullptr) {
      ::DeleteObject(object);
      return;
    }
    if (*place != nullptr) ::DeleteObject(*place);
    *place = object;
  }

  void createPen(const BYTE* p) {
    const DWORD index = dwordAt(p);
    const int style = int(dwordAt(p + 4));
    // A width of zero or less stays 0, which GDI draws one pixel wide at any scale.
    const int width = longAt(p + 8) > 0 ? mMap.width(longAt(p + 8)) : 0;
    keep(index, ::CreatePen(style, width, COLORREF(dwordAt(p + 16))));
  }

  void createBrush(const BYTE* p) {
    LOGBRUSH brush{UINT(dwordAt(p + 4)), COLORREF(dwordAt(p + 8)), ULONG_PTR(dwordAt(p + 12))};
    keep(dwordAt(p), ::CreateBrushIndirect(&brush));
  }

  void select(DWORD index) {
    // For example 0x80000007 is stock object 7, BLACK_PEN. Other indices are slots, and an empty
    // one leaves the selection as it is.
    if (index & kStockObject) {
      ::SelectObject(mDc, ::GetStockObject(int(index & ~kStockObject)));
      return;
    }
    if (HGDIOBJ* place = slot(index); place != nullptr && *place != nullptr) ::SelectObject(mDc, *place);
  }

  void remove(DWORD index) {
    HGDIOBJ* place = slot(index);
    if (place == nullptr || *place == nullptr) return;
    // An object still selected is let go first, as the DC holds it.
    if (::GetCurrentObject(mDc, OBJ_PEN) == *place) ::SelectObject(mDc, ::GetStockObject(BLACK_PEN));
    if (::GetCurrentObject(mDc, OBJ_BRUSH) == *place) ::SelectObject(mDc, ::GetStockObject(WHITE_BRUSH));
    ::DeleteObject(*place);
    *place = nullptr;
  }

  void box(DWORD type, const BYTE* p) {
    const POINT a = mMap.map(longAt(p), longAt(p + 4)), b = mMap.map(longAt(p + 8), longAt(p + 12));
    if (type == EMR_RECTANGLE)
      ::Rectangle(mDc, a.x, a.y, b.x, b.y);
    else
      ::Ellipse(mDc, a.x, a.y, b.x, b.y);
  }

  // Bounds (16 bytes), a count, then the points: 16-bit or 32-bit coordinates.
  void poly(DWORD type, const BYTE* p, DWORD size) {
    const bool small = type == EMR_POLYGON16 || type == EMR_POLYLINE16;
    const DWORD count = dwordAt(p + 16), pointSize = small ? 4 : 8;
    // Divides rather than multiplying the count, which could overflow. A size of 32 leaves 12
    // bytes, so three 16-bit points pass and a count of 4 is refused.
    if (count == 0 || count > (size - 20) / pointSize) return;
    std::vector<POINT> points;
    for (DWORD i = 0; i < count; ++i) {
      const BYTE* q = p + 20 + i * pointSize;
      LONG x, y;
      if (small) {
        int16_t sx, sy;
        std::memcpy(&sx, q, 2);
        std::memcpy(&sy, q + 2, 2);
        // Widening from int16_t keeps the sign, so 0xFFFF becomes -1.
        x = sx;
        y = sy;
      } else {
        x = longAt(q);
        y = longAt(q + 4);
      }
      points.push_back(mMap.map(x, y));
    }
    if (type == EMR_POLYGON || type == EMR_POLYGON16)
      ::Polygon(mDc, points.data(), int(count));
    else
      ::Polyline(mDc, points.data(), int(count));
  }

  HDC mDc;
  const Metafile& mFile;
  Mapping mMap;
  std::vector<HGDIOBJ> mObjects;  // the metafile's handle table; slot 0 is the metafile itself
  std::set<DWORD> mSkipped;
  HGDIOBJ mOldPen = nullptr;
  HGDIOBJ mOldBrush = nullptr;
};

}  // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT nSize, const BYTE* pb) {
  const std::string reason = malformation(nSize, pb);
  if (!reason.empty()) {
    PfLog("SetEnhMetaFileBits: the %u bytes are no enhanced metafile: %s", nSize, reason.c_str());
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  auto* metafile = new Metafile;
  std::memcpy(&metafile->header, pb, sizeof metafile->header);
  // Only nBytes are kept; the caller's bytes beyond them are dropped, and the buffer is not needed
  // afterwards.
  metafile->bytes.assign(pb, pb + metafile->header.nBytes);
  Metafiles& all = metafiles();
  std::lock_guard<std::mutex> guard(all.lock);
  all.live.insert(metafile);
  return reinterpret_cast<HENHMETAFILE>(metafile);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE hemf) {
  Metafiles& all = metafiles();
  std::lock_guard<std::mutex> guard(all.lock);
  auto* metafile = reinterpret_cast<Metafile*>(hemf);
  // Erasing and testing in one step under the lock lets only one of two deletions of a handle
  // reach the delete.
  if (all.live.erase(metafile) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete metafile;
  return TRUE;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader) {
  const Metafile* metafile = find(hemf);
  if (metafile == nullptr) return 0;
  // Without a buffer the answer is the size to provide; with one, it is the number of bytes
  // copied, cut to nSize.
  if (lpEnhMetaHeader == nullptr) return sizeof(ENHMETAHEADER);
  const UINT copied = std::min<UINT>(nSize, sizeof(ENHMETAHEADER));
  std::memcpy(lpEnhMetaHeader, &metafile->header, copied);
  return copied;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect) {
  const Metafile* metafile = find(hmf);
  if (metafile == nullptr || hdc == nullptr || lprect == nullptr) return FALSE;
  // Its destructor restores the DC's pen and brush on return. The result is TRUE even when records
  // were passed over.
  Player player(hdc, *metafile, *lprect);
  player.play();
  return TRUE;
}
