// A plug-in for the host's user-interface hooks: MOUSEPAD runs a modal dialog whose pad prints every mouse message
// it gets; the probe adds a page "探针页" to the Options dialog that prints what the dialog tells it (and refuses
// to be left while its box holds "stay"); circles get a double-click extension and an object menu, and the default
// menu has items of its own, each printing what it was given.
#include <string>

#include "accmd.h"
#include "aced.h"
#include "acui.h"
#include "acutads.h"
#include "aduiTabExtension.h"
#include "dbDoubleClickEdit.h"
#include "dbents.h"
#include "pfresource.h"
#include "rxdlinkr.h"

namespace {

const UINT kPadDialog = 4001, kPageDialog = 4002, kMenus = 4003;
const int kPad = 401, kPageBox = 402, kPageCheck = 403;
// Items 100 appear twice on purpose of the layout: kCircleItem and kDefaultItem sit in different
// sub-menus, each served by its own ProbeMenu, so the object whose onCommand runs tells them
// apart, not the number. Only ids within one sub-menu have to differ.
const UINT kCircleItem = 100, kCircleOther = 101, kDefaultItem = 100;

// In the menu part, a MF_POPUP entry is followed by its children, and MF_END marks the last entry
// of a level. "圆" therefore ends up at position 0 with two items and "默认" at position 1 with one;
// addHooks passes these positions to ProbeMenu, so reordering the popups means changing them there
// too.
const PfResourceTable kResources = {
    {{kPadDialog,
      "鼠标板",
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,
      0,
      0,
      160,
      100,
      "MS Shell Dlg",
      8,
      {
          {"STATIC", "", kPad, SS_NOTIFY | WS_BORDER, 0, 7, 7, 100, 60},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 110, 80, 40, 14},
      }},
     {kPageDialog,
      "",
      DS_SETFONT | DS_CONTROL | WS_CHILD,
      0,
      0,
      0,
      200,
      100,
      "MS Shell Dlg",
      8,
      {
          {"EDIT", "", kPageBox, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 7, 7, 100, 12},
          {"BUTTON", "探针选项", kPageCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 7, 24, 80, 10},
      }}},
    {},
    {},
    {{kMenus,
      {{MF_POPUP, 0, "圆"},
       {MF_STRING, kCircleItem, "圆的项"},
       {MF_STRING | MF_END, kCircleOther, "圆的另一项"},
       {MF_POPUP | MF_END, 0, "默认"},
       {MF_STRING | MF_END, kDefaultItem, "默认的项"}}}}};

PF_RESOURCES(kResources);

// Set from the init message's packet before anything else there runs; the dialogs, the page and
// the menus all find their templates through it.
HINSTANCE probeModule = NULL;

// A null result marks a message the pad doesn't report, which Pad::WindowProc then hands to CWnd.
// Double-click messages take that way too.
const char* mouseName(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
      return "move";
    case WM_LBUTTONDOWN:
      return "ldown";
    case WM_LBUTTONUP:
      return "lup";
    case WM_RBUTTONDOWN:
      return "rdown";
    case WM_RBUTTONUP:
      return "rup";
    case WM_MBUTTONDOWN:
      return "mdown";
    case WM_MBUTTONUP:
      return "mup";
    case WM_MOUSEWHEEL:
      return "wheel";
    default:
      return nullptr;
  }
}

// Prints each mouse message with its point (client, or screen for the wheel) and its button flags, and for a
// press whether the release was already queued.
class Pad : public CWnd {
 protected:
  // Reported messages end here with 0 and never reach CWnd. The coordinates are taken as signed
  // values, since a point can be left of or above the origin when the mouse is captured or on
  // another monitor.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (const char* name = mouseName(message)) {
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      if (message == WM_MOUSEWHEEL) {
        // Windows gives the wheel's point in screen coordinates, unlike the other mouse messages,
        // so it is converted to be comparable with them. The cast to short keeps the sign of the
        // turn: a high word of 0xFF88 prints as -120.
        POINT at{x, y};
        ::ScreenToClient(m_hWnd, &at);
        acutPrintf("\n[pad wheel %d at %d,%d]", int(short(HIWORD(wParam))), int(at.x), int(at.y));
      } else {
        MSG queued;
        // The release's message number is one above its press (WM_LBUTTONDOWN 0x201, WM_LBUTTONUP
        // 0x202; the right pair is 0x204 and 0x205), so message + 1 asks for exactly the matching
        // release. PM_NOREMOVE leaves it queued, and it is still printed in its own turn. The
        // middle button isn't checked.
        const bool released = (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) &&
                              ::PeekMessage(&queued, m_hWnd, message + 1, message + 1, PM_NOREMOVE);
        // The low byte of wParam holds the MK_ flags for buttons and keys: a left press with Shift
        // down prints 1 + 4 = 5.
        acutPrintf("\n[pad %s %d,%d keys %d%s]", name, x, y, int(wParam & 0xFF), released ? " release queued" : "");
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class PadDialog : public CAcUiDialog {
 public:
  PadDialog() : CAcUiDialog(kPadDialog, NULL, probeModule) {}

 protected:
  BOOL OnInitDialog() override {
    CAcUiDialog::OnInitDialog();
    // The control exists only once the base class has initialised the dialog, so subclassing comes
    // after that call. The template gives it SS_NOTIFY because a static control without that style
    // lets mouse messages fall through to its parent.
    pad.SubclassDlgItem(kPad, this);
    return TRUE;
  }
  Pad pad;
};

void mousePad() {
  PadDialog dialog;
  dialog.DoModal();
}

class ProbePage : public CAcUiTabChildDialog {
 public:
  void OnTabActivation(BOOL bActivate) override { acutPrintf("\n[page activation %d]", bActivate ? 1 : 0); }
  // Returning FALSE keeps the user on the page. The comparison is exact, so "Stay" or "stay " lets
  // the page go.
  BOOL OnTabChanging() override {
    CString text;
    GetDlgItemText(kPageBox, text);
    acutPrintf("\n[page changing %s]", text == "stay" ? "refused" : "allowed");
    return text != "stay";
  }
  void OnMainDialogOK() override {
    CString text;
    GetDlgItemText(kPageBox, text);
    acutPrintf("\n[page OK \"%s\"]", (LPCSTR)text);
  }
  void OnMainDialogCancel() override { acutPrintf("\n[page cancel]"); }

 protected:
  BOOL OnInitDialog() override {
    CAcUiTabChildDialog::OnInitDialog();
    acutPrintf("\n[page made]");
    return TRUE;
  }
};

ProbePage* page = nullptr;

class CircleEdit : public AcDbDoubleClickEdit {
 public:
  // The entity arrives open and is closed here, after the last value has been read from it. An
  // entity that isn't a circle would print radius 0.
  void startEdit(AcDbEntity* pEnt, AcGePoint3d pt) override {
    AcDbCircle* circle = AcDbCircle::cast(pEnt);
    acutPrintf("\n[start edit %s radius %.0f at %.0f,%.0f]", pEnt->isA()->name(),
               circle != nullptr ? circle->radius() : 0.0, pt.x, pt.y);
    pEnt->close();
  }
  void finishEdit() override { acutPrintf("\n[finish edit]"); }
};

// A context whose menu is the sub-menu of kMenus at its position.
class ProbeMenu : public AcEdUIContext {
 public:
  // Only the pointer to the name is kept, so the caller's string must outlive the object; addHooks
  // passes literals. probeModule must already be set, or the menu isn't looked up in this module.
  ProbeMenu(const char* name, int position) : name(name), position(position) {
    menu = ::LoadMenu(probeModule, MAKEINTRESOURCE(kMenus));
  }
  // Destroying the loaded menu destroys its sub-menus as well, so sub needs no call of its own.
  ~ProbeMenu() override { ::DestroyMenu(menu); }
  // The host gets the address of a menu handle, not the handle itself. That is why sub is a
  // member: a local variable would be gone by the time the address is used.
  void* getMenuContext(const AcRxClass* cls, const AcDbObjectIdArray& ids) override {
    acutPrintf("\n[%s menu for %s, %d objects]", name, cls != nullptr ? cls->name() : "nothing", ids.length());
    sub = ::GetSubMenu(menu, position);
    return &sub;
  }
  void onCommand(Adesk::UInt32 id) override { acutPrintf("\n[%s command %u]", name, unsigned(id)); }

 private:
  const char* name;
  int position;
  HMENU menu = NULL;
  HMENU sub = NULL;
};

CircleEdit* circleEdit = nullptr;
ProbeMenu* circleMenu = nullptr;
ProbeMenu* defaultMenu = nullptr;

// The double-click module is loaded before rxInit and desc() are used, because the protocol class
// comes from it. One CircleEdit then serves all circles, being attached to the class and not to
// single entities.
void addHooks(void* appId) {
  acrxDynamicLinker->loadModule("ACDBLCLKEDITPE.ARX", false);
  AcDbDoubleClickEdit::rxInit();
  circleEdit = new CircleEdit;
  AcDbCircle::desc()->addX(AcDbDoubleClickEdit::desc(), circleEdit);
  circleMenu = new ProbeMenu("circle", 0);
  defaultMenu = new ProbeMenu("default", 1);
  acedAddObjectContextMenu(AcDbCircle::desc(), circleMenu, appId);
  acedAddDefaultContextMenu(defaultMenu, appId);
  acedRegisterExtendedTab("HostUiProbe.arx", "OptionsDialog");
}

// Everything is unregistered before it is deleted, since the host holds these raw pointers until
// then.
void removeHooks() {
  AcDbCircle::desc()->delX(AcDbDoubleClickEdit::desc());
  acedRemoveObjectContextMenu(AcDbCircle::desc(), circleMenu);
  acedRemoveDefaultContextMenu(defaultMenu);
  delete circleEdit;
  delete circleMenu;
  delete defaultMenu;
}

// Runs for each kInitDialogMsg. The page is kept in the global so that kEndDialogMsg can delete
// it.
void addPage(CAdUiTabExtensionManager* manager) {
  acutPrintf("\n[init dialog %s]", (LPCSTR)manager->GetDialogName());
  page = new ProbePage;
  manager->AddTab(probeModule, kPageDialog, "探针页", page);
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      // The packet serves as both module handle and application id. This has to precede addHooks,
      // whose ProbeMenu constructors load the menu through probeModule.
      probeModule = static_cast<HINSTANCE>(pkt);
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      acedRegCmds->addCommand("HOSTUIPROBE", "MOUSEPAD", "MOUSEPAD", ACRX_CMD_MODAL, mousePad);
      addHooks(pkt);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("HOSTUIPROBE");
      removeHooks();
      break;
    case AcRx::kInitDialogMsg:
      addPage(static_cast<CAdUiTabExtensionManager*>(pkt));
      break;
    case AcRx::kEndDialogMsg:
      acutPrintf("\n[end dialog]");
      delete page;
      // With the pointer cleared, a further end message deletes null, which does nothing.
      page = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
