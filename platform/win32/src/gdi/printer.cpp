// The PDF printer: printer DCs, the document and page calls, and what the drawing functions draw on a printer:
// shapes as filled rectangles of their pixels, texts as text, pictures as images, all in printer pixels.
#include "printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <pflog.h>
#include <pfpath.h>
#include <pfprinter.h>
#include <pftext.h>

#include "gdidisplay.h"

namespace pf {

// Prints GDI output into a PDF file through cairo. PfCreatePrinterDC ties a PrintJob to a new DC;
// StartDocA opens a PDF surface on a temporary file, and StartPage and EndPage make and drop the
// cairo context of one page. The paint functions draw through that context and do nothing while no
// page is open. EndDoc finishes the PDF and Publish moves it over the output, while AbortDoc, or
// destroying the job in mid-document, discards the temporary file.
PrintJob::~PrintJob() { Discard(); }

// Can be called repeatedly, as the pointers are cleared. After EndDoc the surface is null, so a
// later Discard leaves the published file alone.
void PrintJob::Discard() {
  if (cr) cairo_destroy(cr);
  cr = nullptr;
  pageOpen = false;
  if (surface) {
    cairo_surface_destroy(surface);
    surface = nullptr;
    // Comes after the surface is destroyed, because cairo may still write to the file until then.
    std::remove(tempPath.c_str());
  }
}

namespace {

// Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is ignored.
// 0x80 becomes 128 / 255, about 0.5.
void SetColor(cairo_t* cr, uint32_t pixel) {
  cairo_set_source_rgb(cr, (pixel >> 16 & 0xFF) / 255.0, (pixel >> 8 & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

// Restricts drawing to the DC's visible region (the page, cut by its clip region).
void ClipToVisible(cairo_t* cr, const DcObject& dc) {
  // cairo_clip intersects with the clip already set, so callers wrap this in cairo_save and
  // cairo_restore. If no rectangle is visible, the empty path clips everything away.
  for (const RECT& r : dc.Visible().rects) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr);
}

// A block of one colour: columns from left up to but not including right, starting at row top. Its
// bottom is known only when it ends.
struct Run {
  int left, right;
  uint32_t pixel;
  int top;
};

// Fills the runs that ended above row y.
void FillRuns(cairo_t* cr, const std::vector<Run>& runs, int y) {
  for (const Run& run : runs) {
    SetColor(cr, run.pixel);
    cairo_rectangle(cr, run.left, run.top, run.right - run.left, y - run.top);
    cairo_fill(cr);
  }
}

}  // namespace

// Cover 0 leaves the paper, 1 takes the colour from `source`, and 2 is background, painted only in
// OPAQUE mode. Neighbouring pixels are merged into rectangles to keep the PDF small.
void PrinterPaintMask(DcObject& dc, const Mask& mask, const std::function<bool(int, int, uint32_t&)>& source) {
  PrintJob& job = *dc.printer;
  if (!job.pageOpen || mask.Width() == 0 || mask.Height() == 0) return;
  const bool opaque = dc.at.bkMode == OPAQUE;
  const uint32_t background = PixelOfColor(dc.at.bkColor & 0xFFFFFF);
  cairo_save(job.cr);
  ClipToVisible(job.cr, dc);
  // Runs of one colour along each row; a run that repeats in the next row grows down, so a filled rectangle is one.
  std::vector<Run> open;
  for (int y = mask.box.top; y < mask.box.bottom; ++y) {
    std::vector<Run> row;
    // The cover bytes lie row by row from the box's top-left corner, hence the offsets by box.top
    // and box.left.
    const uint8_t* cover = &mask.cover[static_cast<size_t>(y - mask.box.top) * mask.Width()];
    for (int x = mask.box.left; x < mask.box.right; ++x) {
      uint32_t pixel = 0;
      const uint8_t c = cover[x - mask.box.left];
      // `source` is asked only for cover 1, and may decline a pixel by returning false, which
      // leaves the paper there.
      if (c == 0 || (c == 1 && !source(x, y, pixel)) || (c == 2 && !opaque)) continue;
      if (c == 2) pixel = background;
      // Only a run ending exactly at x with the same colour grows, so a gap or a colour change
      // starts a new one.
      if (!row.empty() && row.back().right == x && row.back().pixel == pixel)
        row.back().right = x + 1;
      else
        row.push_back(Run{x, x + 1, pixel, y});
    }
    std::vector<Run> ended;
    // A run with the same columns and colour as one above takes over its top. A solid 100 x 50 box
    // therefore stays one run through 50 rows and is filled once.
    for (Run& run : row)
      for (const Run& above : open)
        if (above.left == run.left && above.right == run.right && above.pixel == run.pixel) run.top = above.top;
    for (const Run& above : open) {
      bool goesOn = false;
      // A run that carries on has the top of the one above; a new run has top y, which is greater,
      // so one starting at the same column is not mistaken for it.
      for (const Run& run : row) goesOn = goesOn || (run.top == above.top && run.left == above.left);
      if (!goesOn) ended.push_back(above);
    }
    // Ended runs do not include row y, so y is their lower edge.
    FillRuns(job.cr, ended, y);
    open = std::move(row);
  }
  // Runs that reach the last row have not been painted yet.
  FillRuns(job.cr, open, mask.box.bottom);
  cairo_restore(job.cr);
}

void PrinterPaintText(DcObject& dc, RealizedFont& font, const std::u32string& chars, const TextPaint& paint) {
  PrintJob& job = *dc.printer;
  if (!job.pageOpen) return;
  const FontMetrics& m = font.Metrics();
  std::vector<double> xs;
  int x = paint.cell.x;
  for (size_t i = 0; i < chars.size(); ++i) {
    xs.push_back(x);
    // Given advances replace both the font's width and the extra spacing, and need one entry per
    // character. After the loop x is the end of the text, which the lines below use.
    x += paint.advances.empty() ? font.Advance(chars[i]) + paint.charExtra : paint.advances[i];
  }
  // Glyphs are placed by their baseline, whereas the cell gives the top of the text.
  const double baseline = paint.cell.y + m.ascent;
  cairo_t* cr = job.cr;
  cairo_save(cr);
  ClipToVisible(cr, dc);
  // The clip rectangle is applied only to unrotated text.
  if (paint.clip && paint.escapement == 0) {
    cairo_rectangle(cr, paint.clip->left, paint.clip->top, paint.clip->right - paint.clip->left,
                    paint.clip->bottom - paint.clip->top);
    cairo_clip(cr);
  }
  // The escapement is in tenths of a degree, anticlockwise. With y growing downwards cairo's
  // positive angles turn clockwise, hence the minus: 900 becomes a quarter turn anticlockwise.
  if (paint.escapement != 0) {
    // Moves the pivot to the origin, turns, and moves it back; cairo applies the last of these
    // calls to the coordinates first.
    cairo_translate(cr, paint.pivot.x, paint.pivot.y);
    cairo_rotate(cr, -paint.escapement * M_PI / 1800.0);
    cairo_translate(cr, -paint.pivot.x, -paint.pivot.y);
  }
  SetColor(cr, PixelOfColor(paint.color & 0xFFFFFF));
  font.ShowGlyphs(cr, chars, xs, baseline);
  // Runs after the rotation is set, so the lines turn with the text.
  auto line = [&](int y) {
    cairo_rectangle(cr, paint.cell.x, y, x - paint.cell.x, m.lineThickness);
    cairo_fill(cr);
  };
  if (paint.underline) line(static_cast<int>(baseline) + m.underlinePosition);
  if (paint.strikeOut) line(static_cast<int>(baseline) - m.strikeoutPosition);
  cairo_restore(cr);
}

namespace {

// The source rectangle as an image: each pixel kept, or left out (transparent) where `shown` says so.
cairo_surface_t* SourceImage(const BlitRequest& q, const std::function<bool(int, int, uint32_t)>& shown) {
  const int w = q.sourceRect.right - q.sourceRect.left, h = q.sourceRect.bottom - q.sourceRect.top;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo needs a flush before its pixels are touched directly and mark_dirty afterwards.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes, so it is added before the cast to pixels.
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const int sx = q.sourceRect.left + x, sy = q.sourceRect.top + y;
      // A source rectangle may reach beyond the picture; the part outside becomes transparent.
      const bool inside = sx >= 0 && sy >= 0 && sx < q.source->width && sy < q.source->height;
      const uint32_t pixel = inside ? q.source->At(sx, sy) : 0;
      // ARGB32 expects colours multiplied by alpha. Alpha is only full or zero here, so the colour
      // goes in unchanged or the whole pixel is 0.
      row[x] = inside && shown(sx, sy, pixel) ? 0xFF000000u | pixel : 0;
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

}  // namespace

void PrinterBlit(DcObject& dc, const BlitRequest& q) {
  PrintJob& job = *dc.printer;
  const int dw = q.dest.right - q.dest.left, dh = q.dest.bottom - q.dest.top;
  if (!job.pageOpen || dw <= 0 || dh <= 0) return;
  cairo_t* cr = job.cr;
  cairo_save(cr);
  ClipToVisible(cr, dc);
  cairo_rectangle(cr, q.dest.left, q.dest.top, dw, dh);
  if (!q.source) {
    // Fills: the brush's colour, black or white; other operations read the page, which a printer cannot.
    auto brush = EffectiveBrush(dc, dc.at.brushObject.get());
    if (q.rop == BLACKNESS || q.rop == WHITENESS) {
      SetColor(cr, q.rop == BLACKNESS ? 0 : 0xFFFFFF);
      cairo_fill(cr);
    } else if (q.rop == PATCOPY && brush && brush->log.lbStyle == BS_SOLID) {
      SetColor(cr, PixelOfColor(brush->log.lbColor & 0xFFFFFF));
      cairo_fill(cr);
    }
    cairo_restore(cr);
    return;
  }
  // The mask step of a masked drawing (SRCAND) leaves the paper; the picture step leaves out its black (SRCPAINT,
  // SRCINVERT) or the colour a transparent blit names; MaskBlt shows the source where the mask is set.
  if (q.rop == SRCAND && !q.mask) {
    cairo_restore(cr);
    return;
  }
  const bool blackIsPaper = q.rop == SRCPAINT || q.rop == SRCINVERT;
  cairo_surface_t* image = SourceImage(q, [&](int sx, int sy, uint32_t pixel) {
    if (q.transparent && pixel == q.transparentPixel) return false;
    if (blackIsPaper && pixel == 0) return false;
    if (q.mask) {
      // Mask positions count from the source rectangle: with left 10 and mask origin 3, sx = 12
      // reads mask column 5. Pixels outside the mask are left out.
      const int mx = sx - q.sourceRect.left + q.maskOrigin.x, my = sy - q.sourceRect.top + q.maskOrigin.y;
      return mx >= 0 && my >= 0 && mx < q.mask->width && my < q.mask->height && q.mask->At(mx, my) != 0;
    }
    return true;
  });
  const int sw = q.sourceRect.right - q.sourceRect.left, sh = q.sourceRect.bottom - q.sourceRect.top;
  // A flipped axis starts at the far edge and scales negatively. A source 50 wide flipped into
  // columns 100 to 300 has scale -4, so its column 0 lands at 300 and its right edge at 100.
  cairo_translate(cr, q.flipX ? q.dest.right : q.dest.left, q.flipY ? q.dest.bottom : q.dest.top);
  cairo_scale(cr, (q.flipX ? -1.0 : 1.0) * dw / sw, (q.flipY ? -1.0 : 1.0) * dh / sh);
  cairo_set_source_surface(cr, image, 0, 0);
  // Has to follow cairo_set_source_surface, which creates the pattern the filter belongs to.
  // Nearest keeps enlarged pixels sharp.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  // Drops the destination rectangle added above for the fills; otherwise it would be filled along
  // with the picture.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, sw, sh);
  cairo_fill(cr);
  // Gives up only this function's reference; the context holds its own while the image is its
  // source.
  cairo_surface_destroy(image);
  cairo_restore(cr);
}

int PrinterDeviceCaps(const DcObject& dc, int index) {
  const PrintJob& job = *dc.printer;
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return DT_RASPRINTER;
    case HORZSIZE:
      // Pixels back to millimetres: 4961 pixels at 600 dpi give 210, the width of A4.
      return static_cast<int>(std::lround(job.width * 25.4 / job.dpiX));
    case VERTSIZE:
      return static_cast<int>(std::lround(job.height * 25.4 / job.dpiY));
    case HORZRES:
    case PHYSICALWIDTH:
      return job.width;
    case VERTRES:
    case PHYSICALHEIGHT:
      return job.height;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
      return 0;  // the PDF page has no unprintable edge
    case LOGPIXELSX:
      return job.dpiX;
    case LOGPIXELSY:
      return job.dpiY;
    case BITSPIXEL:
      return 24;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;  // a colour printer
    case ASPECTX:
    case ASPECTY:
      return job.dpiX;
    case ASPECTXY:
      // The diagonal of the two resolutions: 600 by 600 gives 849.
      return static_cast<int>(std::lround(std::hypot(job.dpiX, job.dpiY)));
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
      return 0;
  }
}

}  // namespace pf

using namespace pf;

namespace {

// The shared pointer keeps the job alive for the length of a call. A DC that is not a printer's
// counts as an invalid handle.
std::shared_ptr<PrintJob> JobOf(HDC hdc) {
  auto dc = DcOf(hdc);
  if (!dc || !dc->printer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return dc->printer;
}

// The settings' printer file: $PLATFORM_PRINT_FILE, a Windows or host path.
std::string SettingsOutput() {
  const char* file = std::getenv("PLATFORM_PRINT_FILE");
  return file != nullptr ? file : "";
}

// Flushes the finished temporary file and puts it in the place of the output, with the mode of a file it replaces.
bool Publish(const PrintJob& job) {
  struct stat old {};
  const bool replaces = ::stat(job.output.c_str(), &old) == 0;
  // Renaming over a file needs rights on its directory, not on the file, so without this test a
  // write-protected output would be replaced.
  if (replaces && ::access(job.output.c_str(), W_OK) != 0) {
    PfLog("EndDoc: %s may not be written", PfUtf8ToGbk(job.output).c_str());
    return false;
  }
  const int fd = ::open(job.tempPath.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the output name on an
  // incomplete file.
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  // The rename brings the temporary file's own mode along, so the old permission bits are copied
  // first; the mask drops the file type bits.
  if (replaces) ::chmod(job.tempPath.c_str(), old.st_mode & 07777);
  return flushed && std::rename(job.tempPath.c_str(), job.output.c_str()) == 0;
}

}  // namespace

HDC PfCreatePrinterDC(const PfPrinterSetup& setup) {
  auto job = std::make_shared<PrintJob>();
  job->dpiX = job->dpiY = setup.dpi > 0 ? setup.dpi : 600;
  // 210 mm at 600 dpi gives 4960.6, rounded to 4961 pixels.
  job->width = static_cast<int>(std::lround(setup.paperWidthMm * job->dpiX / 25.4));
  job->height = static_cast<int>(std::lround(setup.paperHeightMm * job->dpiY / 25.4));
  job->output = setup.output;
  HDC hdc = NewDc(DcObject::Kind::Printer, nullptr, RECT{0, 0, job->width, job->height}, POINT{0, 0}, nullptr);
  DcOf(hdc)->printer = job;
  return hdc;
}

int StartDocA(HDC hdc, const DOCINFOA* lpdi) {
  auto job = JobOf(hdc);
  // An open surface means a document is in progress, and a DC prints one at a time.
  if (!job || job->surface) return SP_ERROR;
  // The document's own output comes first, then the job's, then the environment setting.
  std::string output = lpdi && lpdi->lpszOutput && *lpdi->lpszOutput ? lpdi->lpszOutput : job->output;
  if (output.empty()) output = SettingsOutput();
  std::string host;
  if (output.empty() || !PfHostPath(output.c_str(), host)) {
    PfLog("StartDoc: the printer has no file to print to (%s)", output.empty() ? "none named" : output.c_str());
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  // The resolved path stays in the job, so a later document on this DC that names no output goes
  // to the same file.
  job->output = host;
  // Lies beside the output, so the final rename stays within one directory.
  job->tempPath = host + ".printing";
  // Cairo measures PDF pages in points, 72 to the inch: 4961 pixels at 600 dpi are about 595.3.
  job->surface =
      cairo_pdf_surface_create(job->tempPath.c_str(), job->width * 72.0 / job->dpiX, job->height * 72.0 / job->dpiY);
  // On failure cairo returns a surface in an error state, not null, so Discard still has something
  // to release.
  if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
    PfLog("StartDoc: %s cannot be written", PfUtf8ToGbk(job->tempPath).c_str());
    job->Discard();
    SetLastError(ERROR_ACCESS_DENIED);
    return SP_ERROR;
  }
  if (lpdi && lpdi->lpszDocName)
    cairo_pdf_surface_set_metadata(job->surface, CAIRO_PDF_METADATA_TITLE, PfGbkToUtf8(lpdi->lpszDocName).c_str());
  return 1;
}

int StartPage(HDC hdc) {
  auto job = JobOf(hdc);
  if (!job || !job->surface || job->pageOpen) return SP_ERROR;
  job->cr = cairo_create(job->surface);
  // Lets the paint functions work in printer pixels: at 600 dpi, 600 units make 72 points. The
  // context is new for each page, so this is set each time.
  cairo_scale(job->cr, 72.0 / job->dpiX, 72.0 / job->dpiY);
  cairo_set_antialias(job->cr, CAIRO_ANTIALIAS_NONE);
  job->pageOpen = true;
  return 1;
}

int EndPage(HDC hdc) {
  auto job = JobOf(hdc);
  if (!job || !job->pageOpen) return SP_ERROR;
  cairo_show_page(job->cr);
  // The status has to be read before the context is destroyed. The page counts as closed even when
  // it failed.
  const bool good = cairo_status(job->cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(job->cr);
  job->cr = nullptr;
  job->pageOpen = false;
  return good ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc) {
  auto job = JobOf(hdc);
  if (!job || !job->surface) return SP_ERROR;
  // A page still open is ended first; if that fails, the whole document is dropped.
  if (job->pageOpen && EndPage(hdc) == SP_ERROR) {
    job->Discard();
    return SP_ERROR;
  }
  // Finishing writes the rest of the file, so only the status after it tells whether the PDF is
  // complete.
  cairo_surface_finish(job->surface);
  const bool written = cairo_surface_status(job->surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(job->surface);
  job->surface = nullptr;
  if (!written || !Publish(*job)) {
    // With the surface already null, Discard would no longer remove the temporary file, so it is
    // done here.
    std::remove(job->tempPath.c_str());
    PfLog("EndDoc: %s could not be written", PfUtf8ToGbk(job->output).c_str());
    return SP_ERROR;
  }
  return 1;
}

int AbortDoc(HDC hdc) {
  auto job = JobOf(hdc);
  if (!job || !job->surface) return SP_ERROR;
  job->Discard();
  return 1;
}

// Reads "IDOK", "IDCANCEL" or an output followed by options, such as
// "out.pdf;A5;landscape;dpi=300". A plain "IDOK" accepts the setup as it is.
bool PfReadPrinterAnswer(const std::string& answer, PfPrinterSetup& setup, bool* cancelled) {
  if (cancelled) *cancelled = answer == "IDCANCEL";
  if (answer == "IDCANCEL") return false;
  if (answer == "IDOK") return true;
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = answer.find(';', start);
    // At least one part is stored even for an empty answer, so parts[0] exists. A trailing
    // semicolon yields an empty option, which is refused as unknown.
    parts.push_back(answer.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Changes go to a copy, so a refused answer leaves the caller's setup untouched.
  PfPrinterSetup read = setup;
  // "IDOK" as the first part keeps the present output, so "IDOK;A5" changes only the paper.
  if (parts[0] != "IDOK") read.output = parts[0];
  if (read.output.empty() && parts[0] != "IDOK") return false;
  struct Paper {
    const char* name;
    int width, height;
  };
  static const Paper kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"Letter", 216, 279}};
  bool landscape = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& option = parts[i];
    bool known = false;
    for (const Paper& paper : kPapers)
      if (option == paper.name) {
        read.paperWidthMm = paper.width, read.paperHeightMm = paper.height;
        known = true;
      }
    if (option == "landscape") known = landscape = true;
    if (option.compare(0, 4, "dpi=") == 0) {
      char* end = nullptr;
      const long dpi = std::strtol(option.c_str() + 4, &end, 10);
      // The end pointer catches trailing text such as "300x"; a bare "dpi=" reads as 0 and fails
      // the lower limit.
      if (*end != '\0' || dpi < 72 || dpi > 2400) return false;
      read.dpi = static_cast<int>(dpi);
      known = true;
    }
    if (!known) return false;
  }
  // Swapped after the loop, so the order of options does not matter: "landscape;A4" and
  // "A4;landscape" after the output both give 297 x 210. Without a paper option the present size
  // is turned.
  if (landscape) std::swap(read.paperWidthMm, read.paperHeightMm);
  setup = read;
  return true;
}
