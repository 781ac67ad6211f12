// The printer: a print job writes a PDF file through cairo, one page per StartPage/EndPage, at the page size and
// resolution the printer reports; the drawing functions hand their shapes, texts and pictures to it. Private to
// the library.
#pragma once

#include <functional>
#include <string>

#include "fontface.h"
#include "raster.h"
#include "textpaint.h"

typedef struct _cairo_surface cairo_surface_t;

namespace pf {

struct PrintJob {
  ~PrintJob();

  std::string output;  // host path of the PDF the document goes to
  int dpiX = 600;
  int dpiY = 600;
  int width = 0;  // page size in printer pixels
  int height = 0;
  std::string tempPath;  // where the document is written until EndDoc
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;  // in printer pixels; set while a page is open
  bool pageOpen = false;

  void Discard();  // ends the document without keeping it
};

// What the drawing functions call for a printer DC instead of painting pixels.
void PrinterPaintMask(DcObject& dc, const Mask& mask, const std::function<bool(int, int, uint32_t&)>& source);
void PrinterPaintText(DcObject& dc, RealizedFont& font, const std::u32string& chars, const TextPaint& paint);
void PrinterBlit(DcObject& dc, const BlitRequest& request);
int PrinterDeviceCaps(const DcObject& dc, int index);

}  // namespace pf
