// LoadImage, LoadBitmap, LoadIcon and CopyImage: pictures from files (LR_LOADFROMFILE), from a module's resource
// table (the bytes of the .bmp or .ico file embedded at build time) and the standard icons.
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

#include <pflog.h>
#include <pfresource.h>

#include "bmpfile.h"
#include "icon.h"
#include "kernel/hostfile.h"
#include "raster.h"

using namespace pf;

namespace {

// Loads bitmaps, icons and cursors from files and embedded resources, and copies existing ones.
// LoadImageA checks its arguments, then either goes straight to LoadFresh or first looks in a
// process-wide table of shared handles. LoadFresh answers icon requests without a module from the
// standard icons; otherwise ImageBytes fetches the raw file bytes, and BitmapFromBytes or
// IconFromBytes decodes, scales and wraps them in a handle. LoadBitmapA and LoadIconA are
// LoadImageA with fixed arguments. CopyImage starts from a live handle's object instead of bytes.
std::string Describe(LPCSTR name) {
  // An integer id has no string behind it: the pointer value is the number, so id 101 gives
  // "#101". The test must come first, because building a string from such a pointer would read
  // memory at address 101.
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

// Replaces `bytes` with the whole file. An empty file still succeeds with an empty vector, which
// leaves the verdict to the parser that gets it.
bool ReadHostFile(LPCSTR windowsPath, std::vector<uint8_t>& bytes) {
  std::string host;
  if (!HostPathOfArgument(windowsPath, host)) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // Stream buffer iterators copy raw bytes; formatted reading would drop bytes that look like
  // white space.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The bytes of a resource of one of the types, or of a file.
bool ImageBytes(HINSTANCE module, LPCSTR name, UINT type, UINT flags, std::vector<uint8_t>& bytes) {
  // The file flag wins over the module, which is then ignored.
  if (flags & LR_LOADFROMFILE) return ReadHostFile(name, bytes);
  std::vector<LPCSTR> types;
  if (type == IMAGE_BITMAP) types = {RT_BITMAP};
  // The order is the search order: a single icon of that name is taken before a group.
  if (type == IMAGE_ICON) types = {RT_ICON, RT_GROUP_ICON};
  if (type == IMAGE_CURSOR) types = {RT_CURSOR, RT_GROUP_CURSOR};
  for (LPCSTR resourceType : types) {
    if (const PfBinaryResource* resource = PfFindResourceBytes(module, resourceType, name)) {
      // An entry without data ends the search, so a later type is not tried and the call fails as
      // not found.
      if (!resource->bytes.data) break;
      bytes.assign(resource->bytes.data, resource->bytes.data + resource->bytes.size);
      return true;
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return false;
}

// LR_LOADMAP3DCOLORS and LR_LOADTRANSPARENT work on the colour table of a palette-based bitmap, as on Windows.
void MapTableColours(DibFormat& format, UINT flags, const uint8_t* bits) {
  // Deeper bitmaps hold colours in their pixels, so there is no table entry to change.
  if (format.bitCount > 8 || format.colors.empty()) return;
  auto set = [](RGBQUAD& q, COLORREF c) { q = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; };
  if (flags & LR_LOADMAP3DCOLORS) {
    for (RGBQUAD& q : format.colors) {
      // The colour is taken before any change and the tests are exclusive, so an entry is mapped
      // at most once even if a system colour equals one of the three greys.
      COLORREF c = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
      if (c == RGB(128, 128, 128))
        set(q, GetSysColor(COLOR_3DSHADOW));
      else if (c == RGB(192, 192, 192))
        set(q, GetSysColor(COLOR_3DFACE));
      else if (c == RGB(223, 223, 223))
        set(q, GetSysColor(COLOR_3DLIGHT));
    }
  }
  // Runs after the grey mapping, so with both flags the first pixel's entry ends up as the window
  // colour.
  if (flags & LR_LOADTRANSPARENT) {
    // The colour of the first pixel (the top-left one) becomes the window colour.
    const uint8_t* row = bits + (format.topDown ? 0 : (format.height - 1) * format.Stride());
    // The leftmost pixel sits in the highest bits of the byte: at 4 bits, 0x3A >> 4 gives index 3;
    // at 8 bits the shift is 0. An index beyond the table is ignored.
    unsigned index = row[0] >> (8 - format.bitCount);
    if (index < format.colors.size()) set(format.colors[index], GetSysColor(COLOR_WINDOW));
  }
}

HBITMAP BitmapFromBytes(const std::vector<uint8_t>& bytes, int cx, int cy, UINT flags, const std::string& what) {
  DibFormat format;
  const uint8_t* bits = nullptr;
  std::string reason;
  if (!ParseBmpFile(bytes.data(), bytes.size(), format, bits, reason)) {
    PfLog("LoadImage: %s is not a usable bitmap: %s", what.c_str(), reason.c_str());
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Zero means the file's own size, decided for each side alone: a 16 x 16 file with cx 32 and cy
  // 0 becomes 32 x 16.
  int width = cx ? cx : format.width, height = cy ? cy : format.height;
  // Both sizes are checked before decoding, since a small file can ask for a huge target and a
  // huge file for a small one.
  if (ExceedsPixelLimit(format.width, format.height) || ExceedsPixelLimit(width, height)) {
    PfLog("LoadImage: %s is too large: %d x %d pixels", what.c_str(), width, height);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Has to come before the decoding and before the table is copied into a DIB section, so that
  // pixels and table agree.
  MapTableColours(format, flags, bits);
  Canvas image = DibToCanvas(format, bits);
  HBITMAP result = nullptr;
  // LR_MONOCHROME wins over LR_CREATEDIBSECTION.
  if ((flags & LR_CREATEDIBSECTION) && !(flags & LR_MONOCHROME)) {
    // BITMAPINFO declares room for one colour only, so this layout puts a full 256-entry table
    // behind the header.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info{};
    // The section keeps the file's depth, except that 16 bits become 24, and its row order: a
    // negative height means top-down.
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                   width,
                                   format.topDown ? -height : height,
                                   1,
                                   static_cast<WORD>(format.bitCount == 16 ? 24 : format.bitCount),
                                   BI_RGB,
                                   0,
                                   0,
                                   0,
                                   static_cast<DWORD>(format.colors.size()),
                                   0};
    std::copy(format.colors.begin(), format.colors.end(), info.colors);
    result = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, nullptr, nullptr, 0);
  } else {
    result = CreateBitmap(width, height, 1, (flags & LR_MONOCHROME) ? 1 : 32, nullptr);
  }
  auto bitmap = GdiObjectAs<BitmapObject>(result);
  if (!bitmap) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Nearest pixel by integer division: from 4 to 8 columns, x = 5 reads 5 * 4 / 8 = 2. As x
      // stays below width, the result stays below the source width.
      uint32_t p = image.At(x * format.width / width, y * format.height / height);
      bitmap->canvas.At(x, y) = bitmap->canvas.mono ? MonoPixelOf(p) : p;
    }
  bitmap->PushBits();
  return result;
}

// The wanted size goes to the parser first, and its result is stretched only if it still differs.
HICON IconFromBytes(const std::vector<uint8_t>& bytes, int cx, int cy, const std::string& what) {
  IconImage image;
  bool isIcon = true;
  std::string reason;
  if (!ParseIconFile(bytes.data(), bytes.size(), cx, cy, image, isIcon, reason)) {
    PfLog("LoadImage: %s is not a usable icon: %s", what.c_str(), reason.c_str());
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // With either side zero nothing is stretched and the parsed image keeps its size.
  if (cx && cy && (image.color.width != cx || image.color.height != cy)) image = StretchIcon(image, cx, cy);
  // The parser reports whether the data is an icon or a cursor; the type the caller asked for is
  // not consulted.
  return NewIcon(std::move(image), isIcon);
}

HANDLE LoadFresh(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  // The size arguments play no part here, and the handle is the one StandardIcon keeps, not a new
  // one per call.
  if (type == IMAGE_ICON && !hInst && !(fuLoad & LR_LOADFROMFILE)) {
    HICON standard = StandardIcon(name);
    if (!standard) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return standard;
  }
  if (!hInst && !(fuLoad & LR_LOADFROMFILE) && type == IMAGE_BITMAP) {
    PfLog("LoadImage: the system's own bitmaps (%s) do not exist here", Describe(name).c_str());
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ImageBytes(hInst, name, type, fuLoad, bytes)) return nullptr;
  std::string what = (fuLoad & LR_LOADFROMFILE) ? std::string(name) : "resource " + Describe(name);
  if (type == IMAGE_BITMAP) return BitmapFromBytes(bytes, cx, cy, fuLoad, what);
  // Fills only a side given as zero, and only for icons and cursors, as bitmaps have returned
  // above.
  if ((fuLoad & LR_DEFAULTSIZE) && !cx) cx = DefaultIconSize();
  if ((fuLoad & LR_DEFAULTSIZE) && !cy) cy = DefaultIconSize();
  return IconFromBytes(bytes, cx, cy, what);
}

}  // namespace

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (!name || type > IMAGE_CURSOR) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A file is read anew on each call, even with LR_SHARED.
  if (!(fuLoad & LR_SHARED) || (fuLoad & LR_LOADFROMFILE)) return LoadFresh(hInst, name, type, cx, cy, fuLoad);
  // A shared image is loaded once per module, name, type and size, and lives as long as the process.
  static std::mutex mutex;
  static std::map<std::tuple<HINSTANCE, std::string, UINT, int, int>, HANDLE> shared;
  // The prefixes keep ids and strings apart: id 101 is "#101", the string "#101" is "$#101". The
  // sizes are those passed in, so 0 and an explicit default size are separate entries. The flags
  // are not part of the key.
  auto key = std::make_tuple(hInst, IS_INTRESOURCE(name) ? Describe(name) : std::string("$") + name, type, cx, cy);
  // Held during the load too, so two threads cannot both load the same image. The mutex is not
  // recursive: nothing under LoadFresh may ask for a shared image.
  std::lock_guard<std::mutex> guard(mutex);
  auto found = shared.find(key);
  if (found != shared.end()) return found->second;
  HANDLE image = LoadFresh(hInst, name, type, cx, cy, fuLoad);
  // A failure is not remembered, so the next call tries again.
  if (image) {
    MarkStockObject(image);
    shared.emplace(key, image);
  }
  return image;
}

// Without LR_SHARED, each successful call makes a new bitmap in its own size.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  return static_cast<HBITMAP>(LoadImageA(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

// Shared, so repeated calls with the same module and name return the same handle.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  return static_cast<HICON>(LoadImageA(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
  HANDLE copy = nullptr;
  if (type == IMAGE_BITMAP) {
    auto source = GdiObjectAs<BitmapObject>(h);
    if (!source) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    // Must come before the canvas is read, as PushBits comes after the new one is written.
    source->PullBits();
    const Canvas& from = source->canvas;
    int width = cx ? cx : from.width, height = cy ? cy : from.height;
    // A monochrome source stays monochrome unless a DIB section is asked for; LR_MONOCHROME forces
    // it in either case.
    bool mono = (flags & LR_MONOCHROME) || (from.mono && !(flags & LR_CREATEDIBSECTION));
    HBITMAP bitmap = nullptr;
    if (flags & LR_CREATEDIBSECTION && !mono) {
      BITMAPINFO info{};
      info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    } else {
      bitmap = CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
    }
    auto target = GdiObjectAs<BitmapObject>(bitmap);
    if (!target) return nullptr;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t p = from.At(x * from.width / width, y * from.height / height);
        target->canvas.At(x, y) = mono ? MonoPixelOf(p) : p;
      }
    target->PushBits();
    copy = bitmap;
  } else if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
    auto icon = GdiObjectAs<IconObject>(h);
    if (!icon) {
      SetLastError(ERROR_INVALID_ICON_HANDLE);
      return nullptr;
    }
    // Works on copies of the parts, so stretching leaves the source icon as it was.
    IconImage image;
    image.color = icon->color;
    image.mask = icon->mask;
    image.hasAlpha = icon->hasAlpha;
    image.alpha = icon->alpha;
    image.hotspot = icon->hotspot;
    int width = cx ? cx : image.color.width, height = cy ? cy : image.color.height;
    if (width != image.color.width || height != image.color.height) image = StretchIcon(image, width, height);
    // The source decides between icon and cursor, not the `type` argument.
    copy = NewIcon(std::move(image), icon->isIcon != FALSE);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The early returns above leave the original alive; it is deleted only after its pixels have
  // been copied.
  if (flags & LR_COPYDELETEORG) {
    if (type == IMAGE_BITMAP)
      DeleteObject(h);
    else
      DestroyIcon(static_cast<HICON>(h));
  }
  return copy;
}
