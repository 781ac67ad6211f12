// CValmoPub, the editor: keyword prompts, text typed on the host's command line, zooming and views, a few
// system-variable switches, lineweights, erasing, highlighting and the leader arrow.
#include "ValmoPub.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <aced.h>
#include <acedads.h>
#include <acestext.h>
#include <acutads.h>
#include <afxwin.h>
#include <dbapserv.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include "ValmoEnt.h"

namespace {

const int kKwordSize = 64;  // the keyword buffer of the callers
// Codes in hundredths of a millimetre, so 25 is 0.25 mm. Zero is absent because both conversions
// below deal with it separately.
const int kStandardWeights[] = {5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50, 53,
                                60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Copies at most size - 1 bytes, never splitting a double-byte character.
void CopyBounded(char* pszTo, const char* pszFrom, int iSize) {
  int i = 0;
  while (pszFrom[i] != '\0' && i < iSize - 1) {
    // Bytes from 0x81 up count as lead bytes. The look at the next byte keeps a lead byte standing
    // last in the text from taking the terminator as its trail byte.
    const bool bLead = static_cast<unsigned char>(pszFrom[i]) >= 0x81 && pszFrom[i + 1] != '\0';
    // With a size of 64 and i at 62, the pair would fill bytes 62 and 63, but 63 is kept for the
    // terminator, so the character is dropped whole.
    if (bLead && i + 1 >= iSize - 1) break;
    pszTo[i] = pszFrom[i];
    if (bLead) ++i, pszTo[i] = pszFrom[i];
    ++i;
  }
  pszTo[i] = '\0';
}

// The codes passed here are those of acedTrans: 0 is the world system, 1 the current UCS, 2 the
// display system of the current viewport. A displacement is transformed as a vector, so the
// origins of the two systems do not shift it.
void Trans(const double pt[3], int iFrom, int iTo, bool bDisplacement, double result[3]) {
  resbuf from, to;
  from.restype = to.restype = RTSHORT;
  from.resval.rint = short(iFrom);
  to.resval.rint = short(iTo);
  from.rbnext = to.rbnext = nullptr;
  acedTrans(pt, &from, &to, bDisplacement ? 1 : 0, result);
}

// On failure pt keeps its old contents, so callers put their fallback value into it before the
// call.
bool ReadPoint(const char* name, double pt[3]) {
  resbuf rb;
  if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RTPOINT && rb.restype != RT3DPOINT)) return false;
  for (int i = 0; i < 3; ++i) pt[i] = rb.resval.rpoint[i];
  return true;
}

double ReadReal(const char* name, double dDefault) {
  resbuf rb;
  // The type is checked along with the status because resval is a union: reading the wrong member
  // would give a meaningless number instead of the default.
  return acedGetVar(name, &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : dDefault;
}

int ReadShort(const char* name, int iDefault) {
  resbuf rb;
  return acedGetVar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : iDefault;
}

void SetShort(const char* name, int iValue) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = short(iValue);
  acedSetVar(name, &rb);
}

// The record starts out fresh, so direction, twist and target take its defaults and not those of
// the current view. ArxZoom is the function that carries them over.
int ShowView(AcGePoint3d ptCenter, double dWidth, double dHeight) {
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(ptCenter.x, ptCenter.y));
  view.setWidth(dWidth);
  view.setHeight(dHeight);
  return acedSetCurrentView(&view, nullptr) == Acad::eOk ? 1 : 0;
}

}  // namespace

// Returns 1 with the chosen keyword, or with the default after a plain Enter. Returns 0 on cancel
// or error, and pszResult then holds the default as well, so only the return value tells the cases
// apart. pszResult needs room for 64 bytes.
int CValmoPub::GetKword(char* pszResult, const char* pszPrompt, const char* pszKeywords, char* pszDefault) {
  CopyBounded(pszResult, pszDefault ? pszDefault : "", kKwordSize);
  // The setting counts for the next input call only, so it must stay in front of acedGetKword.
  // Flag 0 allows empty input, which is what makes RTNONE possible.
  acedInitGet(0, pszKeywords);
  char szAnswer[256] = {0};  // room for the longest answer the host takes
  const int iStatus = acedGetKword(pszPrompt, szAnswer);
  if (iStatus == RTNONE) return 1;
  if (iStatus != RTNORM) return 0;
  CopyBounded(pszResult, szAnswer, kKwordSize);
  return 1;
}

// The return value says whether the user answered, and iWindow what was chosen: 1 for Window, 0
// for All or a plain Enter. iWindow is 0 after a cancel too, so test the return value first.
int CValmoPub::IsWinSelection(int& iWindow, char* pszPrompt) {
  iWindow = 0;
  acedInitGet(0, "All Window");
  char szAnswer[256] = {0};
  const int iStatus = acedGetKword(pszPrompt, szAnswer);
  if (iStatus == RTNONE) return 1;
  if (iStatus != RTNORM) return 0;
  // The host hands back the whole keyword even when only its capital letter was typed, so
  // comparing with the full word is enough.
  iWindow = std::strcmp(szAnswer, "Window") == 0 ? 1 : 0;
  return 1;
}

// Nothing is appended to the text, so a command runs only if pszText brings its own space or line
// end. SendMessage returns after the message has been handled, so the buffer need not outlive the
// call.
void CValmoPub::SendAcadCommand(const char* pszText) {
  if (pszText == nullptr) return;
  COPYDATASTRUCT data;
  data.dwData = 1;
  // The terminating zero is counted because the receiver gets a plain block of bytes: "LINE " is
  // sent as 6.
  data.cbData = DWORD(std::strlen(pszText) + 1);
  data.lpData = const_cast<char*>(pszText);
  ::SendMessage(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void CValmoPub::SendAcadCommand(int iChar) {
  const char szText[2] = {char(iChar), '\0'};
  SendAcadCommand(szText);
}

// Takes a centre in UCS coordinates and shows a square around it with a margin of a fifth: a dSize
// of 100 gives a view 120 high and wide. Direction, twist, lens length and target are carried over
// from the current view, while perspective and clipping are switched off.
void CValmoPub::ArxZoom(double ptCenter[3], double dSize) {
  AcDbViewTableRecord view;
  double dir[3] = {0, 0, 1}, wcsDir[3], dcsCenter[3], target[3] = {0, 0, 0}, wcsTarget[3];
  ReadPoint("VIEWDIR", dir);
  Trans(dir, 1, 0, true, wcsDir);
  view.setViewDirection(AcGeVector3d(wcsDir[0], wcsDir[1], wcsDir[2]));
  // A view record wants its centre in display coordinates. The display system of the view still
  // current is the right one, since the new view keeps its direction, target and twist.
  Trans(ptCenter, 1, 2, false, dcsCenter);
  view.setCenterPoint(AcGePoint2d(dcsCenter[0], dcsCenter[1]));
  view.setHeight(dSize * 1.2);
  view.setWidth(dSize * 1.2);
  view.setLensLength(ReadReal("LENSLENGTH", 50.0));
  view.setViewTwist(ReadReal("VIEWTWIST", 0.0));
  view.setPerspectiveEnabled(false);
  view.setFrontClipEnabled(false);
  view.setBackClipEnabled(false);
  view.setFrontClipAtEye(false);
  // With TILEMODE 0, viewport 1 is the layout sheet itself, and a higher number is a model
  // viewport opened in it. The defaults 1 and 2 mean that an unreadable variable leads to model
  // space.
  const bool bPaper = ReadShort("TILEMODE", 1) == 0 && ReadShort("CVPORT", 2) == 1;
  view.setIsPaperspaceView(bPaper);
  view.setFrontClipDistance(bPaper ? 0.0 : ReadReal("FRONTZ", 0.0));
  view.setBackClipDistance(bPaper ? 0.0 : ReadReal("BACKZ", 0.0));
  ReadPoint("TARGET", target);
  Trans(target, 1, 0, false, wcsTarget);
  view.setTarget(AcGePoint3d(wcsTarget[0], wcsTarget[1], wcsTarget[2]));
  acedSetCurrentView(&view, nullptr);
}

// Either pair of opposite corners will do, thanks to fabs. Corners (0,0) and (10,4) give the
// centre (5,2) and a view 15 wide and 6 high.
int CValmoPub::SetCurrentView(AcGePoint3d pt1, AcGePoint3d pt2) {
  return ShowView(AcGePoint3d((pt1.x + pt2.x) / 2, (pt1.y + pt2.y) / 2, 0), std::fabs(pt2.x - pt1.x) * 1.5,
                  std::fabs(pt2.y - pt1.y) * 1.5);
}

int CValmoPub::SetCurrentView(AcGePoint3d ptCenter, double dWidth, double dHeight) {
  return ShowView(ptCenter, dWidth, dHeight);
}

// The centre comes back in world coordinates. The width is derived from the shape of the window: a
// height of 100 on a screen of 800 by 400 gives 200. Values that cannot be read stay 0.
void CValmoPub::GetViewVars(double ptCenter[3], double& dHeight, double& dWidth) {
  ptCenter[0] = ptCenter[1] = ptCenter[2] = 0.0;
  dHeight = dWidth = 0.0;
  double ucsCenter[3] = {0, 0, 0}, screen[3] = {0, 0, 0};
  if (ReadPoint("VIEWCTR", ucsCenter)) Trans(ucsCenter, 1, 0, false, ptCenter);
  dHeight = ReadReal("VIEWSIZE", 0.0);
  // A window of no height has no shape: the view is then as wide as it is high.
  dWidth = ReadPoint("SCREENSIZE", screen) && screen[1] > 0.0 ? dHeight * screen[0] / screen[1] : dHeight;
}

void CValmoPub::SetUcsShow(int iOn) { SetShort("UCSICON", iOn != 0 ? 1 : 0); }

void CValmoPub::SetUiDlgShow(int iOn) { SetShort("FILEDIA", iOn != 0 ? 1 : 0); }

// Both 0 and the default weight (-3) become 0 mm. ByLayer (-1), ByBlock (-2) and codes outside the
// table give -1, which no real width can be.
void CValmoPub::lineWeightTypeToDouble(AcDb::LineWeight lineWeight, double& dMillimetres) {
  const int iCode = int(lineWeight);
  if (iCode == 0 || iCode == -3) {
    dMillimetres = 0.0;
    return;
  }
  const bool bStandard =
      std::find(std::begin(kStandardWeights), std::end(kStandardWeights), iCode) != std::end(kStandardWeights);
  dMillimetres = bStandard ? iCode / 100.0 : -1.0;
}

void CValmoPub::DoubleTolineWeightType(double dMillimetres, AcDb::LineWeight& lineWeight) {
  lineWeight = AcDb::LineWeight(0);
  for (int iCode : kStandardWeights)
    if (dMillimetres == iCode / 100.0) lineWeight = AcDb::LineWeight(iCode);
}

int CValmoPub::EarseEntity(AcDbObjectId id) { return CValmoEnt::DelObj(id); }

// A failure does not stop the loop: the remaining entities are still tried and the result is 0. An
// empty array returns 1.
int CValmoPub::EarseEntity(AcArray<AcDbObjectId>& aryIds) {
  int iResult = 1;
  for (int i = 0; i < aryIds.length(); ++i)
    if (!EarseEntity(aryIds[i])) iResult = 0;
  return iResult;
}

void CValmoPub::highlightEntity(AcDbObjectId id) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForWrite) != Acad::eOk) return;
  pEnt->highlight();
  pEnt->close();
}

int CValmoPub::SetEntDrawOrder(AcDbObjectId, int) { return 0; }

// Positions match, so value i belongs to id i. Old ids hold only while the drawing stays open and
// must not be stored; a handle string is the lasting form.
void CValmoPub::ChangeObjIdArrayToUIntArray(AcArray<AcDbObjectId>& aryIds, CUIntArray& aryValues) {
  aryValues.SetSize(0);
  for (int i = 0; i < aryIds.length(); ++i) aryValues.Add(UINT(aryIds[i].asOldId()));
}

void CValmoPub::DrawArrow(AcGePoint3d ptTip, AcGePoint3d pt2, AcGePoint3d pt3) {
  AcGeVector3d vecDir = pt2 - ptTip;
  // The head is 2 units long: a tip at (0,0) with pt2 at (10,0) puts the base at (2,0). The first
  // segment widens from 0 at the tip to 0.67 there, and the others are plain lines.
  const AcGePoint3d ptBase = ptTip + vecDir.normalize() * 2.0;
  auto* pPline = new AcDbPolyline;
  pPline->addVertexAt(0, AcGePoint2d(ptTip.x, ptTip.y), 0, 0.0, 0.67);
  pPline->addVertexAt(1, AcGePoint2d(ptBase.x, ptBase.y), 0, 0.0, 0.0);
  pPline->addVertexAt(2, AcGePoint2d(pt2.x, pt2.y), 0, 0.0, 0.0);
  pPline->addVertexAt(3, AcGePoint2d(pt3.x, pt3.y), 0, 0.0, 0.0);
  // GetEntCode reads a polyline's thickness as its entity code, so it returns 2600000 for this
  // arrow when asked with kind 4.
  pPline->setThickness(2600000);
  pPline->setColorIndex(6);
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecordPointer pSpace(ACDB_MODEL_SPACE, pDb, AcDb::kForWrite);
  if (pSpace.openStatus() != Acad::eOk) {
    delete pPline;
    return;
  }
  // This call overwrites colour and layer with the drawing's current settings, so both have to be
  // set after it.
  pPline->setDatabaseDefaults(pDb);
  pPline->setColorIndex(6);
  pPline->setLayer("Zyxx");
  // Once appended, the polyline belongs to the database and may only be closed. If the append
  // fails it is still ours and must be deleted.
  if (pSpace->appendAcDbEntity(pPline) == Acad::eOk)
    pPline->close();
  else
    delete pPline;
}

// A disabled window cannot take the keyboard focus, so the focus is set again after the frame has
// been enabled and activated.
void CValmoPub::EnableCAD() {
  CMDIFrameWnd* pFrame = acedGetAcadFrame();
  if (pFrame == nullptr) return;
  const HWND hFrame = pFrame->GetSafeHwnd();
  ::SetFocus(hFrame);
  ::EnableWindow(hFrame, TRUE);
  ::SetActiveWindow(hFrame);
  ::SetFocus(hFrame);
}

void CValmoPub::EnableCadFrame() { EnableCAD(); }

// The signature is that of a callback for executeInApplicationContext, with pPath pointing to a
// char string. In a document context nothing is opened, and the message names the current
// document, not the one asked for.
void CValmoPub::openDocHelper(void* pPath) {
  AcApDocManager* pManager = acDocManager;
  if (pManager->isApplicationContext()) {
    const Acad::ErrorStatus es = pManager->appContextOpenDocument(static_cast<const char*>(pPath));
    if (es != Acad::eOk) acutPrintf("\nERROR: %s\n", acadErrorStatusText(es));
    return;
  }
  AcApDocument* pDoc = pManager->curDocument();
  acutPrintf("\nERROR: in Document context :%s\n", pDoc ? pDoc->fileName() : "");
}

// The codes decide how many lines appear: with three codes and two texts, the third line ends
// after the colon.
void CValmoPub::printInfo(CUIntArray& aryCodes, CStringArray& aryTexts) {
  for (int i = 0; i < aryCodes.GetSize(); ++i)
    acutPrintf("%d:%s\n", int(aryCodes[i]), i < aryTexts.GetSize() ? (LPCSTR)aryTexts[i] : "");
}

// The library must export its function under the plain name Init. A missing export and an Init
// that returns false end in the same message and result.
bool CValmoPub::DllInit(HINSTANCE hModule) {
  typedef bool (*InitFunction)();
  InitFunction pInit = reinterpret_cast<InitFunction>(::GetProcAddress(hModule, "Init"));
  if (pInit != nullptr && pInit()) return true;
  MessageBox(NULL, "数据库初始化错误", NULL, MB_OK);
  return false;
}

// pszVersion may be null. Otherwise it needs at least 16 bytes, 15 for the version text and one
// for the terminator.
void CValmoPub::ShowAbout(char* pszVersion) {
  static const char kVersion[] = "1.0.2006.5.15.1";
  if (pszVersion != nullptr) strcpy(pszVersion, kVersion);
  CString strText;
  strText.Format("Valmo 绘图与编辑辅助库\n版本 %s", kVersion);
  MessageBox(NULL, strText, "关于 Valmo 辅助库", MB_OK);
}
