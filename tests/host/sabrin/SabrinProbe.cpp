// A plug-in for the end-to-end tests of the command plug-in. "LINKPORTS" prints where the core finds every device's
// ports, which the drawing does not hold. "FRAMEICON" writes the big icon on the host's frame and the icon 220 of
// Sabrin.arx to two pictures, for a test in another process, which cannot see a window's icon.
#include <afxwin.h>

#include <string>

#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "pfcapture.h"
#include "pfpath.h"
#include "windows.h"

#include "ProbePortListing.h"

namespace {

// Writes the icon's colour bitmap to the picture; its size, or "none" when there is no icon to write.
CString sabrinProbeWriteIcon(HICON icon, const CString& hostFile) {
  ICONINFO info = {};
  if (icon == NULL || !GetIconInfo(icon, &info) || info.hbmColor == NULL) return "none";
  BITMAP bitmap = {};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  const BOOL written = PfSaveBitmapPng(info.hbmColor, hostFile);
  DeleteObject(info.hbmColor);
  if (info.hbmMask != NULL) DeleteObject(info.hbmMask);
  CString size;
  size.Format("%ldx%ld%s", (long)bitmap.bmWidth, (long)bitmap.bmHeight, written ? "" : " unwritten");
  return size;
}

// Asks for a folder (Z:\...); writes frame-icon.png and sabrin-220.png there and prints the frame's handle with
// both sizes.
void sabrinProbeFrameIcon() {
  char folder[260] = "";
  if (acedGetString(0, "\nFolder: ", folder) != RTNORM) return;
  std::string host;
  if (!PfHostPath(folder, host)) return;
  HWND frame = adsw_acadMainWnd();
  const HICON shown = (HICON)SendMessageA(frame, WM_GETICON, ICON_BIG, 0);
  const HMODULE sabrin = GetModuleHandleA("Sabrin.arx");
  const HICON own = sabrin == NULL ? NULL : LoadIconA(sabrin, MAKEINTRESOURCEA(220));
  const CString shownSize = sabrinProbeWriteIcon(shown, (host + "/frame-icon.png").c_str());
  const CString ownSize = sabrinProbeWriteIcon(own, (host + "/sabrin-220.png").c_str());
  acutPrintf("\n[frameicon] %p frame %s sabrin %s", (void*)frame, (LPCSTR)shownSize, (LPCSTR)ownSize);
}

class CSabrinProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("SABRINPROBE", "LINKPORTS", "LINKPORTS", ACRX_CMD_MODAL, ProbePrintPorts);
    acedRegCmds->addCommand("SABRINPROBE", "FRAMEICON", "FRAMEICON", ACRX_CMD_MODAL, sabrinProbeFrameIcon);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acedRegCmds->removeGroup("SABRINPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(CSabrinProbeApp)
