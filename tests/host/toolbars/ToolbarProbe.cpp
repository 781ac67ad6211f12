// A plug-in that builds toolbars as the system's toolbar builder does, through the host's automation objects:
// TBPROBE asks for the folder of the icons and adds "布局" and "Wiring" (docked right) and "浮动" (floating at
// 125,120), then lets go of every interface. Their buttons run PROBEHELLO (which asks for a text) and PROBEDONE.
#include <string>

#include "acad16.h"
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "afxwin.h"
#include "rxdlinkr.h"

namespace {

// A BSTR of a GBK text for one call.
class ProbeBstr {
 public:
  // A GBK character of two bytes becomes one UTF-16 unit, so a buffer of as many units as bytes is
  // long enough: "布局" has 4 bytes and gives n = 2. The length is passed explicitly, so no
  // terminator is counted. CP_ACP means that the text is read correctly only where the ANSI code
  // page is GBK.
  explicit ProbeBstr(const std::string& ansi) {
    std::u16string wide(ansi.size(), u'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &wide[0], int(wide.size()));
    mText = SysAllocStringLen(wide.data(), UINT(n));
  }
  ~ProbeBstr() { SysFreeString(mText); }
  // A copy would free the same string a second time.
  ProbeBstr(const ProbeBstr&) = delete;
  ProbeBstr& operator=(const ProbeBstr&) = delete;
  // The BSTR stays owned by this object. A temporary lives until the end of the full expression,
  // which covers the call it is passed to but nothing after it.
  operator BSTR() const { return mText; }

 private:
  BSTR mText;
};

// A VT_I4 variant owns no memory, so callers need no VariantClear.
VARIANT index(LONG at) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = at;
  return v;
}

// Goes from the application to its menu groups, the first group and that group's toolbars. The
// caller must release the result, which is null when a step fails.
IAcadToolbars* hostToolbars() {
  IDispatch* dispatch = acedGetAcadWinApp()->GetIDispatch(TRUE);
  IAcadApplication* app = nullptr;
  if (dispatch == nullptr || dispatch->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(&app)) != S_OK)
    return nullptr;
  dispatch->Release();
  IAcadMenuGroups* groups = nullptr;
  IAcadMenuGroup* group = nullptr;
  IAcadToolbars* toolbars = nullptr;
  if (app->get_MenuGroups(&groups) == S_OK && groups->Item(index(0), &group) == S_OK) group->get_Toolbars(&toolbars);
  // The toolbars interface carries its own reference, so the interfaces it was reached through can
  // be let go here.
  if (group != nullptr) group->Release();
  if (groups != nullptr) groups->Release();
  app->Release();
  return toolbars;
}

struct ProbeButton {
  const char* name;  // null: a separator
  // The trailing space in the macros acts as Enter and starts the command.
  const char* macro;
  const char* icon;
};

// The value of top counts only for a floating toolbar; the docked ones pass 0.
void addToolbar(IAcadToolbars* toolbars, const char* name, std::initializer_list<ProbeButton> buttons,
                const std::string& folder, bool docked, int top) {
  IAcadToolbar* toolbar = nullptr;
  if (toolbars->Add(ProbeBstr(name), &toolbar) != S_OK) {
    acutPrintf("\n[probe: the toolbar %s was refused]", name);
    return;
  }
  LONG at = 0;
  for (const ProbeButton& b : buttons) {
    IAcadToolbarItem* item = nullptr;
    VARIANT noFlyout;
    VariantInit(&noFlyout);
    const HRESULT added = b.name == nullptr ? toolbar->AddSeparator(index(at), &item)
                                            : toolbar->AddToolbarButton(index(at), ProbeBstr(b.name), ProbeBstr(b.name),
                                                                        ProbeBstr(b.macro), noFlyout, &item);
    // The position advances only after a successful insertion, so the items stay contiguous.
    // Button, separator, button take 0, 1, 2; if the separator were refused, the last button would
    // go to 1.
    if (added != S_OK) continue;
    ++at;
    // A separator has a null icon, which must not be appended to a std::string. Its path is built
    // but not used.
    const std::string icon = folder + "\\" + (b.icon != nullptr ? b.icon : "");
    if (b.name != nullptr && item->SetBitmaps(ProbeBstr(icon), ProbeBstr(icon)) != S_OK)
      acutPrintf("\n[probe: no images for %s]", b.name);
    item->Release();
  }
  // Float takes top, left and the number of rows, so a top of 125 gives the position 125,120 with
  // one row.
  if (docked)
    toolbar->Dock(acToolbarDockRight);
  else
    toolbar->Float(top, 120, 1);
  // This drops only the probe's reference; the toolbar itself remains in the host.
  toolbar->Release();
}

void tbProbe() {
  char folder[260] = "";
  if (acedGetString(0, "\nIcon folder: ", folder) != RTNORM) return;
  IAcadToolbars* toolbars = hostToolbars();
  if (toolbars == nullptr) {
    acutPrintf("\n[probe: no toolbars]");
    return;
  }
  addToolbar(toolbars, "布局",
             {{"矩形布置", "PROBEHELLO ", "red.ico"}, {nullptr, nullptr, nullptr}, {"完成", "PROBEDONE ", "blue.ico"}},
             folder, true, 0);
  addToolbar(toolbars, "Wiring", {{"线", "PROBEDONE ", "blue.ico"}, {"没有", "PROBEDONE ", "missing.ico"}}, folder,
             true, 0);
  addToolbar(toolbars, "浮动", {{"一", "PROBEHELLO ", "blue.ico"}, {"二", "PROBEDONE ", "red.ico"}}, folder, false,
             125);
  toolbars->Release();
}

// The first line is printed before the prompt, so a button's click shows even when the prompt is
// then cancelled.
void probeHello() {
  acutPrintf("\n[hello ran]");
  char text[133] = "";
  if (acedGetString(0, "\nSay: ", text) == RTNORM) acutPrintf("\n[hello got %s]", text);
}

void probeDone() { acutPrintf("\n[done ran]"); }

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      // Unlocking lets the plug-in be unloaded again, and the next call declares that it can work
      // with several open documents.
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      acedRegCmds->addCommand("TOOLBARPROBE", "TBPROBE", "TBPROBE", ACRX_CMD_MODAL, tbProbe);
      acedRegCmds->addCommand("TOOLBARPROBE", "PROBEHELLO", "PROBEHELLO", ACRX_CMD_MODAL, probeHello);
      acedRegCmds->addCommand("TOOLBARPROBE", "PROBEDONE", "PROBEDONE", ACRX_CMD_MODAL, probeDone);
      break;
    case AcRx::kUnloadAppMsg:
      // Only the commands are removed; the toolbars are not touched here.
      acedRegCmds->removeGroup("TOOLBARPROBE");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
