// Image lists: images of one size kept as bitmaps of the screen's format, with monochrome masks for a list made
// with ILC_MASK, drawn through their masks.
#include <memory>
#include <vector>

#include "commctrl.h"
#include "windows.h"

namespace {

// Holds two GDI handles but has no destructor: copying it copies the handles, not the bitmaps, and
// whoever drops an entry must call Free first. mask stays null in a list made without ILC_MASK.
struct ListImage {
  HBITMAP colour = nullptr;
  HBITMAP mask = nullptr;  // 1 where the image is transparent
};

// The size and flags are set once by ImageList_Create; the drawing code relies on each stored
// bitmap being exactly cx by cy.
struct ImageListObject {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  std::vector<ListImage> images;
  bool Masked() const { return (flags & ILC_MASK) != 0; }
};

// The public handle is simply the object's address. No check is made here, so callers test for
// null themselves.
ImageListObject* ListOf(HIMAGELIST himl) { return reinterpret_cast<ImageListObject*>(himl); }

void Free(ListImage& image) {
  if (image.colour != nullptr) DeleteObject(image.colour);
  if (image.mask != nullptr) DeleteObject(image.mask);
  // Clearing the handles makes a second Free of the same entry do nothing.
  image = ListImage();
}

// Copies the part of a bitmap at `left` into a new image of the list's size.
ListImage Slice(const ImageListObject& list, HBITMAP colour, HBITMAP mask, int left) {
  ListImage image;
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  HDC target = CreateCompatibleDC(screen);
  // Made compatible with the screen and not with target, because a new memory DC holds a
  // monochrome bitmap and would yield a monochrome result.
  image.colour = CreateCompatibleBitmap(screen, list.cx, list.cy);
  // A bitmap can be selected into one DC at a time, so the caller must not have this one selected
  // elsewhere.
  HGDIOBJ oldSource = SelectObject(source, colour);
  HGDIOBJ oldTarget = SelectObject(target, image.colour);
  BitBlt(target, 0, 0, list.cx, list.cy, source, left, 0, SRCCOPY);
  if (list.Masked()) {
    image.mask = CreateBitmap(list.cx, list.cy, 1, 1, nullptr);
    SelectObject(target, image.mask);
    if (mask != nullptr) {
      SelectObject(source, mask);
      BitBlt(target, 0, 0, list.cx, list.cy, source, left, 0, SRCCOPY);
    } else {
      PatBlt(target, 0, 0, list.cx, list.cy, BLACKNESS);  // every pixel opaque
    }
  }
  // Puts the original bitmaps back, which releases the new ones for selection by ImageList_Draw
  // and for later deletion.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  return image;
}

// The mask of a colour: 1 where the image has it; those pixels of the image become black.
HBITMAP MaskOfColour(HBITMAP colour, int width, int height, COLORREF transparent) {
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HDC screen = GetDC(nullptr);
  HDC image = CreateCompatibleDC(screen);
  HDC monochrome = CreateCompatibleDC(screen);
  HGDIOBJ oldImage = SelectObject(image, colour);
  HGDIOBJ oldMask = SelectObject(monochrome, mask);
  SetBkColor(image, transparent);
  // Copying from colour to monochrome sets a bit where the pixel equals the source DC's background
  // colour and clears it elsewhere; this is why the transparent colour was made the background
  // first.
  BitBlt(monochrome, 0, 0, width, height, image, 0, 0, SRCCOPY);
  SetTextColor(image, RGB(255, 255, 255));
  SetBkColor(image, RGB(0, 0, 0));
  // In the opposite direction set bits become the background colour, now black, and clear bits the
  // text colour, now white. The AND therefore blackens the transparent pixels and leaves the
  // others alone, as the OR in ImageList_Draw needs.
  BitBlt(image, 0, 0, width, height, monochrome, 0, 0, SRCAND);
  SelectObject(image, oldImage);
  SelectObject(monochrome, oldMask);
  DeleteDC(image);
  DeleteDC(monochrome);
  ReleaseDC(nullptr, screen);
  return mask;
}

}  // namespace

// The two unnamed counts are ignored, since the vector grows as needed.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  // A positive width also matters to ImageList_Add, whose loop advances by cx and would not end
  // with 0.
  if (cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* list = new ImageListObject;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  return reinterpret_cast<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  ImageListObject* list = ListOf(himl);
  if (list == nullptr) return FALSE;
  // Deleting the list would not release the bitmaps, so each entry is freed first.
  for (ListImage& image : list->images) Free(image);
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) { return himl != nullptr ? (int)ListOf(himl)->images.size() : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  if (himl == nullptr || cx == nullptr || cy == nullptr) return FALSE;
  *cx = ListOf(himl)->cx;
  *cy = ListOf(himl)->cy;
  return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  ImageListObject* list = ListOf(himl);
  BITMAP info;
  if (list == nullptr || hbmImage == nullptr || !GetObjectA(hbmImage, sizeof info, &info)) return -1;
  int first = (int)list->images.size();
  // The bitmap is cut as a strip of images side by side. With cx 16 and a width of 50, slices
  // start at 0, 16 and 32, and the last 2 columns are dropped.
  for (int left = 0; left + list->cx <= info.bmWidth; left += list->cx) {
    list->images.push_back(Slice(*list, hbmImage, hbmMask, left));
  }
  // Returns the index of the first new image, or -1 if the bitmap was narrower than one image.
  return (int)list->images.size() > first ? first : -1;
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  BITMAP info;
  if (himl == nullptr || hbmImage == nullptr || !GetObjectA(hbmImage, sizeof info, &info)) return -1;
  // The caller's bitmap keeps its colours: the mask is made from a copy.
  HBITMAP copy = (HBITMAP)CopyImage(hbmImage, IMAGE_BITMAP, 0, 0, 0);
  if (copy == nullptr) return -1;
  // In a list without masks crMask has no effect and the image keeps all its colours.
  HBITMAP mask = ListOf(himl)->Masked() ? MaskOfColour(copy, info.bmWidth, info.bmHeight, crMask) : nullptr;
  int first = ImageList_Add(himl, copy, mask);
  // Slice has copied the pixels into bitmaps of the list's own, so both temporaries can go,
  // whether or not the add succeeded.
  DeleteObject(copy);
  if (mask != nullptr) DeleteObject(mask);
  return first;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  ImageListObject* list = ListOf(himl);
  ICONINFO info;
  // An index of -1 means append. GetIconInfo comes last because it creates two bitmaps that must
  // be deleted; the earlier checks can then fail without leaving any behind.
  if (list == nullptr || i < -1 || i >= (int)list->images.size() || !GetIconInfo(hicon, &info)) return -1;
  // The icon is drawn at the list's size into a bitmap, and its mask likewise.
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  ListImage image;
  image.colour = CreateCompatibleBitmap(screen, list->cx, list->cy);
  HGDIOBJ old = SelectObject(target, image.colour);
  // A new bitmap's contents are undefined, so it is blackened before the icon is drawn.
  PatBlt(target, 0, 0, list->cx, list->cy, BLACKNESS);
  DrawIconEx(target, 0, 0, hicon, list->cx, list->cy, 0, nullptr, DI_IMAGE);
  if (list->Masked()) {
    image.mask = CreateBitmap(list->cx, list->cy, 1, 1, nullptr);
    SelectObject(target, image.mask);
    DrawIconEx(target, 0, 0, hicon, list->cx, list->cy, 0, nullptr, DI_MASK);
  }
  SelectObject(target, old);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (i == -1) {
    list->images.push_back(image);
    return (int)list->images.size() - 1;
  }
  // The old image is released only after its replacement has been built.
  Free(list->images[(size_t)i]);
  list->images[(size_t)i] = image;
  return i;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
  ImageListObject* list = ListOf(himl);
  if (list == nullptr || i < -1 || i >= (int)list->images.size()) return FALSE;
  if (i == -1) {
    for (ListImage& image : list->images) Free(image);
    list->images.clear();
    return TRUE;
  }
  Free(list->images[(size_t)i]);
  // Later images move down by one: after removing 1, the former 2 is found at 1, so indexes held
  // by callers must be adjusted.
  list->images.erase(list->images.begin() + i);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  ImageListObject* list = ListOf(himl);
  if (list == nullptr || hdcDst == nullptr || i < 0 || i >= (int)list->images.size()) return FALSE;
  const ListImage& image = list->images[(size_t)i];
  HDC source = CreateCompatibleDC(hdcDst);
  HGDIOBJ old = nullptr;
  if (fStyle & ILD_MASK) {
    // Draws the mask itself; an image without one falls back to its colour bitmap.
    old = SelectObject(source, image.mask != nullptr ? image.mask : image.colour);
    BitBlt(hdcDst, x, y, list->cx, list->cy, source, 0, 0, SRCCOPY);
  } else if (image.mask != nullptr) {
    // The monochrome mask takes these colours when copied: opaque pixels (0) turn black and
    // transparent ones (1) white. The AND thus clears the destination where the image goes and
    // keeps the rest.
    COLORREF text = SetTextColor(hdcDst, RGB(0, 0, 0));
    COLORREF back = SetBkColor(hdcDst, RGB(255, 255, 255));
    old = SelectObject(source, image.mask);
    BitBlt(hdcDst, x, y, list->cx, list->cy, source, 0, 0, SRCAND);
    SelectObject(source, image.colour);
    // The OR fills the cleared pixels with the image. It relies on transparent pixels being black
    // in the colour bitmap; any other value there would show through on the destination.
    BitBlt(hdcDst, x, y, list->cx, list->cy, source, 0, 0, SRCPAINT);
    // The DC belongs to the caller, so its own colours are put back.
    SetTextColor(hdcDst, text);
    SetBkColor(hdcDst, back);
  } else {
    old = SelectObject(source, image.colour);
    BitBlt(hdcDst, x, y, list->cx, list->cy, source, 0, 0, SRCCOPY);
  }
  SelectObject(source, old);
  DeleteDC(source);
  return TRUE;
}
