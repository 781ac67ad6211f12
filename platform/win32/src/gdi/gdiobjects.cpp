// The GDI handle table, the stock objects, pens, brushes and fonts, and SelectObject, DeleteObject and GetObject.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <pflog.h>

#include "gdiobject.h"

namespace pf {

// Negative sizes count as 0, so the canvas never holds a negative width or height. Every old pixel
// is replaced by the fill, and the count is multiplied in size_t so that a large bitmap does not
// overflow int.
void Canvas::Resize(int w, int h, uint32_t fill) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * height, fill);
}

// Compares squared distances to black and to white. Grey 0x808080 gives 3*128*128 = 49152 to black
// and 3*127*127 = 48387 to white, so it turns white; 0x7F7F7F swaps the two sums and turns black.
// Pure red (255, 0, 0) is nearer to black.
uint32_t MonoPixelOf(uint32_t pixel) {
  int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
  int toBlack = r * r + g * g + b * b;
  int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
  return toWhite <= toBlack ? 0xFFFFFF : 0;
}

// Starts from the area the DC may draw on and cuts it by the clip region if one is set. A memory
// DC ignores its bounds and takes the size of the bitmap selected now; without a surface the area
// is 0 by 0.
Region DcObject::Visible() const {
  RECT area = bounds;
  if (kind == Kind::Memory)
    area = RECT{0, 0, surface ? surface->canvas.width : 0, surface ? surface->canvas.height : 0};
  Region visible = Region::FromRect(area);
  if (!at.hasClip) return visible;
  // A copy is moved, since the DC's own clip must stay in device coordinates. With the origin at
  // (10, 20), a clip of (0, 0, 5, 5) becomes (10, 20, 15, 25) on the surface.
  Region clip = at.clip;
  clip.Offset(origin.x, origin.y);
  return Region::Combine(visible, clip, RGN_AND);
}

namespace {

// GDI handles count up from a base well apart from kernel handles, in steps of 4; they are never reused (but for the
// common DCs that GetDC hands out again, as Windows does), so a stale handle fails instead of reaching a newer object.
constexpr uintptr_t kFirstHandle = 0x10000;
// The first handle is 0x10000, the next 0x10004, and so on.
constexpr uintptr_t kHandleStep = 4;

struct HandleTable {
  // Guards objects and next. The removal count is atomic, so that a look-up can check it without
  // taking the lock.
  std::mutex mutex;
  // The table owns a reference to each object while its handle stands; a DC that has the object
  // selected holds another.
  std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
  uintptr_t next = kFirstHandle;
  std::atomic<uint64_t> removals{0};  // handles gone so far: a thread's recent look-ups hold while it is unchanged
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // never destroyed: objects may be deleted during exit
  return *table;
}

}  // namespace

// Hands out the next value under the lock, so two threads cannot get the same handle. The table
// takes over the reference passed in.
HGDIOBJ NewGdiHandle(std::shared_ptr<GdiObject> object) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  uintptr_t value = table.next;
  table.next += kHandleStep;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(value);
}

HGDIOBJ ReuseGdiHandle(HGDIOBJ handle, std::shared_ptr<GdiObject> object) {
  HandleTable& table = Table();
  {
    std::lock_guard<std::mutex> guard(table.mutex);
    // emplace leaves an existing entry alone and reports false, which is how a handle in use again
    // is noticed. The object is passed as a copy because it is still needed below in that case.
    if (table.objects.emplace(reinterpret_cast<uintptr_t>(handle), object).second) return handle;
  }
  // Runs after the inner block has given up the lock: NewGdiHandle takes the same mutex, which is
  // not recursive, and would otherwise deadlock.
  return NewGdiHandle(std::move(object));
}

namespace {

// Drawing and measuring look up the same few handles (a DC, its fonts) over and over: the last ones a thread found
// answer again while no handle has gone since. They are held weakly, so that they keep no object alive.
struct RecentObjects {
  static constexpr size_t kRecent = 4;
  struct Entry {
    // 0 marks a free entry, so a look-up of the null handle must not be matched against the list.
    uintptr_t handle = 0;
    std::weak_ptr<GdiObject> object;
  };
  ~RecentObjects();
  // Filled in turn as a ring: a fifth handle replaces the one found longest ago, whether or not it
  // was used since.
  Entry entries[kRecent];
  // The table's removal count at the time the entries were last known to hold; any other count
  // makes them all void.
  uint64_t removalsSeen = 0;
  size_t nextSlot = 0;
};

// Set once the thread's list is destroyed: destructors that run after it (a static object's, at exit) still delete
// GDI objects, and then look them up in the table alone.
thread_local bool t_recentGone = false;

// The flag is a plain bool without a destructor of its own, so it can still be read after the list
// itself is gone.
RecentObjects::~RecentObjects() { t_recentGone = true; }

// The reference is copied while the lock is held, so the object stays alive for the caller even if
// another thread removes the handle right after.
std::shared_ptr<GdiObject> LookUp(HandleTable& table, uintptr_t key) {
  std::lock_guard<std::mutex> guard(table.mutex);
  auto found = table.objects.find(key);
  return found == table.objects.end() ? nullptr : found->second;
}

}  // namespace

// Tries the thread's recent entries first, without the lock, and falls back to the table. An
// unknown or null handle gives null and sets no error; that is left to the callers.
std::shared_ptr<GdiObject> GdiObjectOf(HGDIOBJ handle) {
  HandleTable& table = Table();
  const uintptr_t key = reinterpret_cast<uintptr_t>(handle);
  // Must come before the thread_local below is touched, since that list may already be destroyed
  // on this thread.
  if (t_recentGone) return LookUp(table, key);
  thread_local RecentObjects recent;
  // Read before the table is searched. If a handle goes in between, the older count is what gets
  // remembered, so the next call sees a difference and drops the entries instead of trusting them.
  const uint64_t removals = table.removals.load(std::memory_order_acquire);
  if (removals == recent.removalsSeen) {
    for (RecentObjects::Entry& entry : recent.entries)
      if (entry.handle == key && key != 0)
        if (std::shared_ptr<GdiObject> object = entry.object.lock()) return object;
  } else {
    // Some handle has gone, perhaps not one of these four, but the count does not tell which, so
    // all entries are dropped. This also covers a handle given to a new object by ReuseGdiHandle,
    // because its removal raised the count.
    for (RecentObjects::Entry& entry : recent.entries) entry.handle = 0;
    recent.removalsSeen = removals;
  }
  std::shared_ptr<GdiObject> object = LookUp(table, key);
  // Misses are not remembered: a handle unknown now may be handed out later, and creating one does
  // not change the removal count.
  if (object) {
    recent.entries[recent.nextSlot] = RecentObjects::Entry{key, object};
    recent.nextSlot = (recent.nextSlot + 1) % RecentObjects::kRecent;
  }
  return object;
}

// Takes the handle out of the table and drops the table's reference. A DC that has the object
// selected keeps it alive. An unknown handle is ignored, so a second removal does nothing.
void RemoveGdiHandle(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> object;  // released outside the lock
  HandleTable& table = Table();
  // Declared after the object, so it is destroyed first: the mutex is free again by the time the
  // last reference may run the object's destructor.
  std::lock_guard<std::mutex> guard(table.mutex);
  auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == table.objects.end()) return;
  object = std::move(found->second);
  table.objects.erase(found);
  // Lets SelectObject's short cut notice that a font still held by a DC no longer has a handle.
  object->removed.store(true, std::memory_order_relaxed);
  // Raised after the entry is erased; every thread's recent look-ups, here and in DcInUse, become
  // void with it.
  table.removals.fetch_add(1, std::memory_order_release);
}

// An unknown handle is silently ignored. The flag sits on the object, so it holds for every way of
// reaching it.
void MarkStockObject(HGDIOBJ handle) {
  if (auto object = GdiObjectOf(handle)) object->stock = true;
}

DcObject* DcInUse(HDC hdc) {
  // The DC found last on this thread, while no handle has gone since.
  thread_local HDC lastHandle = nullptr;
  // The removal count that goes with the remembered pointer. The pointer holds no reference, so it
  // may be used only while this count still matches.
  thread_local uint64_t lastRemovals = 0;
  thread_local DcObject* lastDc = nullptr;
  // Read before the look-up, as in GdiObjectOf, so that a removal in between voids the remembered
  // DC at the next call.
  const uint64_t removals = Table().removals.load(std::memory_order_acquire);
  if (hdc && hdc == lastHandle && removals == lastRemovals) return lastDc;
  std::shared_ptr<DcObject> dc = DcOf(hdc);
  // A failed look-up is not remembered: the next call with the same bad handle goes through DcOf
  // again and sets the error again.
  lastHandle = dc ? hdc : nullptr;
  lastRemovals = removals;
  lastDc = dc.get();
  return lastDc;
}

// Told by the object's type rather than a dynamic cast: every drawing and measuring call starts here.
std::shared_ptr<DcObject> DcOf(HDC hdc) {
  std::shared_ptr<GdiObject> object = GdiObjectOf(hdc);
  // Icons report type 0 as well, so they are refused together with handles that have no object.
  const DWORD type = object ? object->Type() : 0;
  if (type != OBJ_DC && type != OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The cast needs no check, as DcObject is the one type that reports OBJ_DC or OBJ_MEMDC.
  return std::static_pointer_cast<DcObject>(std::move(object));
}

// Makes the object alone, without a handle. Depth and canvas kind are set together, as they must
// agree: 1 bit for monochrome, 32 otherwise. Negative sizes give an empty canvas.
std::shared_ptr<BitmapObject> NewBitmapObject(int width, int height, bool mono) {
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->canvas.mono = mono;
  bitmap->bitsPixel = mono ? 1 : 32;
  bitmap->canvas.Resize(width, height, 0);  // a new bitmap is black
  return bitmap;
}

}  // namespace pf

using namespace pf;

namespace {

// A positive height asks for the cell height, a negative one for the character height, as in any
// LOGFONT. Fields not named here stay 0.
LOGFONTA StockFont(LONG height, LONG weight, BYTE charSet, BYTE pitch, const char* face) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = charSet;
  font.lfPitchAndFamily = pitch;
  // Copies at most LF_FACESIZE - 1 bytes; the last one stays 0 from the initialisation above, so
  // the name always ends.
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

// Builds a fresh object at each call and gives it neither handle nor stock flag; StockHandle does
// both and keeps the result. An index without a stock object gives null.
std::shared_ptr<GdiObject> MakeStockObject(int index) {
  auto pen = [](UINT style, COLORREF color) {
    auto object = std::make_shared<PenObject>();
    object->log = LOGPEN{style, POINT{0, 0}, color};
    return object;
  };
  auto brush = [](UINT style, COLORREF color) {
    auto object = std::make_shared<BrushObject>();
    object->log = LOGBRUSH{style, color, 0};
    return object;
  };
  auto font = [](const LOGFONTA& log) {
    auto object = std::make_shared<FontObject>();
    object->log = log;
    return object;
  };
  switch (index) {
    case WHITE_BRUSH:
      return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
      return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
      return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
      return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
      return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
      return brush(BS_NULL, 0);
    case DC_BRUSH:
      return brush(BS_SOLID, RGB(255, 255, 255));
    case WHITE_PEN:
      return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
      return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
      return pen(PS_NULL, 0);
    case DC_PEN:
      return pen(PS_SOLID, RGB(0, 0, 0));
    // The fonts of a Chinese Windows: the system font is 16 pixels high, the GUI font is SimSun 9 points.
    case SYSTEM_FONT:
      return font(StockFont(16, FW_BOLD, GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
    case DEVICE_DEFAULT_FONT:
      return font(StockFont(16, FW_NORMAL, GB2312_CHARSET, VARIABLE_PITCH, "System"));
    case SYSTEM_FIXED_FONT:
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
      return font(StockFont(16, FW_NORMAL, GB2312_CHARSET, FIXED_PITCH | FF_MODERN, "新宋体"));
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
      // -12 is 9 points at 96 dots per inch: 9 * 96 / 72 = 12.
      return font(StockFont(-12, FW_NORMAL, GB2312_CHARSET, VARIABLE_PITCH, "宋体"));
    case DEFAULT_PALETTE: {
      auto palette = std::make_shared<PaletteObject>();
      // The 20 static colours of the system palette.
      static const BYTE colors[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                         {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                         {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                         {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                         {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
      for (const auto& c : colors) palette->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
      return palette;
    }
    default:
      return nullptr;
  }
}

// Makes each stock object at its first request and returns the same handle from then on.
HGDIOBJ StockHandle(int index) {
  static std::mutex mutex;
  // Indexed by the stock object's number, with DC_PEN as the highest. The range check below keeps
  // the index inside it, negative values included.
  static HGDIOBJ handles[DC_PEN + 1] = {};
  if (index < 0 || index > DC_PEN) return nullptr;
  std::lock_guard<std::mutex> guard(mutex);
  if (!handles[index]) {
    std::shared_ptr<GdiObject> object = MakeStockObject(index);
    // The range has numbers that name no stock object; nothing is stored for them, so they give
    // null each time.
    if (!object) return nullptr;
    // Set before the handle exists, so no other thread can reach the object while it could still
    // be deleted.
    object->stock = true;
    handles[index] = NewGdiHandle(object);
  }
  return handles[index];
}

// The common answer of GetObject: without a buffer the size needed, otherwise as many bytes as
// fit. A LOGPEN asked for with c = 4 gives its first 4 bytes and returns 4; a c of 0 or less
// copies nothing.
template <typename T>
int CopyOut(const T& value, int c, LPVOID pv) {
  if (!pv) return sizeof(T);
  int n = std::min<int>(c, sizeof(T));
  if (n <= 0) return 0;
  std::memcpy(pv, &value, n);
  return n;
}

// Answers with a BITMAP, or with a DIBSECTION when the bitmap is one and the buffer has room for
// it.
int GetBitmapObject(const BitmapObject& bitmap, int c, LPVOID pv) {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = bitmap.canvas.width;
  bm.bmHeight = bitmap.canvas.height;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bitmap.bitsPixel);
  // Rows of a DIB are padded to 4 bytes, those of a device bitmap to 2. A monochrome bitmap 10
  // pixels wide takes (10 + 31) / 32 * 4 = 4 bytes a row as a DIB and (10 + 15) / 16 * 2 = 2
  // otherwise.
  bm.bmWidthBytes = bitmap.dibSection ? ((bitmap.canvas.width * bitmap.bitsPixel + 31) / 32) * 4
                                      : ((bitmap.canvas.width * bitmap.bitsPixel + 15) / 16) * 2;
  // The program gets the DIB's own memory, not a copy; it belongs to the bitmap object and goes
  // with it.
  bm.bmBits = bitmap.dibSection ? bitmap.dibBits.get() : nullptr;
  // A DIB section asked for with a smaller buffer, or with none, is answered as a plain BITMAP
  // below.
  if (bitmap.dibSection && pv && c >= static_cast<int>(sizeof(DIBSECTION))) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = bitmap.dibHeader;
    std::memcpy(ds.dsBitfields, bitmap.masks, sizeof(ds.dsBitfields));
    return CopyOut(ds, c, pv);
  }
  return CopyOut(bm, c, pv);
}

// Handle and object are always set together, here and in the two functions below: the handle is
// what the program gets back, the object is what keeps the pen usable after DeleteObject.
void SelectPenInto(DcObject& dc, HPEN handle, std::shared_ptr<PenObject> pen) {
  dc.at.pen = handle;
  dc.at.penObject = std::move(pen);
}

void SelectBrushInto(DcObject& dc, HBRUSH handle, std::shared_ptr<BrushObject> brush) {
  dc.at.brush = handle;
  dc.at.brushObject = std::move(brush);
}

void SelectFontInto(DcObject& dc, HFONT handle, std::shared_ptr<FontObject> font) {
  dc.at.font = handle;
  dc.at.fontObject = std::move(font);
}

}  // namespace

namespace pf {

// One bitmap serves all memory DCs. It can, because SelectObject does not note a DC in a stock
// bitmap, so it never counts as taken.
HBITMAP DefaultBitmap() {
  static HBITMAP stockBitmap = nullptr;
  static std::mutex mutex;
  std::lock_guard<std::mutex> guard(mutex);
  if (!stockBitmap) {
    auto bitmap = NewBitmapObject(1, 1, true);
    bitmap->stock = true;
    stockBitmap = static_cast<HBITMAP>(NewGdiHandle(bitmap));
  }
  return stockBitmap;
}

// Sets pen, brush, font and palette only; bitmap and surface are left as they are.
void SetDefaultObjects(DcObject& dc) {
  // Stock objects are never deleted: they are looked up once for every DC to come (kept to the end, since DCs may be
  // made during exit).
  static const DcAttributes& defaults = *[] {
    auto* at = new DcAttributes;
    at->pen = static_cast<HPEN>(StockHandle(BLACK_PEN));
    at->penObject = GdiObjectAs<PenObject>(at->pen);
    at->brush = static_cast<HBRUSH>(StockHandle(WHITE_BRUSH));
    at->brushObject = GdiObjectAs<BrushObject>(at->brush);
    at->font = static_cast<HFONT>(StockHandle(SYSTEM_FONT));
    at->fontObject = GdiObjectAs<FontObject>(at->font);
    at->palette = static_cast<HPALETTE>(StockHandle(DEFAULT_PALETTE));
    at->paletteObject = GdiObjectAs<PaletteObject>(at->palette);
    return at;
  }();
  // Copying the shared pointers spares each new DC four look-ups in the handle table.
  SelectPenInto(dc, defaults.pen, defaults.penObject);
  SelectBrushInto(dc, defaults.brush, defaults.brushObject);
  SelectFontInto(dc, defaults.font, defaults.fontObject);
  dc.at.palette = defaults.palette;
  dc.at.paletteObject = defaults.paletteObject;
}

}  // namespace pf

HGDIOBJ GetStockObject(int i) { return StockHandle(i); }

// Returns the handle selected before, which the program selects again when done. The object's type
// decides which slot of the DC is replaced. The short cut returns h itself, the same answer the
// full path would give for a font already selected.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DcObject* dc = DcInUse(hdc);
  // Text is measured in great numbers, each time with its font selected in and out: the font already selected needs
  // no looking up.
  if (dc && h && h == dc->at.font && dc->at.fontObject && !dc->at.fontObject->removed.load(std::memory_order_relaxed))
    return h;
  auto object = GdiObjectOf(h);
  if (!dc || !object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ previous = nullptr;
  // Fonts first, told by their type alone.
  if (object->Type() == OBJ_FONT) {
    // The old handle is read before the slot is overwritten; the other branches keep the same
    // order.
    previous = dc->at.font;
    SelectFontInto(*dc, static_cast<HFONT>(h), std::static_pointer_cast<FontObject>(object));
  } else if (auto pen = std::dynamic_pointer_cast<PenObject>(object)) {
    previous = dc->at.pen;
    SelectPenInto(*dc, static_cast<HPEN>(h), pen);
  } else if (auto brush = std::dynamic_pointer_cast<BrushObject>(object)) {
    previous = dc->at.brush;
    SelectBrushInto(*dc, static_cast<HBRUSH>(h), brush);
  } else if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object)) {
    // A bitmap is selected into one memory DC at a time.
    if (dc->kind != DcObject::Kind::Memory || (bitmap->selectedInto && bitmap->selectedInto != hdc)) return nullptr;
    previous = dc->at.bitmap;
    // The old bitmap is freed before the new one is marked. Selecting the same bitmap again into
    // its DC therefore ends with the mark set, which the reverse order would clear.
    if (dc->surface) dc->surface->selectedInto = nullptr;
    dc->surface = bitmap;
    dc->at.bitmap = static_cast<HBITMAP>(h);
    // The default bitmap stays unmarked, so that any number of DCs can hold it at once.
    if (!bitmap->stock) bitmap->selectedInto = hdc;
  } else if (std::dynamic_pointer_cast<RegionObject>(object)) {
    // A region is not kept selected: it sets the clip, and the result is the region's complexity
    // cast to a handle, not a previous object.
    int result = SelectClipRgn(hdc, static_cast<HRGN>(h));
    return result == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
  } else {
    // Reached by palettes, icons and DCs, none of which can be selected here.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return previous;
}

// DCs and icons are refused, as they have their own calls for release. Success means the handle is
// gone, except for stock objects.
BOOL DeleteObject(HGDIOBJ ho) {
  auto object = GdiObjectOf(ho);
  if (!object || std::dynamic_pointer_cast<DcObject>(object) || std::dynamic_pointer_cast<IconObject>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reports success although nothing is deleted, so programs may delete stock handles without
  // harm.
  if (object->stock) return TRUE;
  // A bitmap selected into a DC cannot be deleted; pens, brushes and fonts live on in the DCs that hold them.
  if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object))
    if (bitmap->selectedInto) return FALSE;
  // Drops only the handle and the table's reference; a pen still selected goes away once its last
  // DC lets go of it.
  RemoveGdiHandle(ho);
  return TRUE;
}

// Each kind of object answers with its own LOG structure through CopyOut. Regions, icons and DCs
// have none and end in the error below.
int GetObjectA(HANDLE h, int c, LPVOID pv) {
  auto object = GdiObjectOf(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object)) return GetBitmapObject(*bitmap, c, pv);
  if (auto pen = std::dynamic_pointer_cast<PenObject>(object)) return CopyOut(pen->log, c, pv);
  if (auto brush = std::dynamic_pointer_cast<BrushObject>(object)) return CopyOut(brush->log, c, pv);
  if (auto font = std::dynamic_pointer_cast<FontObject>(object)) return CopyOut(font->log, c, pv);
  if (auto palette = std::dynamic_pointer_cast<PaletteObject>(object)) {
    // A palette answers with its number of entries as a WORD, not with the entries: 20 for the
    // default palette.
    WORD count = static_cast<WORD>(palette->entries.size());
    return CopyOut(count, c, pv);
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}

// Icons share the handle table but report type 0, so they are treated here as invalid handles.
DWORD GetObjectType(HGDIOBJ h) {
  auto object = GdiObjectOf(h);
  if (!object || object->Type() == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->Type();
}

// Returns the handle as it was selected. It may already be deleted, since the DC keeps the object
// but the handle is gone from the table.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = DcOf(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->at.pen;
    case OBJ_BRUSH:
      return dc->at.brush;
    case OBJ_FONT:
      return dc->at.font;
    case OBJ_PAL:
      return dc->at.palette;
    case OBJ_BITMAP:
      return dc->at.bitmap;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// Only checks that the handle stands; the object is not changed.
BOOL UnrealizeObject(HGDIOBJ h) { return GdiObjectOf(h) ? TRUE : FALSE; }

BOOL GdiFlush() { return TRUE; }

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  // The mask strips the end cap, join and type bits, so only the line style is checked.
  // PS_USERSTYLE and PS_ALTERNATE lie above PS_INSIDEFRAME and are refused.
  if ((iStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pen = std::make_shared<PenObject>();
  // Styled lines are one pixel wide: a wider pen with a dash style draws solid, as GDI does.
  pen->log = LOGPEN{static_cast<UINT>(iStyle), POINT{std::max(cWidth, 0), 0}, color};
  return static_cast<HPEN>(NewGdiHandle(pen));
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
  if (!plpen) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the x of the width counts. CreatePen does the style check and turns a negative width into
  // 0.
  return CreatePen(plpen->lopnStyle, plpen->lopnWidth.x, plpen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_shared<BrushObject>();
  brush->log = LOGBRUSH{BS_SOLID, color, 0};
  return static_cast<HBRUSH>(NewGdiHandle(brush));
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  // The hatch styles run without gaps from HS_HORIZONTAL to HS_DIAGCROSS, so a range check is
  // enough.
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto brush = std::make_shared<BrushObject>();
  brush->log = LOGBRUSH{BS_HATCHED, color, static_cast<ULONG_PTR>(iHatch)};
  return static_cast<HBRUSH>(NewGdiHandle(brush));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
  auto bitmap = GdiObjectAs<BitmapObject>(hbm);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A DIB section's bits may have been written directly by the program; without this the brush
  // would copy an outdated canvas.
  bitmap->PullBits();
  auto brush = std::make_shared<BrushObject>();
  // The handle is kept for GetObject to report. The pixels come from the copy below, so the bitmap
  // may be deleted while the brush lives.
  brush->log = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hbm)};
  brush->pattern = bitmap->canvas;  // the brush keeps its own copy, as GDI does
  return static_cast<HBRUSH>(NewGdiHandle(brush));
}

// Passes each style on to the function that makes it, so the checks and error codes are the same
// as there. The meaning of lbHatch depends on the style: a hatch number or a bitmap handle.
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (plbrush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(plbrush->lbColor);
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    case BS_NULL:
      // The shared stock brush, not a new one; deleting it succeeds and leaves it in place.
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto font = std::make_shared<FontObject>();
  font->log = *lplf;
  // The caller's name may fill the whole array without an end; the last byte is cut off so that
  // later readers find one.
  font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(NewGdiHandle(font));
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  LOGFONTA log{};
  log.lfHeight = cHeight;
  log.lfWidth = cWidth;
  log.lfEscapement = cEscapement;
  log.lfOrientation = cOrientation;
  log.lfWeight = cWeight;
  log.lfItalic = static_cast<BYTE>(bItalic);
  log.lfUnderline = static_cast<BYTE>(bUnderline);
  log.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  log.lfCharSet = static_cast<BYTE>(iCharSet);
  log.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  log.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  log.lfQuality = static_cast<BYTE>(iQuality);
  log.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // Without a name the face stays empty from the initialisation. A longer name is cut to
  // LF_FACESIZE - 1 bytes and still ends in 0.
  if (pszFaceName) std::strncpy(log.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&log);
}
