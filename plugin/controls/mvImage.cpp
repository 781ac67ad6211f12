// The image viewer: loading and frames, the layout of each display mode and rotation, scrolling and painting.
#include "mvImage.h"

#include <algorithm>
#include <string>

using namespace Gdiplus;

namespace {

// Draws an image through a GDI+ transform turned by the current rotation, so sizes, origin and
// offsets are held along the image's own axes. Mode, zoom, turn and resize requests all pass
// through Relayout, which changes the state, runs LayOut and paints. LayOut sizes and places the
// image, then clamps its offsets through an Axis for each screen direction; Scroll moves the same
// offsets using the last layout. LoadFile only decodes and resets, so a mode, zoom, turn or resize
// request must follow before size and place belong to the new image.
const int kLineStep = 30;

// Text of the program (GBK) as UTF-16; false when it cannot be converted.
bool ToWide(const CString& text, std::u16string& wide) {
  // With -1 as the input length the count includes the terminating zero, which the last resize
  // drops again.
  int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return false;
  wide.assign((size_t)length, u'\0');
  if (::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length) != length) return false;
  wide.resize((size_t)length - 1);
  return true;
}

}  // namespace

mvImage::mvImage(HWND hWnd)
    : m_bVBarShown(false),
      m_bHBarShown(false),
      m_bBusy(false),
      m_bMultiFrame(false),
      m_nFrameCount(0),
      m_nCurFrame(0),
      m_bZoomed(false),
      m_dZoom(100.0),
      m_nXOffset(0),
      m_nYOffset(0),
      m_siHorz(),
      m_siVert(),
      m_nMode(MODE_FIT_WINDOW),
      m_fRotation(0.0f),
      m_pImage(NULL),
      m_bLoaded(false),
      m_nImageX(0),
      m_nImageY(0),
      m_nDisplayWidth(0),
      m_nDisplayHeight(0),
      m_nPixelWidth(0),
      m_nPixelHeight(0),
      m_hWnd(hWnd) {}

mvImage::mvImage() : mvImage(NULL) {}

mvImage::~mvImage() {
  // GDI+ keeps an image's file open as long as the Image lives, so the image has to go before its
  // temporary file can be deleted.
  delete m_pImage;
  if (!m_strTempFile.IsEmpty()) ::DeleteFile(m_strTempFile);  // each viewer cleans up its own copy
}

// --- Loading ---
Image* mvImage::Decode(const CString& path) {
  std::u16string wide;
  if (!ToWide(path, wide)) {
    AfxMessageBox("Image load failed !", MB_OK);
    return NULL;
  }
  Image* image = new Image(wide.c_str());
  if (image->GetLastStatus() != Ok) {
    delete image;
    return NULL;
  }
  return image;
}

bool mvImage::LoadFile(const CString& path) {
  // The old image may be reading from the temporary file, so it is released before DeleteTempFile
  // runs.
  delete m_pImage;
  m_pImage = NULL;
  if (m_bMultiFrame) DeleteTempFile();
  m_bMultiFrame = false;
  m_bLoaded = false;
  m_pImage = Decode(path);
  if (m_pImage == NULL) return false;  // a file that cannot be decoded is not loaded

  UINT dimensions = m_pImage->GetFrameDimensionsCount();
  m_frameDimensions.assign(dimensions, GUID());
  if (dimensions > 0) m_pImage->GetFrameDimensionsList(m_frameDimensions.data(), dimensions);
  m_nFrameCount = dimensions > 0 ? m_pImage->GetFrameCount(&m_frameDimensions[0]) : 0;
  m_nCurFrame = 0;
  m_strPath = path;
  // SelectFrame replaces the decoded original with a single-frame copy read from the temporary
  // file. The flag is set only afterwards, and only if that copy could be decoded.
  if (m_nFrameCount >= 2) {
    SelectFrame(0);
    m_bMultiFrame = m_pImage != NULL;
  }
  m_bLoaded = m_pImage != NULL;
  m_fRotation = 0.0f;
  m_dZoom = 100.0;
  m_nMode = MODE_FIT_WINDOW;
  m_bZoomed = false;
  m_nXOffset = m_nYOffset = 0;
  return m_bLoaded;
}

bool mvImage::IsValid() const { return m_hWnd != NULL && m_pImage != NULL && m_bLoaded; }

// A resolution below 1 dpi says nothing about the pixels' shape: the size is left uncorrected.
bool mvImage::GetPixelSize(int& width, int& height) {
  if (m_pImage == NULL) return false;
  int w = (int)m_pImage->GetWidth(), h = (int)m_pImage->GetHeight();
  // An empty size becomes 1 by 1 because the layout divides by both extents.
  if (w == 0 || h == 0) {
    width = height = 1;
    return true;
  }
  int hr = (int)m_pImage->GetHorizontalResolution(), vr = (int)m_pImage->GetVerticalResolution();
  if (hr >= 1 && vr >= 1) {
    // Only the axis with the finer resolution shrinks: 1200 by 800 at 200 by 100 dpi becomes 600
    // by 800. The lower limit of 1 keeps later divisions away from zero.
    if (hr > vr) w = std::max(1, w * vr / hr);
    if (vr > hr) h = std::max(1, h * hr / vr);
  }
  width = w;
  height = h;
  return true;
}

// --- Frames ---
bool mvImage::MakeTempFile() {
  if (!m_strTempFile.IsEmpty()) return true;
  char folder[MAX_PATH + 1] = {};
  DWORD length = ::GetTempPath(sizeof folder, folder);
  char name[MAX_PATH] = {};
  if (length == 0 || length >= sizeof folder || !::GetTempFileName(folder, "~DF", 0, name)) return false;
  m_strTempFile = name;  // made empty and unique by GetTempFileName, so no other viewer or program shares it
  return true;
}

void mvImage::SelectFrame(UINT index) {
  if (m_nFrameCount <= 1 || index >= m_nFrameCount || m_frameDimensions.empty()) return;
  m_nCurFrame = index;
  std::u16string tempWide;
  // The file name is settled before the current image is released, so a failure here leaves that
  // image in place.
  if (!MakeTempFile() || !ToWide(m_strTempFile, tempWide)) {
    AfxMessageBox("Saving image error", MB_OK);
    return;
  }
  delete m_pImage;
  m_pImage = NULL;
  if (m_bMultiFrame) DeleteTempFile();
  // Each frame is taken from the original file, since the image on show holds just one frame.
  Image* source = Decode(m_strPath);
  if (source == NULL) return;
  source->SelectActiveFrame(&m_frameDimensions[0], index);
  CLSID bmpEncoder;
  if (GetEncoderClsid(u"image/bmp", &bmpEncoder) < 0 || source->Save(tempWide.c_str(), &bmpEncoder, NULL) != Ok) {
    AfxMessageBox("Saving image error", MB_OK);
  }
  delete source;
  m_pImage = Decode(m_strTempFile);
  Paint(true);
}

void mvImage::NextFrame() {
  if (m_nFrameCount >= 2 && m_nCurFrame + 1 < m_nFrameCount) SelectFrame(m_nCurFrame + 1);
}
void mvImage::PrevFrame() {
  if (m_nFrameCount >= 2 && m_nCurFrame > 0) SelectFrame(m_nCurFrame - 1);
}
void mvImage::FirstFrame() {
  if (m_nFrameCount >= 2) SelectFrame(0);
}
void mvImage::LastFrame() {
  if (m_nFrameCount >= 2) SelectFrame(m_nFrameCount - 1);
}

// The name stays in m_strTempFile after the file is gone, and the next Save in SelectFrame creates
// the file again under it.
void mvImage::DeleteTempFile() {
  if (m_strTempFile.IsEmpty() || ::DeleteFile(m_strTempFile)) return;
  DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
  char text[512] = {};
  ::FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error,
                  MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, NULL);
  ::MessageBox(NULL, text, "Delete temporary file", MB_OK | MB_ICONINFORMATION);
}

int mvImage::GetEncoderClsid(const WCHAR* mimeType, CLSID* pClsid) {
  UINT count = 0, size = 0;
  if (GetImageEncodersSize(&count, &size) != Ok || size == 0) return -1;
  // GDI+ sizes this buffer for the codec records and the strings they point to, so it must outlive
  // the comparisons below.
  std::vector<unsigned char> buffer(size);
  auto* encoders = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  if (GetImageEncoders(count, size, encoders) != Ok) return -1;
  for (UINT i = 0; i < count; ++i) {
    // The extra character compares the terminator as well, so a type that merely begins with
    // mimeType does not match.
    if (std::char_traits<WCHAR>::compare(encoders[i].MimeType, mimeType,
                                         std::char_traits<WCHAR>::length(mimeType) + 1) == 0) {
      *pClsid = encoders[i].Clsid;
      return (int)i;
    }
  }
  return -1;
}

CString mvImage::GetFileTitle(CString path) {
  int slash = path.ReverseFind('\\');
  int dot = path.ReverseFind('.');
  // A dot before the last backslash belongs to a folder: in C:\a.b\scan the dot is at 4 and the
  // slash at 6, so the title runs to the end and is "scan".
  if (dot < slash + 1) dot = path.GetLength();
  return path.Mid(slash + 1, dot - slash - 1);
}

CString mvImage::GetFileExt(CString path) {
  int dot = path.ReverseFind('.');
  return dot < 0 ? path : path.Mid(dot + 1);
}

// --- Painting ---
bool mvImage::Redraw() {
  if (!CanLayOut() || m_bBusy) return true;
  m_bBusy = true;
  bool painted = Paint(true);
  m_bBusy = false;
  return painted;
}

bool mvImage::Paint(bool clear) {
  if (m_hWnd == NULL || !::IsWindow(m_hWnd)) return true;
  Graphics graphics(m_hWnd);
  // The turn is about the window's top left corner, which would swing the image out of view;
  // PlaceOrigin chooses coordinates that bring it back.
  if (m_fRotation != 0.0f) graphics.RotateTransform(m_fRotation, MatrixOrderPrepend);
  if (clear) {
    Region clip;
    // A new Graphics has an unbounded clip, so filling it blackens the whole window at whatever
    // rotation is set.
    graphics.GetClip(&clip);
    SolidBrush black(Color(0xFF000000u));
    graphics.FillRegion(&black, &clip);
  }
  if (m_pImage != NULL) {
    graphics.DrawImage(m_pImage, m_nImageX + m_nXOffset, m_nImageY + m_nYOffset, m_nDisplayWidth, m_nDisplayHeight);
  }
  graphics.Flush(FlushIntentionFlush);
  return true;
}

// --- Layout ---
// The fit modes work on the screen's axes: at 90 and 270 degrees the image's width lies along the screen's height.
void mvImage::DisplaySize(int cw, int ch, int pw, int ph) {
  // Zoom scales the image's own axes and ignores the window, so no exchange of width and height is
  // needed here.
  if (m_bZoomed) {
    m_nDisplayHeight = (int)(ph * m_dZoom * 0.01);
    m_nDisplayWidth = (int)(pw * m_dZoom * 0.01);
    return;
  }
  const bool upright = IsUpright();
  const int across = upright ? pw : ph, down = upright ? ph : pw;  // the image's extents along the screen
  int width = across, height = down;
  switch (m_nMode) {
    // Height is tried first and width takes over when the result is too wide: 400 by 300 in a
    // client of 200 by 200 gives 266 by 200, then 200 by 150.
    case MODE_FIT_WINDOW:
      height = ch;
      width = across * ch / down;
      if (width > cw) {
        width = cw;
        height = cw * down / across;
      }
      break;
    case MODE_FIT_HEIGHT:
      height = ch;
      width = across * ch / down;
      break;
    case MODE_FIT_WIDTH:
      width = cw;
      height = down * cw / across;
      break;
    default:
      break;  // actual size
  }
  // Back from screen axes to image axes, as DrawImage works in the turned frame.
  m_nDisplayWidth = upright ? width : height;
  m_nDisplayHeight = upright ? height : width;
}

// At 90 degrees a point (x, y) lands on the screen at (-y, x). With dh 100 and cw 400, y becomes
// -250, so the image spans 150 to 250 across the screen, which is centred. Anchored puts the
// image's screen corner at the client's top left instead.
void mvImage::PlaceOrigin(int cw, int ch, bool anchored) {
  const int dw = m_nDisplayWidth, dh = m_nDisplayHeight;
  int x = 0, y = 0;
  switch ((int)m_fRotation) {
    case 90:
      x = anchored ? 0 : (ch - dw) / 2;
      y = anchored ? -dh : -dh - (cw - dh) / 2;
      break;
    case 180:
      x = anchored ? -dw : -dw - (cw - dw) / 2;
      y = anchored ? -dh : -dh - (ch - dh) / 2;
      break;
    case 270:
      x = anchored ? -dw : -dw - (ch - dw) / 2;
      y = anchored ? 0 : (cw - dh) / 2;
      break;
    default:
      x = anchored ? 0 : (cw - dw) / 2;
      y = anchored ? 0 : (ch - dh) / 2;
      break;
  }
  m_nImageX = x;
  m_nImageY = y;
}

// In the turned frame the screen's axes are the image's own axes, exchanged at 90 and 270 degrees and reversed
// where the turn points them backwards.
mvImage::Axis mvImage::HorizontalAxis(int cw) {
  const int extent = IsUpright() ? m_nDisplayWidth : m_nDisplayHeight;
  switch ((int)m_fRotation) {
    case 90:
      // Where the sign is -1 the image's far edge comes first on the screen, so the base is taken
      // from that edge.
      return Axis{&m_nYOffset, -1, -m_nImageY - m_nDisplayHeight, cw, extent, SB_HORZ};
    case 180:
      return Axis{&m_nXOffset, -1, -m_nImageX - m_nDisplayWidth, cw, extent, SB_HORZ};
    case 270:
      return Axis{&m_nYOffset, 1, m_nImageY, cw, extent, SB_HORZ};
    default:
      return Axis{&m_nXOffset, 1, m_nImageX, cw, extent, SB_HORZ};
  }
}

mvImage::Axis mvImage::VerticalAxis(int ch) {
  const int extent = IsUpright() ? m_nDisplayHeight : m_nDisplayWidth;
  switch ((int)m_fRotation) {
    case 90:
      return Axis{&m_nXOffset, 1, m_nImageX, ch, extent, SB_VERT};
    case 180:
      return Axis{&m_nYOffset, -1, -m_nImageY - m_nDisplayHeight, ch, extent, SB_VERT};
    case 270:
      return Axis{&m_nXOffset, -1, -m_nImageX - m_nDisplayWidth, ch, extent, SB_VERT};
    default:
      return Axis{&m_nYOffset, 1, m_nImageY, ch, extent, SB_VERT};
  }
}

// Keeps the image from being scrolled past its ends and gives the bar the distance scrolled; a hidden bar
// scrolls nothing.
void mvImage::SettleBar(const Axis& axis, bool shown) {
  SCROLLINFO& info = axis.bar == SB_HORZ ? m_siHorz : m_siVert;
  if (!shown) {
    *axis.offset = 0;
    info = SCROLLINFO();
    return;
  }
  int start = axis.base + axis.sign * *axis.offset;
  // With client 200 and extent 500 the start may run from -301 to 0. That matches the bar, whose
  // last position is nMax - nPage + 1 = 301. Since sign is 1 or -1, multiplying by it also solves
  // start = base + sign * offset for the offset.
  start = std::max(axis.client - axis.extent - 1, std::min(0, start));
  *axis.offset = (start - axis.base) * axis.sign;
  info = SCROLLINFO();
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nMax = axis.extent;
  info.nPage = (UINT)axis.client;
  info.nPos = -start;
  // An image that fits only once the bar has taken its room keeps the bar, disabled, rather than losing it.
  if (axis.extent <= axis.client) info.fMask |= SIF_DISABLENOSCROLL;
  ::SetScrollInfo(m_hWnd, axis.bar, &info, TRUE);
}

// Whether the visibility changed.
bool mvImage::ShowBar(int bar, bool show) {
  bool& shown = bar == SB_HORZ ? m_bHBarShown : m_bVBarShown;
  // Showing or hiding a bar changes the client area and can send WM_SIZE, so the call is made only
  // for a real change.
  if (shown == show) return false;
  ::ShowScrollBar(m_hWnd, bar, show);
  shown = show;
  return true;
}

// The layout of the current mode (or zoom) and rotation. Bars are only ever added while it runs, starting from
// none, so that an image that fits only once a bar has taken its room keeps the bar instead of flickering.
void mvImage::LayOut() {
  int pw = 1, ph = 1;
  GetPixelSize(pw, ph);
  m_nPixelWidth = pw;
  m_nPixelHeight = ph;
  const bool horizontalAllowed = m_bZoomed || m_nMode == MODE_ACTUAL || m_nMode == MODE_FIT_HEIGHT;
  const bool verticalAllowed = m_bZoomed || m_nMode == MODE_ACTUAL || m_nMode == MODE_FIT_WIDTH;
  bool wantHorizontal = false, wantVertical = false;
  // Three passes are enough: two bars can be added at most twice, and the pass without a change
  // settles the offsets. With a client of 300 by 200, bars 17 wide and an actual size of 290 by
  // 250, the first pass asks for the vertical bar, the second finds 290 wider than 283 and asks
  // for the horizontal one, and the third settles.
  for (int pass = 0; pass < 3; ++pass) {
    ShowBar(SB_HORZ, wantHorizontal);
    ShowBar(SB_VERT, wantVertical);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int cw = client.right, ch = client.bottom;
    DisplaySize(cw, ch, pw, ph);
    // Zooming leaves m_nMode alone, so a zoom begun at actual size stays in the corner and one
    // begun from a fit mode is centred.
    PlaceOrigin(cw, ch, m_nMode == MODE_ACTUAL);
    Axis horizontal = HorizontalAxis(cw), vertical = VerticalAxis(ch);
    bool needHorizontal = wantHorizontal || (horizontalAllowed && horizontal.extent > horizontal.client);
    bool needVertical = wantVertical || (verticalAllowed && vertical.extent > vertical.client);
    if (needHorizontal == wantHorizontal && needVertical == wantVertical) {
      SettleBar(horizontal, wantHorizontal);
      SettleBar(vertical, wantVertical);
      break;
    }
    wantHorizontal = needHorizontal;
    wantVertical = needVertical;
  }
  // The next zoom step starts from the size on show: an image 300 high fitted to 150 gives 50
  // percent, and ZoomIn then goes to 60.
  if (!m_bZoomed) m_dZoom = m_nDisplayHeight * 100.0 / ph;
}

// Lays the image out again and repaints it; `change` sets what the request changes first.
template <typename Change>
bool mvImage::Relayout(Change change) {
  if (!CanLayOut()) return true;
  // While this is set, Resize ignores the WM_SIZE that a bar appearing inside LayOut can cause;
  // otherwise the layout would start again within itself.
  m_bBusy = true;
  change();
  LayOut();
  m_bBusy = false;
  return Paint(true);
}

bool mvImage::ShowInMode(int mode) {
  return Relayout([this, mode] {
    m_nMode = mode;
    m_bZoomed = false;
    if (mode == MODE_FIT_WINDOW) m_nXOffset = m_nYOffset = 0;  // actual size keeps its offsets, clamped
  });
}

bool mvImage::FitWindow() { return ShowInMode(MODE_FIT_WINDOW); }
bool mvImage::ActualSize() { return ShowInMode(MODE_ACTUAL); }
bool mvImage::FitHeight() { return ShowInMode(MODE_FIT_HEIGHT); }
bool mvImage::FitWidth() { return ShowInMode(MODE_FIT_WIDTH); }

// Zoom stays above 10 and below 500 percent.
bool mvImage::ZoomIn() {
  return Relayout([this] {
    m_bZoomed = true;
    // The limit blocks the step and does not clamp: 480 goes to 490 and stays there, while a
    // fitted size of 600 percent is left as it is.
    if (m_dZoom + 10 < 500) m_dZoom += 10;
  });
}

bool mvImage::ZoomOut() {
  return Relayout([this] {
    m_bZoomed = true;
    // Likewise 30 goes to 20 and stays there.
    if (m_dZoom - 10 > 10) m_dZoom -= 10;
  });
}

void mvImage::RotateLeft() {
  // The angle wraps so that it is always 0, 90, 180 or 270, the values that the layout's switches
  // and IsUpright tell apart. These are exact as floats, so comparing with == works.
  m_fRotation = m_fRotation == 0.0f ? 270.0f : m_fRotation - 90.0f;
  Relayout([] {});
}

void mvImage::RotateRight() {
  m_fRotation = m_fRotation == 270.0f ? 0.0f : m_fRotation + 90.0f;
  Relayout([] {});
}

// The arguments are not needed, because LayOut reads the client area itself.
bool mvImage::Resize(UINT, int, int) {
  if (m_bBusy) return true;
  return Relayout([] {});
}

// --- Scrolling ---
bool mvImage::Scroll(int bar, UINT nSBCode, UINT nPos) {
  if (!CanLayOut()) return true;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  Axis axis = bar == SB_HORZ ? HorizontalAxis(client.right) : VerticalAxis(client.bottom);
  int step = 0;
  switch (nSBCode) {
    case SB_LINEUP:
      step = kLineStep;
      break;  // SB_LINELEFT too
    case SB_LINEDOWN:
      step = -kLineStep;
      break;
    case SB_PAGEUP:
      step = axis.client;
      break;
    case SB_PAGEDOWN:
      step = -axis.client;
      break;
    // The thumb position is the distance scrolled, so the start should be at -nPos. With base
    // -150, sign -1 and nPos 40 the offset becomes -110, and the start is -150 + 110 = -40.
    case SB_THUMBTRACK:
      *axis.offset = (-(int)nPos - axis.base) * axis.sign;
      break;
    // Other codes add no step, yet the offset is still clamped and the image painted.
    default:
      break;
  }
  *axis.offset += axis.sign * step;  // a step towards the start moves the image's start forwards on the screen
  SettleBar(axis, bar == SB_HORZ ? m_bHBarShown : m_bVBarShown);
  return Paint(false);
}

bool mvImage::VScroll(UINT nSBCode, UINT nPos, CScrollBar*) { return Scroll(SB_VERT, nSBCode, nPos); }
bool mvImage::HScroll(UINT nSBCode, UINT nPos, CScrollBar*) { return Scroll(SB_HORZ, nSBCode, nPos); }
