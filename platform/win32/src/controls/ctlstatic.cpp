// The STATIC class: text labels (left, centred, right), icons, bitmaps and enhanced metafiles, the filled and framed
// rectangles, etched lines, and owner-drawn statics; with SS_NOTIFY a click becomes STN_CLICKED.
#include <string>

#include "ctlcommon.h"

namespace {

// What one control remembers between messages. SetImage writes image and imageType together,
// because the type decides how the handle is cast and drawn. A null image means there is nothing
// to draw, and a null font stays null here and goes through FontOrSystem when text is painted.
struct StaticState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

// Built on the first call and not deleted here, so no destructor runs at exit while a window might
// still need its entry.
pfctl::StateTable<StaticState>& Statics() {
  static auto* table = new pfctl::StateTable<StaticState>;
  return *table;
}

DWORD TypeOf(HWND hWnd) { return pfctl::StyleOf(hWnd) & SS_TYPEMASK; }

// An image static takes the size of its image unless it centres it.
void FitToImage(HWND hWnd, HANDLE image, UINT type) {
  // A metafile is stretched over the control as it stands.
  if (image == nullptr || type == IMAGE_ENHMETAFILE || (pfctl::StyleOf(hWnd) & (SS_CENTERIMAGE | SS_REALSIZEIMAGE)))
    return;
  // Icons keep this default, the same 32 by 32 that PaintImage uses to centre them.
  int width = 32, height = 32;
  if (type == IMAGE_BITMAP) {
    BITMAP bitmap = {};
    // A handle that GetObjectA cannot describe leaves the window's size as it was.
    if (!GetObjectA(image, sizeof bitmap, &bitmap)) return;
    width = bitmap.bmWidth;
    height = bitmap.bmHeight;
  }
  SetWindowPos(hWnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shared by creation, STM_SETIMAGE and STM_SETICON. The new handle is stored before the resize, so
// any message the resize brings already finds it. The old handle goes back to the caller only when
// it has the type now being set, otherwise the result is null.
HANDLE SetImage(HWND hWnd, UINT type, HANDLE image) {
  StaticState& state = Statics().Of(hWnd);
  HANDLE previous = state.imageType == type ? state.image : nullptr;
  state.image = image;
  state.imageType = type;
  FitToImage(hWnd, image, type);
  // Needed even after FitToImage, which may leave the size unchanged and so cause no repaint.
  InvalidateRect(hWnd, NULL, TRUE);
  return previous;
}

// An image static's text names its resource: "#133" is the integer id 133.
LPCSTR ResourceName(const std::string& text, std::string& kept) {
  // The caller's argument is a temporary string that dies with the call. The copy in kept lets the
  // returned pointer outlive it.
  kept = text;
  if (text.size() > 1 && text[0] == '#' && text.find_first_not_of("0123456789", 1) == std::string::npos) {
    return MAKEINTRESOURCEA(std::atoi(text.c_str() + 1));
  }
  return kept.c_str();
}

void LoadImageFromText(HWND hWnd, const CREATESTRUCTA* cs) {
  DWORD type = (DWORD)cs->style & SS_TYPEMASK;
  // Metafile statics load nothing from their text, and neither does an empty or null name. Such
  // controls start without an image and wait for STM_SETIMAGE.
  if ((type != SS_ICON && type != SS_BITMAP) || cs->lpszName == nullptr || *cs->lpszName == '\0') return;
  std::string kept;
  LPCSTR name = ResourceName(cs->lpszName, kept);
  if (type == SS_ICON) {
    SetImage(hWnd, IMAGE_ICON, LoadIconA(cs->hInstance, name));
  } else {
    SetImage(hWnd, IMAGE_BITMAP, LoadBitmapA(cs->hInstance, name));
  }
}

std::string TextOf(HWND hWnd) {
  int length = GetWindowTextLengthA(hWnd);
  // One extra character for the terminator GetWindowTextA writes. For "Name" the buffer holds 5,
  // and the resize below brings it back to 4.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(hWnd, &text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Turns the style into DrawTextA flags. Left, centred and right labels wrap at word breaks, while
// SS_SIMPLE and SS_LEFTNOWORDWRAP stay on one line.
UINT TextFormat(HWND hWnd) {
  DWORD style = pfctl::StyleOf(hWnd);
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      format |= DT_LEFT | DT_SINGLELINE;
      break;
    default:
      format |= DT_LEFT | DT_WORDBREAK;
      break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // DrawTextA honours DT_VCENTER only together with DT_SINGLELINE, so vertical centring has to
  // give up wrapping.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  return format;
}

void PaintImage(HDC hdc, const StaticState& state, RECT client, bool centre) {
  if (state.image == nullptr) return;
  if (state.imageType == IMAGE_ENHMETAFILE) {
    PlayEnhMetaFile(hdc, (HENHMETAFILE)state.image, &client);
    return;
  }
  if (state.imageType == IMAGE_ICON) {
    // In a client area 100 wide the icon starts at (0 + 100 - 32) / 2 = 34.
    int x = centre ? (client.left + client.right - 32) / 2 : 0;
    int y = centre ? (client.top + client.bottom - 32) / 2 : 0;
    DrawIcon(hdc, x, y, (HICON)state.image);
    return;
  }
  BITMAP bitmap = {};
  GetObjectA(state.image, sizeof bitmap, &bitmap);
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ previous = SelectObject(memory, state.image);
  // A bitmap larger than the control gets a negative offset and is cropped on both sides: 40 wide
  // in a client area of 20 starts at -10.
  int x = centre ? (client.left + client.right - bitmap.bmWidth) / 2 : 0;
  int y = centre ? (client.top + client.bottom - bitmap.bmHeight) / 2 : 0;
  BitBlt(hdc, x, y, bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before that DC is deleted, since a bitmap can be selected
  // into only one DC at a time.
  SelectObject(memory, previous);
  DeleteDC(memory);
}

// The parent does all the drawing inside the control. SendMessageA returns only after the handler
// has finished, so the structure can live on the stack. Without a parent nothing is drawn.
void PaintOwnerDraw(HWND hWnd, HDC hdc, RECT client) {
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_STATIC;
  item.CtlID = (UINT)GetDlgCtrlID(hWnd);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = IsWindowEnabled(hWnd) ? 0 : ODS_DISABLED;
  item.hwndItem = hWnd;
  item.hDC = hdc;
  item.rcItem = client;
  HWND hParent = GetParent(hWnd);
  if (hParent != NULL) SendMessageA(hParent, WM_DRAWITEM, item.CtlID, (LPARAM)&item);
}

// The rectangles and frames take their classic colours: black is the window frame, grey the shadow, white the
// highlight.
int ShapeColour(DWORD type) {
  switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
      return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME:
      return COLOR_3DSHADOW;
    // Paint calls this only for the six rectangle and frame types, so the white pair is what
    // arrives here.
    default:
      return COLOR_3DHILIGHT;
  }
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == NULL) return;
  // A copy, so a change to the table's entry during this paint does not reach the handles used
  // below.
  StaticState state = Statics().Of(hWnd);
  RECT client;
  GetClientRect(hWnd, &client);
  DWORD type = TypeOf(hWnd);
  DWORD style = pfctl::StyleOf(hWnd);
  switch (type) {
    case SS_OWNERDRAW:
      PaintOwnerDraw(hWnd, hdc, client);
      break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      FillRect(hdc, &client, GetSysColorBrush(ShapeColour(type)));
      break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      FrameRect(hdc, &client, GetSysColorBrush(ShapeColour(type)));
      break;
    case SS_ETCHEDHORZ:
      DrawEdge(hdc, &client, EDGE_ETCHED, BF_TOP);
      break;
    case SS_ETCHEDVERT:
      DrawEdge(hdc, &client, EDGE_ETCHED, BF_LEFT);
      break;
    case SS_ETCHEDFRAME:
      DrawEdge(hdc, &client, EDGE_ETCHED, BF_RECT);
      break;
    case SS_ICON:
    case SS_BITMAP:
    case SS_ENHMETAFILE: {
      // The background is filled first because the image may cover only part of the control, or be
      // missing.
      FillRect(hdc, &client, pfctl::ParentBrush(hWnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
      PaintImage(hdc, state, client, (style & SS_CENTERIMAGE) != 0);
      break;
    }
    default: {
      HBRUSH brush = pfctl::ParentBrush(hWnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
      FillRect(hdc, &client, brush);
      HGDIOBJ previousFont = SelectObject(hdc, pfctl::FontOrSystem(state.font));
      std::string text = TextOf(hWnd);
      SetBkMode(hdc, TRANSPARENT);
      // Set after the WM_CTLCOLORSTATIC brush has been fetched, so grey replaces a text colour the
      // parent may have put on the DC.
      if (!IsWindowEnabled(hWnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
      DrawTextA(hdc, text.c_str(), (int)text.size(), &client, TextFormat(hWnd));
      SelectObject(hdc, previousFont);
      break;
    }
  }
  // Drawn last, on top of whatever the type painted, so that the fills do not cover the edge.
  if (style & SS_SUNKEN) DrawEdge(hdc, &client, BDR_SUNKENOUTER, BF_RECT);
  EndPaint(hWnd, &ps);
}

LRESULT CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      LoadImageFromText(hWnd, (const CREATESTRUCTA*)lParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    // Without SS_NOTIFY the mouse passes through to the parent, as over a Windows label.
    case WM_NCHITTEST:
      if (!(pfctl::StyleOf(hWnd) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      // The style is checked again because a button message can be sent straight to the window
      // without a hit test.
      if (pfctl::StyleOf(hWnd) & SS_NOTIFY) pfctl::NotifyParent(hWnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (pfctl::StyleOf(hWnd) & SS_NOTIFY) pfctl::NotifyParent(hWnd, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE:
      return (LRESULT)SetImage(hWnd, (UINT)wParam, (HANDLE)lParam);
    case STM_GETIMAGE: {
      const StaticState& state = Statics().Of(hWnd);
      // Asking for a type other than the stored one gives 0: with a bitmap set, IMAGE_ICON finds
      // nothing.
      return state.imageType == (UINT)wParam ? (LRESULT)state.image : 0;
    }
    case STM_SETICON:
      // Here the handle travels in wParam, where STM_SETIMAGE has it in lParam.
      return (LRESULT)SetImage(hWnd, IMAGE_ICON, (HANDLE)wParam);
    case STM_GETICON: {
      const StaticState& state = Statics().Of(hWnd);
      return state.imageType == IMAGE_ICON ? (LRESULT)state.image : 0;
    }
    case WM_ENABLE:
      if (pfctl::StyleOf(hWnd) & SS_NOTIFY) pfctl::NotifyParent(hWnd, wParam ? STN_ENABLE : STN_DISABLE);
      // The text turns grey or back with the enabled state, so it must be redrawn.
      InvalidateRect(hWnd, NULL, TRUE);
      return 0;
    case WM_SETTEXT:
      return pfctl::SetTextAndRepaint(hWnd, message, wParam, lParam);
    case WM_SETFONT:
      return pfctl::SetFont(hWnd, Statics().Of(hWnd).font, wParam, lParam);
    case WM_GETFONT:
      return (LRESULT)Statics().Of(hWnd).font;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole control
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window gets. Windows can reuse the handle value, and an
      // entry left behind would give a new control the old one's font and image.
      Statics().Forget(hWnd);
      return DefWindowProcA(hWnd, message, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, message, wParam, lParam);
  }
}

// The initialiser runs for its side effect: the class is registered during static initialisation,
// before a window of it can be created.
const bool kRegistered = pfctl::RegisterControlClass("STATIC", StaticProc, LoadCursorA(NULL, IDC_ARROW));

}  // namespace
