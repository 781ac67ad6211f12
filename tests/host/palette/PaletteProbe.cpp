// A plug-in for the host's palette tests: PROBEPAL makes a palette set of two tabs of thumbnails, docks it at the
// frame's left edge and shows it; a thumbnail click sends the cancel character and "PROBESAID  " to the host, as
// the block palette does; PROBEHIDE hides it, PROBEFLOAT floats it, PROBEWAIT waits for a text, PROBENEXT marks
// the script's next line, PROBEIMAGE decodes an image with GDI+. What the palettes see is printed on the command line.
#include <cstring>
#include <string>

#include "accmd.h"
#include "acdocman.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "aduiPaletteSet.h"
#include "gdiplus.h"
#include "rxdlinkr.h"

namespace {

const int kThumbWidth = 60, kThumbHeight = 30, kThumbStep = 70, kThumbTop = 35;
const DWORD kSetStyle = PSS_AUTO_ROLLUP | PSS_PROPERTIES_MENU | PSS_CLOSE_BUTTON | PSS_EDIT_NAME;
const ULONG_PTR kTypedText = 1;

// The thumbnails of the first tab send through the frame's WM_COPYDATA, those of the second as a command string of
// the document.
void sendToDocument(const char* text) { acDocManager->sendStringToExecute(curDoc(), text); }

void sendToFrame(const char* text) {
  COPYDATASTRUCT data{kTypedText, DWORD(std::strlen(text) + 1), const_cast<char*>(text)};
  ::SendMessage(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

class Thumb : public CStatic {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    CString name;
    if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE) GetWindowText(name);
    if (message == WM_MOUSEMOVE) acutPrintf("\n[hover %s]", (LPCSTR)name);
    if (message == WM_LBUTTONDOWN) {
      acutPrintf("\n[clicked %s]", (LPCSTR)name);
      void (*send)(const char*) = name.Left(1) == "B" ? sendToDocument : sendToFrame;
      send("\x03");
      send("PROBESAID  ");
    }
    return CStatic::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override { delete this; }
};

class Tab : public CAdUiPalette {
 public:
  int createdWidth = -1;  // the width of its first WM_SIZE

  void addThumbs(const char* const* names, int count) {
    for (int i = 0; i < count; ++i) {
      const int x = (i % 3) * kThumbStep, y = kThumbTop + (i / 3) * kThumbStep;
      (new Thumb)->Create(names[i], WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER,
                          CRect(x, y, x + kThumbWidth, y + kThumbHeight), this);
    }
  }

  BOOL OnSetActive() override {
    acutPrintf("\n[tab %s active]", (LPCSTR)GetName());
    return CAdUiPalette::OnSetActive();
  }
  // As the block palette answers: the tab takes the focus only while its set floats.
  BOOL CanFrameworkTakeFocus() override { return GetPaletteSet()->IsFloating(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SIZE && createdWidth < 0) createdWidth = LOWORD(lParam);
    if (message == WM_ERASEBKGND) {
      CRect client;
      GetClientRect(&client);
      ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
      return TRUE;
    }
    return CAdUiPalette::WindowProc(message, wParam, lParam);
  }
};

class ProbeSet : public CAdUiPaletteSet {
 public:
  CSize GetMinimumSize() override { return CSize(100, 100); }
  CSize GetMaximumSize() override { return CSize(400, 400); }
};

ProbeSet* paletteSet = nullptr;
Tab* tabs[2] = {nullptr, nullptr};

void addTab(int index, const char* name, const char* const* thumbs, int count) {
  Tab* tab = new Tab;
  tab->Create(WS_CHILD | WS_VISIBLE, name, paletteSet, PS_EDIT_NAME);
  tab->addThumbs(thumbs, count);
  paletteSet->AddPalette(tab);
  tabs[index] = tab;
  acutPrintf("\n[%s made %d wide]", name, tab->createdWidth);
}

void makePalette() {
  paletteSet = new ProbeSet;
  paletteSet->Create("探针面板", WS_DLGFRAME, CRect(0, 0, 270, 500), acedGetAcadFrame(), kSetStyle);
  const char* const first[] = {"A1", "A2", "接入交换机", "A4"};
  const char* const second[] = {"B1", "B2"};
  addTab(0, "甲组", first, 4);
  addTab(1, "乙组", second, 2);
  acutPrintf("\n[floating %d]", paletteSet->IsFloating());
}

void showPalette() {
  if (paletteSet == nullptr) makePalette();
  paletteSet->EnableDocking(CBRS_ALIGN_ANY);
  paletteSet->RestoreControlBar(AFX_IDW_DOCKBAR_LEFT, nullptr);
  acedGetAcadFrame()->ShowControlBar(paletteSet, TRUE, FALSE);
  CRect drawing;
  acedGetAcadDwgView()->GetParent()->GetWindowRect(&drawing);
  acedGetAcadFrame()->ScreenToClient(&drawing);
  acutPrintf("\n[docked %d, drawing window from x %d]", !paletteSet->IsFloating(), int(drawing.left));
}

void hidePalette() {
  if (paletteSet == nullptr) return;
  acedGetAcadFrame()->ShowControlBar(paletteSet, FALSE, FALSE);
  CRect drawing;
  acedGetAcadDwgView()->GetParent()->GetWindowRect(&drawing);
  acedGetAcadFrame()->ScreenToClient(&drawing);
  acutPrintf("\n[hidden, drawing window from x %d]", int(drawing.left));
}

void floatPalette() {
  if (paletteSet == nullptr) return;
  paletteSet->RestoreControlBar(AFX_IDW_DOCKBAR_FLOAT, nullptr);
  acutPrintf("\n[floating %d]", paletteSet->IsFloating());
}

void said() {
  char answer[256] = "";
  const int status = acedGetString(0, "\nMore: ", answer);
  acutPrintf("\n[said, answered %d \"%s\"]", status == RTNORM ? 1 : 0, answer);
}

void wait() {
  char answer[256] = "";
  if (acedGetString(0, "\nWait: ", answer) == RTNORM)
    acutPrintf("\n[waited for \"%s\"]", answer);
  else
    acutPrintf("\n[wait cancelled]");
}

void next() { acutPrintf("\n[next]"); }

// Decodes an image with GDI+, which the plug-in does not start: the host has.
void image() {
  char path[256] = "";
  if (acedGetString(0, "\nImage: ", path) != RTNORM) return;
  WCHAR wide[256] = {};
  ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 256);
  Gdiplus::Image bitmap(wide);
  acutPrintf("\n[image status %d, %u by %u]", int(bitmap.GetLastStatus()), bitmap.GetWidth(), bitmap.GetHeight());
}

void addCommand(const char* name, AcRxFunctionPtr function) {
  acedRegCmds->addCommand("PALETTEPROBE", name, name, ACRX_CMD_MODAL, function);
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      addCommand("PROBEPAL", showPalette);
      addCommand("PROBEHIDE", hidePalette);
      addCommand("PROBEFLOAT", floatPalette);
      addCommand("PROBESAID", said);
      addCommand("PROBEWAIT", wait);
      addCommand("PROBENEXT", next);
      addCommand("PROBEIMAGE", image);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("PALETTEPROBE");
      if (paletteSet != nullptr) paletteSet->DestroyWindow();
      for (Tab*& tab : tabs) {
        delete tab;
        tab = nullptr;
      }
      delete paletteSet;
      paletteSet = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
