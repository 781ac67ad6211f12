// Image decoding: a fuzzed file opened as a GDI+ image (every frame selected and drawn) and loaded with LoadImage
// as a bitmap and as an icon. Nothing may crash, leak or take long, whatever size the file claims.
#include <gdiplus.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "FuzzScratch.h"

namespace {

std::u16string Wide(const std::string& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  // At least one character, so that the resize below cannot go under zero; a failed conversion
  // gives the empty text.
  std::u16string wide(static_cast<size_t>(length > 0 ? length : 1), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
  wide.resize(wide.size() - 1);
  return wide;
}

void DrawEveryFrame(Gdiplus::Image& image, HDC target) {
  GUID dimension;
  // The list is written into a single GUID, so an image with any other number of dimensions is
  // left undrawn.
  if (image.GetFrameDimensionsCount() != 1 || image.GetFrameDimensionsList(&dimension, 1) != Gdiplus::Ok) return;
  UINT frames = image.GetFrameCount(&dimension);
  Gdiplus::Graphics graphics(target);
  for (UINT frame = 0; frame < frames; ++frame) {
    if (image.SelectActiveFrame(&dimension, frame) != Gdiplus::Ok)
      fuzz::Finding("a frame it counted cannot be selected");
    // Once scaled to 16 by 16 and once unscaled from (2, 2), where the 32 by 32 surface clips
    // whatever reaches beyond it.
    graphics.DrawImage(&image, 0, 0, 16, 16);
    graphics.DrawImage(&image, 2, 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch::Get();
  // GDI+ is started once and stays up for all inputs, so the token is not used again.
  static ULONG_PTR token;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
    fuzz::Finding("GDI+ does not start (a harness fault)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Write("picture.img", data, size);
  const std::string file = scratch.WindowsFile("picture.img");

  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateBitmap(32, 32, 1, 32, nullptr);
  // A new memory DC holds only a 1 by 1 monochrome bitmap. The previous one is kept because a
  // bitmap must be deselected before it is deleted.
  HGDIOBJ previous = SelectObject(memory, surface);
  {
    // The block ends the image's life before the DC goes and before LoadImage opens the same file,
    // which a GDI+ image holds open while it exists.
    std::u16string wide = Wide(file);
    Gdiplus::Image image(wide.c_str());
    if (image.GetLastStatus() == Gdiplus::Ok) {
      if (image.GetWidth() == 0 || image.GetHeight() == 0) fuzz::Finding("an image decoded without pixels");
      DrawEveryFrame(image, memory);
    }
  }
  SelectObject(memory, previous);
  DeleteObject(surface);
  DeleteDC(memory);

  // Zero sizes without LR_DEFAULTSIZE keep the bitmap's own size, while the icon is scaled to 32
  // by 32. Neither is loaded with LR_SHARED, so both are freed here.
  if (HANDLE bitmap = LoadImage(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) DeleteObject(bitmap);
  if (HANDLE icon = LoadImage(nullptr, file.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE)) {
    DestroyIcon(static_cast<HICON>(icon));
  }
  return 0;
}
