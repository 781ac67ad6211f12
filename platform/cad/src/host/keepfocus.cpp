// The keyboard focus between the host and the modeless dialogs of plug-ins: before the host takes the focus back
// (the command line reads its next item, the mouse moves over the drawing view) it asks the dialog that holds it
// (WM_ACAD_KEEPFOCUS); a nonzero answer leaves the focus there. A cursor sample of the command line is the mouse
// moving over the drawing view, through the message loop.
#include <algorithm>
#include <string>

#include "aced.h"
#include "adui.h"
#include "afxwin.h"
#include "editor/hostinput.h"
#include "host/keepfocus.h"
#include "pfdialog.h"
#include "pfhostaccess.h"
#include "pfhostview.h"
#include "pflog.h"
#include "pfresource.h"
#include "pfwindow.h"

namespace {

// The dialog, not a child of another window, that holds the window (a control in it, or itself); null for none.
HWND dialogHolding(HWND hWnd) {
  HWND dialog = nullptr;
  for (HWND w = hWnd; w != nullptr; w = ::GetParent(w)) {
    if (PfDialogTemplateOf(w) != nullptr) dialog = w;
    if (!(::GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) break;
  }
  if (dialog == nullptr || PfIsDialogEnded(dialog, nullptr)) return nullptr;
  return dialog;
}

std::string describe(HWND dialog) {
  const PfDialogTemplate* dialogTemplate = PfDialogTemplateOf(dialog);
  char title[256] = "";
  ::GetWindowTextA(dialog, title, sizeof title);
  return (dialogTemplate != nullptr ? dialogTemplate->id.Describe() : std::string("?")) + " [" + title + "]";
}

void returnFocusToView() { pfHostReturnFocus("the command line reads its next item"); }

// The point's place in the drawing view's client area, as the view paints it.
POINT clientPoint(HWND view, const AcGePoint3d& world) {
  RECT client{};
  ::GetClientRect(view, &client);
  const double height = PfViewHeight();
  const double scale = height > 0 ? client.bottom / height : 1.0;
  const AcGePoint3d centre = PfViewCenter();
  const double x = client.right / 2.0 + (world.x - centre.x) * scale;
  const double y = client.bottom / 2.0 - (world.y - centre.y) * scale;
  // A mouse message carries 16-bit coordinates: far off the view the cursor stays at its edge.
  const double kLimit = 32767;
  return POINT{LONG(std::clamp(x, -kLimit, kLimit)), LONG(std::clamp(y, -kLimit, kLimit))};
}

void moveCursor(const AcGePoint3d& world) {
  CView* view = acedGetAcadDwgView();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  const HWND hView = view->GetSafeHwnd();
  const POINT at = clientPoint(hView, world);
  POINT screen = at;
  ::ClientToScreen(hView, &screen);
  PfSetCursorScreenPos(screen);
  ::PostMessageA(hView, WM_MOUSEMOVE, 0, MAKELPARAM(short(at.x), short(at.y)));
  PfPumpHostMessages();
}

const bool kHostInputRegistered = (pfSetHostInput(returnFocusToView, moveCursor), true);

}  // namespace

void pfHostReturnFocus(const char* why) {
  const HWND focus = ::GetFocus();
  const HWND dialog = dialogHolding(focus);
  CView* view = acedGetAcadDwgView();
  if (dialog == nullptr) return;
  if (!::IsWindowVisible(dialog)) {
    PfLog("keep-focus: %s: dialog %s is hidden; the drawing view takes the focus", why, describe(dialog).c_str());
    if (view != nullptr) ::SetFocus(view->GetSafeHwnd());
    return;
  }
  if (::SendMessageA(dialog, WM_ACAD_KEEPFOCUS, 0, 0) != 0) {
    PfLog("keep-focus: %s: dialog %s keeps the focus", why, describe(dialog).c_str());
    return;
  }
  PfLog("keep-focus: %s: dialog %s lets it go; the drawing view takes the focus", why, describe(dialog).c_str());
  if (view != nullptr) ::SetFocus(view->GetSafeHwnd());
}
