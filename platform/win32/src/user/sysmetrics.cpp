// The system's settings as a Chinese Windows of the classic look gives them: a 1280 x 1024 screen at 96 DPI with a
// 30-pixel task bar at the bottom, the classic metrics and colours, and 宋体 9 pt for captions, menus and messages.
#include "windowtable.h"

#include <cstring>
#include <mutex>

#include "pflog.h"

using namespace pfwin;

namespace {

// What the task bar leaves of the screen: 1024 - 30 = 994. The work area, the full-screen client
// height and the maximized height all build on it.
constexpr int kWorkHeight = kScreenHeight - kTaskbarHeight;

// Returns -1 for an index it does not know, which works as a mark because no metric in the table
// is negative. GetSystemMetrics turns it into 0.
int Metric(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return kScreenWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return kScreenHeight;
    case SM_CYFULLSCREEN:
      // The work area less the height of one caption (SM_CYCAPTION): 994 - 19 = 975.
      return kWorkHeight - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return 16;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
      return 19;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
      return 18;
    case SM_CYSMCAPTION:
      return 15;
    case SM_CXSMSIZE:
      return 12;
    case SM_CYSMSIZE:
      return 14;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXMAXTRACK:
      return kScreenWidth + 12;
    case SM_CYMAXTRACK:
      return kScreenHeight + 12;
    // A maximized window reaches past the work area by its sizing frame on both sides, 4 pixels
    // each (SM_CXFRAME): 1280 + 8 = 1288 wide and 994 + 8 = 1002 high.
    case SM_CXMAXIMIZED:
      return kScreenWidth + 8;
    case SM_CYMAXIMIZED:
      return kWorkHeight + 8;
    case SM_CXMINIMIZED:
      return 160;
    case SM_CYMINIMIZED:
      return 24;
    case SM_CXMINSPACING:
      return 160;
    case SM_CYMINSPACING:
      return 24;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_DBCSENABLED:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
    case SM_NETWORK:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    // These are known and really are 0. A caller of GetSystemMetrics cannot tell them from an
    // unknown index, but anyone reading Metric's own result can.
    case SM_CYKANJIWINDOW:
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_MENUDROPALIGNMENT:
    case SM_SECURE:
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_CLEANBOOT:
    case SM_SHOWSOUNDS:
    case SM_SLOWMACHINE:
    case SM_MIDEASTENABLED:
    case SM_REMOTESESSION:
    case SM_ARRANGE:
      return 0;
    default:
      return -1;
  }
}

// The classic ("Windows Standard") scheme.
const COLORREF kColours[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // (unused)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(49, 106, 197),   // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};
// Taken from the table, so the bounds checks and the brush array follow its length. The COLOR_
// value is the index, so entries must keep their places; the unused one at 25 keeps COLOR_HOTLIGHT
// at 26.
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];

LOGFONTA SystemFont(LONG weight) {
  LOGFONTA font{};
  // A negative height asks for the height of the characters rather than of the whole cell: 9 * 96
  // / 72 = 12.
  font.lfHeight = -12;  // 9 pt at 96 DPI
  font.lfWeight = weight;
  font.lfCharSet = GB2312_CHARSET;
  // The field holds LF_FACESIZE bytes and strcpy does not check, so any name put here must fit
  // together with its terminator.
  std::strcpy(font.lfFaceName, "宋体");
  return font;
}

// The bar, caption-button and menu sizes repeat numbers that Metric returns, such as 16 for scroll
// bars and 12 by 15 for small captions. Change both places together, or programs get two different
// answers for one setting.
NONCLIENTMETRICSA NonClientMetrics() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  metrics.iBorderWidth = 1;
  metrics.iScrollWidth = metrics.iScrollHeight = 16;
  metrics.iCaptionWidth = metrics.iCaptionHeight = 18;
  metrics.lfCaptionFont = SystemFont(FW_BOLD);
  metrics.iSmCaptionWidth = 12;
  metrics.iSmCaptionHeight = 15;
  metrics.lfSmCaptionFont = SystemFont(FW_BOLD);
  metrics.iMenuWidth = metrics.iMenuHeight = 18;
  metrics.lfMenuFont = metrics.lfStatusFont = metrics.lfMessageFont = SystemFont(FW_NORMAL);
  return metrics;
}

// The type of the value decides how many bytes land in the caller's buffer, which is why callers
// write UINT{3} or RECT{...}. Passing a wider type would write past what the caller has set aside.
template <typename T>
BOOL Answer(PVOID out, const T& value) {
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(out, &value, sizeof value);
  return TRUE;
}

}  // namespace

int GetSystemMetrics(int nIndex) {
  int value = Metric(nIndex);
  return value < 0 ? 0 : value;
}

// An index outside the table gives 0, the same value as black, so a caller cannot see the failure.
DWORD GetSysColor(int nIndex) { return nIndex >= 0 && nIndex < kColourCount ? kColours[nIndex] : 0; }

// Each brush is created on first use and then kept, so a colour gives the same handle every time.
// The handle is shared by all callers and must not be deleted by one of them. The mutex keeps two
// threads from creating the same brush twice.
HBRUSH GetSysColorBrush(int nIndex) {
  static std::mutex mutex;
  static HBRUSH brushes[kColourCount] = {};
  if (nIndex < 0 || nIndex >= kColourCount) return nullptr;
  std::lock_guard<std::mutex> guard(mutex);
  if (!brushes[nIndex]) brushes[nIndex] = CreateSolidBrush(kColours[nIndex]);
  return brushes[nIndex];
}

// Answers queries from fixed values, with pvParam as the output buffer. An action not listed is
// logged and fails with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  (void)fWinIni;
  switch (uiAction) {
    case SPI_GETWORKAREA:
      return Answer(pvParam, RECT{0, 0, kScreenWidth, kWorkHeight});
    case SPI_GETNONCLIENTMETRICS: {
      auto* metrics = static_cast<NONCLIENTMETRICSA*>(pvParam);
      UINT size = metrics ? metrics->cbSize : 0;
      // Two sizes are accepted: the full structure and one shorter by a trailing int, as programs
      // built for a structure without the last field pass it.
      if (!metrics || (size != sizeof(NONCLIENTMETRICSA) && size != sizeof(NONCLIENTMETRICSA) - sizeof(int))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      NONCLIENTMETRICSA full = NonClientMetrics();
      // Only as many bytes as the caller declared are copied, so a shorter structure is not
      // overrun. The copy also overwrites cbSize with the full size, so the next line puts the
      // caller's own value back.
      std::memcpy(metrics, &full, size);
      metrics->cbSize = size;
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      return Answer(pvParam, SystemFont(FW_NORMAL));
    case SPI_GETBORDER:
      return Answer(pvParam, 1);
    case SPI_GETWHEELSCROLLLINES:
      return Answer(pvParam, UINT{3});
    case SPI_GETKEYBOARDSPEED:
      return Answer(pvParam, UINT{31});
    case SPI_GETMENUSHOWDELAY:
      return Answer(pvParam, UINT{400});
    case SPI_ICONHORIZONTALSPACING:
    case SPI_ICONVERTICALSPACING:
      // With a buffer this is a query. Without one the call asks to set the spacing, which is
      // refused.
      if (pvParam) return Answer(pvParam, 75);
      PfLog("SystemParametersInfo: icon spacing cannot be changed here");
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    case SPI_GETBEEP:
    case SPI_GETSCREENSAVEACTIVE:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETICONTITLEWRAP:
      // Of the four, only icon title wrapping is on.
      return Answer(pvParam, uiAction == SPI_GETICONTITLEWRAP ? TRUE : FALSE);
    case SPI_GETFONTSMOOTHING:
    case SPI_GETFLATMENU:
    case SPI_GETKEYBOARDPREF:
    case SPI_GETSCREENREADER:
    case SPI_GETMENUDROPALIGNMENT:
      return Answer(pvParam, FALSE);
    case SPI_GETSCREENSAVETIMEOUT:
      return Answer(pvParam, 0);
    case SPI_GETGRIDGRANULARITY:
      return Answer(pvParam, 0);
    default:
      break;
  }
  (void)uiParam;
  // Logged with its number, so the log shows which setting a program asked for.
  PfLog("SystemParametersInfo: action 0x%04X is not available here", uiAction);
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

namespace {

// The one screen's handle: any constant that is no pointer of ours.
HMONITOR ScreenMonitor() { return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x10001)); }

}  // namespace

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  // An invalid window gives null whatever dwFlags says, even when the caller asked for a default
  // monitor.
  if (!IsWindow(hwnd)) return nullptr;
  // With a single screen the nearest and the primary monitor are the same, so the position matters
  // only for MONITOR_DEFAULTTONULL.
  if (dwFlags != MONITOR_DEFAULTTONULL) return ScreenMonitor();
  RECT window{}, overlap{};
  const RECT screen{0, 0, kScreenWidth, kScreenHeight};
  GetWindowRect(hwnd, &window);
  // A window of no size lies on the screen when its corner does.
  if (window.left == window.right || window.top == window.bottom) {
    // IntersectRect never reports an overlap for an empty rectangle, so the corner is tested
    // instead. A window of zero width at (100,100) is on the screen; one at (1280,0) is not,
    // because PtInRect leaves out the right edge.
    const POINT corner{window.left, window.top};
    return PtInRect(&screen, corner) ? ScreenMonitor() : nullptr;
  }
  return IntersectRect(&overlap, &window, &screen) ? ScreenMonitor() : nullptr;
}

BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  // The caller must set cbSize to exactly sizeof(MONITORINFO) beforehand; otherwise nothing is
  // written.
  if (hMonitor != ScreenMonitor() || lpmi == nullptr || lpmi->cbSize != sizeof(MONITORINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  lpmi->rcMonitor = RECT{0, 0, kScreenWidth, kScreenHeight};
  // The same rectangle that SPI_GETWORKAREA reports, so both ways of asking agree.
  lpmi->rcWork = RECT{0, 0, kScreenWidth, kWorkHeight};
  lpmi->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}
