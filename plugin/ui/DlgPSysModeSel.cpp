// The system-diagram options: section planToSys of the settings gives the first values; the radio buttons choose
// the layout mode, "图幅" which size boxes are open and whether the diagram fills the sheet, "拾取范围" measures a
// picked rectangle or frame, the device scale box sets the device scale as soon as it holds one, and "确定" takes
// every box in turn.
#include "DlgPSysModeSel.h"

#include <acedads.h>
#include <acutads.h>

#include <cmath>
#include <cstdlib>

#include "DlgItemText.h"
#include "DlgPaletteProp.h"
#include "GloableVar.h"
#include "LayoutDlgFrame.h"
#include "ValmoDevKeys.h"
#include "ValmoDlgPick.h"
#include "ValmoEnt.h"
#include "ValmoSysVar.h"
#include "ValmoXData.h"

namespace {

// INSUNITS of a drawing in millimetres; its sizes are shown in metres.
const int kInsUnitsMillimetres = 4;
const double kMetresPerMillimetre = 0.001;

CString twoPlaces(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
}

// The box's text as it stands when it reads as the number taken, else the number itself.
CString settingText(CString text, double value) {
  text.Trim(" \t");
  if (atof(text) == value) return text;
  CString exact;
  exact.Format("%.15g", value);
  return exact;
}

bool isSystemEntity(AcDbObjectId id) {
  resbuf* items = CValmoXData::GetXDataRb(id, CValmoDevKeys::kValmo);
  if (items == NULL) return false;
  acutRelRb(items);
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPSysModeSel, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgPSysModeSel, CAcUiDialog)
ON_BN_CLICKED(IDC_PSYSMODE_UP, OnUp)
ON_BN_CLICKED(IDC_PSYSMODE_SYMMETRIC, OnSymmetric)
ON_BN_CLICKED(IDC_PSYSMODE_LASTCOL, OnLastColumn)
ON_BN_CLICKED(IDC_PSYSMODE_TUFU, OnTufu)
ON_BN_CLICKED(IDC_PSYSMODE_PICKFRAME, OnPickFrame)
ON_BN_CLICKED(IDC_PSYSMODE_CHILDLINK, OnChildLink)
ON_BN_CLICKED(IDC_PSYSMODE_PARENTLINK, OnParentLink)
ON_EN_CHANGE(IDC_PSYSMODE_DEVSCALE, OnChangeDevScale)
ON_BN_CLICKED(IDC_PSYSMODE_PICK, OnPickRange)
END_MESSAGE_MAP()

CDlgPSysModeSel::CDlgPSysModeSel(CWnd* pParent)
    : CAcUiDialog(IDD_PSYSMODESEL, pParent),
      m_nUp(0),
      m_dRowDis(0),
      m_dColDis(0),
      m_dSheetHei(0),
      m_dSheetWid(0),
      m_bPickFrame(0),
      m_bTufu(0),
      m_bParentLink(0),
      m_bChildLink(0),
      m_bShowing(false) {}

CDlgPSysModeSel::~CDlgPSysModeSel() {}

void CDlgPSysModeSel::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PSYSMODE_UP, m_rdoUp);
  DDX_Control(pDX, IDC_PSYSMODE_ROWDIS, m_editRowDis);
  DDX_Control(pDX, IDC_PSYSMODE_COLDIS, m_editColDis);
  DDX_Control(pDX, IDC_PSYSMODE_DEVSCALE, m_editDevScale);
  DDX_Control(pDX, IDC_PSYSMODE_SHEETWID, m_editSheetWid);
  DDX_Control(pDX, IDC_PSYSMODE_SHEETHEI, m_editSheetHei);
  DDX_Control(pDX, IDC_PSYSMODE_PICKFRAME, m_chkPickFrame);
  DDX_Control(pDX, IDC_PSYSMODE_CHILDLINK, m_chkChildLink);
  DDX_Control(pDX, IDC_PSYSMODE_PARENTLINK, m_chkParentLink);
  DDX_Control(pDX, IDC_PSYSMODE_TUFU, m_chkTufu);
}

BOOL CDlgPSysModeSel::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  m_bShowing = true;
  m_nUp = CLayoutDlgFrame::ReadIntSetting(VALMO_PLANTOSYS_SECTION, VALMO_PLANTOSYS_UP, "1");
  if (m_nUp < VALMO_PSYSMODE_MODE_UP || m_nUp > VALMO_PSYSMODE_MODE_LASTCOL) m_nUp = VALMO_PSYSMODE_MODE_UP;
  checkMode();
  const int tufu = CLayoutDlgFrame::ReadIntSetting(VALMO_PLANTOSYS_SECTION, VALMO_PLANTOSYS_TUFU, "0");
  m_chkTufu.SetCheck(tufu != 0 ? BST_CHECKED : BST_UNCHECKED);
  enableSizeBoxes();
  const CString rowDis = CLayoutDlgFrame::ReadSetting(VALMO_PLANTOSYS_SECTION, VALMO_PLANTOSYS_ROWDIS, "20");
  SetDlgItemText(IDC_PSYSMODE_ROWDIS, rowDis);
  m_dRowDis = atof(rowDis);
  const CString colDis = CLayoutDlgFrame::ReadSetting(VALMO_PLANTOSYS_SECTION, VALMO_PLANTOSYS_COLDIS, "20");
  SetDlgItemText(IDC_PSYSMODE_COLDIS, colDis);
  m_dColDis = atof(colDis);
  m_strShownScale = twoPlaces(g_CGloableVar.devScale);
  SetDlgItemText(IDC_PSYSMODE_DEVSCALE, m_strShownScale);
  SetDlgItemText(IDC_PSYSMODE_SHEETWID, twoPlaces(m_dSheetWid));
  SetDlgItemText(IDC_PSYSMODE_SHEETHEI, twoPlaces(m_dSheetHei));
  m_chkChildLink.SetCheck(BST_UNCHECKED);
  m_chkParentLink.SetCheck(BST_UNCHECKED);
  m_bChildLink = 0;
  m_bParentLink = 0;
  m_bShowing = false;
  return TRUE;
}

void CDlgPSysModeSel::checkMode() {
  CheckDlgButton(IDC_PSYSMODE_UP, m_nUp == VALMO_PSYSMODE_MODE_UP ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PSYSMODE_SYMMETRIC, m_nUp == VALMO_PSYSMODE_MODE_SYMMETRIC ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PSYSMODE_LASTCOL, m_nUp == VALMO_PSYSMODE_MODE_LASTCOL ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgPSysModeSel::OnUp() {
  if (IsDlgButtonChecked(IDC_PSYSMODE_UP) == BST_CHECKED) m_nUp = VALMO_PSYSMODE_MODE_UP;
}

void CDlgPSysModeSel::OnSymmetric() {
  if (IsDlgButtonChecked(IDC_PSYSMODE_SYMMETRIC) == BST_CHECKED) m_nUp = VALMO_PSYSMODE_MODE_SYMMETRIC;
}

void CDlgPSysModeSel::OnLastColumn() {
  if (IsDlgButtonChecked(IDC_PSYSMODE_LASTCOL) == BST_CHECKED) m_nUp = VALMO_PSYSMODE_MODE_LASTCOL;
}

// The sheet size or the spacing: one pair of boxes is open at a time.
void CDlgPSysModeSel::enableSizeBoxes() {
  const BOOL bySheet = m_chkTufu.GetCheck() == BST_CHECKED;
  GetDlgItem(IDC_PSYSMODE_ROWDIS)->EnableWindow(!bySheet);
  GetDlgItem(IDC_PSYSMODE_COLDIS)->EnableWindow(!bySheet);
  GetDlgItem(IDC_PSYSMODE_SHEETWID)->EnableWindow(bySheet);
  GetDlgItem(IDC_PSYSMODE_SHEETHEI)->EnableWindow(bySheet);
}

void CDlgPSysModeSel::OnTufu() { enableSizeBoxes(); }

void CDlgPSysModeSel::OnPickFrame() {
  m_bPickFrame = m_chkPickFrame.GetCheck() == BST_CHECKED ? 1 : 0;
  if (m_bPickFrame) m_chkTufu.SetCheck(BST_CHECKED);
  enableSizeBoxes();
}

void CDlgPSysModeSel::OnChildLink() { m_bChildLink = m_chkChildLink.GetCheck() == BST_CHECKED ? 1 : 0; }

void CDlgPSysModeSel::OnParentLink() { m_bParentLink = m_chkParentLink.GetCheck() == BST_CHECKED ? 1 : 0; }

// A number above 0 is the device scale from now on; a number of 0 or less is passed over (it may be the start of
// one being typed) and "确定" refuses it.
void CDlgPSysModeSel::OnChangeDevScale() {
  if (m_bShowing || m_editDevScale.GetSafeHwnd() == NULL) return;
  double scale = 0;
  if (!readBox(m_editDevScale, scale)) {
    acedAlert(VALMO_PSYSMODE_BAD_DEVSCALE);
    return;
  }
  if (scale <= 0) return;
  const CString text = itemText(this, IDC_PSYSMODE_DEVSCALE);
  g_CGloableVar.devScale = float(scale);
  CLayoutDlgFrame::WriteSetting(VALMO_PLAN_SECTION, VALMO_PLAN_DEVSCALE, settingText(text, scale));
}

BOOL CDlgPSysModeSel::pickRectangle(double& width, double& height) {
  ads_point from, to;
  if (acedGetPoint(NULL, "\n" VALMO_PSYSMODE_RECT_FROM, from) != RTNORM) return FALSE;
  if (acedGetCorner(from, "\n" VALMO_PSYSMODE_RECT_TO, to) != RTNORM) return FALSE;
  width = std::fabs(to[X] - from[X]);
  height = std::fabs(to[Y] - from[Y]);
  int insUnits = 0;
  if (CValmoSysVar::Get("INSUNITS", insUnits) && insUnits == kInsUnitsMillimetres) {
    width *= kMetresPerMillimetre;
    height *= kMetresPerMillimetre;
  } else {
    acutPrintf("\n%s", VALMO_PSYSMODE_NOT_MM);
  }
  return TRUE;
}

CDlgPSysModeSel::FramePick CDlgPSysModeSel::pickFrame(double& width, double& height) {
  ads_name picked;
  ads_point at;
  if (acedEntSel("\n" VALMO_PSYSMODE_PICK_FRAME, picked, at) != RTNORM) return kPickFailed;
  AcDbObjectId id;
  if (acdbGetObjectId(id, picked) != Acad::eOk || !isSystemEntity(id)) return kNotAFrame;
  return CValmoEnt::getWidthAndHeightFromBlkRef(id, width, height) ? kFramePicked : kNoExtents;
}

// A failed pick leaves the boxes as they were; so does an entity that is no frame of the system.
void CDlgPSysModeSel::OnPickRange() {
  double width = 0, height = 0;
  FramePick result = kFramePicked;
  {
    CValmoDlgPick pick(*this);
    if (m_bPickFrame == 0) {
      if (!pickRectangle(width, height)) return;
    } else {
      result = pickFrame(width, height);
      if (result == kPickFailed) return;
    }
    pick.Complete();
  }
  if (result == kNoExtents) acedAlert(VALMO_PSYSMODE_FRAME_FAILED);
  if (result != kFramePicked) return;
  SetDlgItemText(IDC_PSYSMODE_SHEETWID, twoPlaces(width));
  SetDlgItemText(IDC_PSYSMODE_SHEETHEI, twoPlaces(height));
}

// The number as the box validates it: in the drawing's units.
BOOL CDlgPSysModeSel::readBox(CAcUiNumericEdit& box, double& value) {
  CString text;
  box.GetWindowText(text);
  text.Trim(" \t");
  ads_real read = 0;
  if (!box.Validate() || acdbDisToF(text, -1, &read) != RTNORM) return FALSE;
  value = read;
  return TRUE;
}

BOOL CDlgPSysModeSel::takeBox(CAcUiNumericEdit& box, const char* alert, double& value) {
  if (readBox(box, value)) return TRUE;
  acedAlert(alert);
  if (box.IsWindowEnabled()) GotoDlgCtrl(&box);
  return FALSE;
}

// The box as first shown keeps the device scale exactly; a new text must be a number above 0.
BOOL CDlgPSysModeSel::takeDevScale() {
  if (itemText(this, IDC_PSYSMODE_DEVSCALE) == m_strShownScale && g_CGloableVar.devScale > 0) return TRUE;
  double scale = 0;
  if (!takeBox(m_editDevScale, VALMO_PSYSMODE_BAD_SCALE, scale)) return FALSE;
  if (scale <= 0) {
    acedAlert(VALMO_PSYSMODE_BAD_SCALE);
    GotoDlgCtrl(&m_editDevScale);
    return FALSE;
  }
  g_CGloableVar.devScale = float(scale);
  return TRUE;
}

// Box by box; the first refused stops "确定" with what was taken before it.
void CDlgPSysModeSel::OnOK() {
  if (!takeBox(m_editRowDis, VALMO_PSYSMODE_BAD_ROWDIS, m_dRowDis)) return;
  CLayoutDlgFrame::WriteSetting(VALMO_PLANTOSYS_SECTION, VALMO_PLANTOSYS_ROWDIS,
                                settingText(itemText(this, IDC_PSYSMODE_ROWDIS), m_dRowDis));
  if (!takeBox(m_editColDis, VALMO_PSYSMODE_BAD_COLDIS, m_dColDis)) return;
  CLayoutDlgFrame::WriteSetting(VALMO_PLANTOSYS_SECTION, VALMO_PLANTOSYS_COLDIS,
                                settingText(itemText(this, IDC_PSYSMODE_COLDIS), m_dColDis));
  if (!takeDevScale()) return;
  if (!takeBox(m_editSheetHei, VALMO_PSYSMODE_BAD_SHEETHEI, m_dSheetHei)) return;
  if (!takeBox(m_editSheetWid, VALMO_PSYSMODE_BAD_SHEETWID, m_dSheetWid)) return;
  // Taken for this diagram only: the next opening starts from planToSys/tufu again.
  m_bTufu = m_chkTufu.GetCheck() == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
