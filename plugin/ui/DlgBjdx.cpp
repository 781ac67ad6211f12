// The edit-wire dialog: one wire's attributes shown, the ticked ones applied to every collected wire on "确定".
#include "DlgBjdx.h"

#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <commctrl.h>
#include <dbapserv.h>
#include <dbobjptr.h>

#include "CodeTables.h"
#include "DlgLeaderDimSet.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoLockDoc.h"
#include "ValmoModuleRes.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// Limits the arrows of the width and loop spin controls; OnOK does not hold typed text to it.
const int kSpinMax = 100;
const char* const kPickPrompt = "请拾取要编辑的线：";
// The counts x sections the list of counts x sections offers before the descriptions of the code table.
const char* const kFixedSizes[] = {"2x2.5", "3x2.5", "4x2.5", "4x1.5", "4x16", "5x1.5", "4x2.5+2x1.5"};

// The entity's text property, freed as the host asks.
CString takeHostString(char* psz) {
  // The text is copied before the host's string is freed; a null string gives an empty text and
  // nothing to free.
  CString strText = psz != NULL ? psz : "";
  if (psz != NULL) acutDelString(psz);
  return strText;
}

}  // namespace

// Line type, layer and width go from their controls into members as they change, and OnOK applies
// the members. The colour is read from its button only in OnOK, and loop, size and annotation are
// read from their controls in storeWireProps. The buttons have their own IDs, 3 and 4, so the map
// has to lead them to OnOK and OnCancel.
IMPLEMENT_DYNAMIC(CDlgBjdx, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgBjdx, CAcUiDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
ON_BN_CLICKED(IDC_BJDX_LINETYPEBTN, OnLineTypeDialog)
ON_BN_CLICKED(IDC_BJDX_DIMBTN, OnDimDialog)
ON_BN_CLICKED(IDC_BJDX_PICK, OnPick)
ON_BN_CLICKED(IDC_BJDX_CHKLINETYPE, OnChecks)
ON_BN_CLICKED(IDC_BJDX_CHKLAYER, OnChecks)
ON_BN_CLICKED(IDC_BJDX_CHKCOLOR, OnChecks)
ON_BN_CLICKED(IDC_BJDX_CHKWIDTH, OnChecks)
ON_BN_CLICKED(IDC_BJDX_CHKLOOP, OnChecks)
ON_BN_CLICKED(IDC_BJDX_CHKSIZE, OnChecks)
ON_BN_CLICKED(IDC_BJDX_CHKDIM, OnChecks)
ON_EN_CHANGE(IDC_BJDX_LINETYPE, OnChangeLineType)
ON_CBN_SELCHANGE(IDC_BJDX_LAYER, OnSelchangeLayer)
ON_EN_CHANGE(IDC_BJDX_WIDTH, OnChangeWidth)
ON_CBN_SELCHANGE(IDC_BJDX_SIZE, OnSelchangeSize)
ON_BN_CLICKED(IDC_BJDX_OK, OnOK)
ON_BN_CLICKED(IDC_BJDX_CANCEL, OnCancel)
END_MESSAGE_MAP()

CDlgBjdx::CDlgBjdx(AcDbObjectId idLine, CWnd* pParent)
    : CAcUiDialog(IDD_BJDX, pParent),
      m_idLine(idLine),
      m_ids(0, 8),
      m_nColor(VALMO_BTNCOLOR_DEFAULT),
      m_dLineWeight(0.0),
      m_bLineType(0),
      m_bLayer(0),
      m_bColor(0),
      m_bWidth(0),
      m_bLoop(0),
      m_bSpec(0),
      m_bDim(0) {}

CDlgBjdx::~CDlgBjdx() {}

void CDlgBjdx::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BJDX_LINETYPE, m_editLineType);
  DDX_Control(pDX, IDC_BJDX_LAYER, m_cmbLayer);
  DDX_Control(pDX, IDC_BJDX_CHKLINETYPE, m_chkLineType);
  DDX_Control(pDX, IDC_BJDX_CHKLAYER, m_chkLayer);
  DDX_Control(pDX, IDC_BJDX_CHKCOLOR, m_chkColor);
  DDX_Control(pDX, IDC_BJDX_CHKWIDTH, m_chkWidth);
  DDX_Control(pDX, IDC_BJDX_CHKLOOP, m_chkLoop);
  DDX_Control(pDX, IDC_BJDX_CHKSIZE, m_chkSpec);
  DDX_Control(pDX, IDC_BJDX_CHKDIM, m_chkDim);
  DDX_Control(pDX, IDC_BJDX_WIDTH, m_editWidth);
  DDX_Control(pDX, IDC_BJDX_DIM, m_editDim);
  DDX_Control(pDX, IDC_BJDX_SIZE, m_cmbSpec);
  DDX_Control(pDX, IDC_BJDX_PICK, m_btnPick);
  DDX_Check(pDX, IDC_BJDX_CHKLINETYPE, m_bLineType);
  DDX_Check(pDX, IDC_BJDX_CHKLAYER, m_bLayer);
  DDX_Check(pDX, IDC_BJDX_CHKCOLOR, m_bColor);
  DDX_Check(pDX, IDC_BJDX_CHKWIDTH, m_bWidth);
  DDX_Check(pDX, IDC_BJDX_CHKLOOP, m_bLoop);
  DDX_Check(pDX, IDC_BJDX_CHKSIZE, m_bSpec);
  DDX_Check(pDX, IDC_BJDX_CHKDIM, m_bDim);
}

BOOL CDlgBjdx::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the controls; loading the pick button's
  // picture and filling the lists must come after it.
  CAcUiDialog::OnInitDialog();
  m_btnColor.SubclassDlgItem(IDC_BJDX_COLOR, this);
  m_btnPick.AutoLoad();
  // An up-down control starts with a range of 100 down to 0, in which the up arrow counts down;
  // setting 0 to 100 turns it round.
  SendDlgItemMessage(IDC_BJDX_WIDTHSPIN, UDM_SETRANGE32, 0, kSpinMax);
  SendDlgItemMessage(IDC_BJDX_LOOPSPIN, UDM_SETRANGE32, 0, kSpinMax);
  showLine();
  return TRUE;
}

// TRUE keeps the focus in the dialog instead of letting the host's main window take it.
LRESULT CDlgBjdx::OnAcadKeepFocus(WPARAM, LPARAM) { return TRUE; }

void CDlgBjdx::showLine() {
  {
    // The inner block closes the wire before the controls are filled. If it cannot be opened, the
    // members keep their former values and those are shown.
    AcDbEntityPointer pEnt(m_idLine, AcDb::kForRead);
    if (pEnt.openStatus() == Acad::eOk) {
      m_strLineType = takeHostString(pEnt->linetype());
      m_nColor = pEnt->colorIndex();
      m_strLayer = takeHostString(pEnt->layer());
      m_dLineWeight = CValmoEnt::LnWeightToDouble(pEnt->lineWeight());
    }
  }
  m_editLineType.SetWindowText(m_strLineType);
  fillLists();
  m_btnColor.SetColor(m_nColor);
  m_btnColor.Invalidate(TRUE);
  CString strWidth;
  strWidth.Format("%.2lf", m_dLineWeight);
  // Setting the text raises EN_CHANGE, so OnChangeWidth reads the weight back from the two
  // decimals shown.
  m_editWidth.SetWindowText(strWidth);
  UpdateData(FALSE);
}

// A picked wire shows its own lists: they are refilled, not added to.
void CDlgBjdx::fillLists() {
  m_cmbLayer.ResetContent();
  CStringArray layers;
  CValmoLayerOpr::GetAllLayerName(layers, acdbHostApplicationServices()->workingDatabase());
  for (int i = 0; i < layers.GetSize(); ++i) m_cmbLayer.AddString(layers[i]);
  // A layer that is not in the list gives -1, which leaves the box without a selection.
  m_cmbLayer.SetCurSel(m_cmbLayer.FindStringExact(-1, m_strLayer));
  m_cmbSpec.ResetContent();
  for (const char* size : kFixedSizes) m_cmbSpec.AddString(size);
  for (POSITION pos = g_LeaderSpecMap.GetStartPosition(); pos;) {
    CString strCode;
    tagTwDevSpec* pRow = NULL;
    g_LeaderSpecMap.GetNextAssoc(pos, strCode, pRow);
    if (pRow != NULL) m_cmbSpec.AddString(pRow->Desc);
  }
  // The fixed sizes guarantee an entry 0 even when the code table is empty. The box starts on that
  // entry, not on the size stored with the wire.
  m_cmbSpec.SetCurSel(0);
  m_cmbSpec.GetLBText(0, m_strSpec);
}

// Keeps the flags level with the boxes at each click. Otherwise the UpdateData(FALSE) in showLine
// would undo the user's ticks after a pick.
void CDlgBjdx::OnChecks() { UpdateData(TRUE); }

void CDlgBjdx::OnChangeLineType() { m_editLineType.GetWindowText(m_strLineType); }

void CDlgBjdx::OnSelchangeLayer() {
  const int sel = m_cmbLayer.GetCurSel();
  if (sel >= 0) m_cmbLayer.GetLBText(sel, m_strLayer);
}

void CDlgBjdx::OnChangeWidth() {
  CString strWidth;
  m_editWidth.GetWindowText(strWidth);
  // Text that does not start with a number counts as 0: "0.35" gives 0.35, "abc" or an empty box
  // 0.
  m_dLineWeight = atof(strWidth);
}

void CDlgBjdx::OnSelchangeSize() {
  const int sel = m_cmbSpec.GetCurSel();
  // Taken from the list entry because the box's own text is not yet updated when CBN_SELCHANGE
  // arrives.
  if (sel >= 0) m_cmbSpec.GetLBText(sel, m_strSpec);
}

void CDlgBjdx::OnLineTypeDialog() {
  AcDbObjectId idOld;
  {
    AcDbEntityPointer pEnt(m_idLine, AcDb::kForRead);
    if (pEnt.openStatus() == Acad::eOk) idOld = pEnt->linetypeId();
  }
  char* pszName = NULL;
  AcDbObjectId idNew;
  // A cancelled dialog leaves the line type as it was.
  if (!acedLinetypeDialog(idOld, true, pszName, idNew)) return;
  m_editLineType.SetWindowText(takeHostString(pszName));  // its change notice takes the name
}

void CDlgBjdx::OnDimDialog() {
  CValmoModuleRes resources;
  CDlgLeaderDimSet dlg(NULL);
  if (dlg.DoModal() == IDOK) m_editDim.SetWindowText(dlg.m_strDimText);
}

void CDlgBjdx::OnPick() {
  // Hides the dialog while the user picks; each way out must then call CancelEditorCommand or
  // CompleteEditorCommand to bring it back.
  BeginEditorCommand();
  ads_name ent;
  ads_point pt;
  if (acedEntSel(kPickPrompt, ent, pt) != RTNORM) {
    CancelEditorCommand();
    return;
  }
  CompleteEditorCommand();
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk) return;
  // Only an entity with data under kValmo is accepted. The list is fetched just to see whether it
  // exists, so it is released at once.
  resbuf* pData = CValmoXData::GetXDataRb(id, CValmoDevKeys::kValmo);
  if (pData == NULL) return;
  acutRelRb(pData);
  // The picked wire only changes what is shown; OnOK still writes to the wires in m_ids.
  m_idLine = id;
  showLine();
}

bool CDlgBjdx::storeWireProps(AcDbObjectId id) {
  CString strLoop, strSize, strDim;
  GetDlgItemText(IDC_BJDX_LOOP, strLoop);
  m_cmbSpec.GetWindowText(strSize);
  m_editDim.GetWindowText(strDim);
  const struct {
    int bChange;
    const char* name;
    CString value;
  } props[] = {{m_bLoop, VALMO_BJDX_LOOP_PROP, strLoop},
               {m_bSpec, VALMO_BJDX_SIZE_PROP, strSize},
               {m_bDim, VALMO_BJDX_DIM_PROP, strDim}};
  bool bAll = true;
  // A failed property does not stop the others: with "回路" and "标注" ticked and "回路" failing, "标注"
  // is still written and the result is false.
  for (const auto& prop : props) {
    if (!prop.bChange) continue;
    struFontMod style;
    CString strApp = CString(CValmoPropDef::kDevPropPrefix) + prop.name;
    struFontMod stored;
    // The stored format is kept and only the value replaced; a wire without the property gets the
    // default format.
    if (CValmoDevPub::getDevPropModFromXData(id, strApp, stored)) style = stored;
    style.strValue = prop.value;
    if (CValmoDevPub::setDevPropModXData(id, prop.name, style)) continue;
    acutPrintf(VALMO_BJDX_WRITE_ERROR, prop.name);
    bAll = false;
  }
  return bAll;
}

void CDlgBjdx::OnOK() {
  UpdateData(TRUE);
  if (m_bColor) m_nColor = m_btnColor.GetColor();
  AcDb::LineWeight weight = AcDb::kLnWt000;
  CValmoPub::DoubleTolineWeightType(m_dLineWeight, weight);
  // Held to the end of the function, so it spans the changes to the entities and to their
  // properties.
  CValmoLockDoc lock;
  for (int i = 0; i < m_ids.length(); ++i) {
    {
      // The block closes the wire before storeWireProps goes to the same object by its ID.
      AcDbEntityPointer pEnt(m_ids[i], AcDb::kForWrite);
      if (pEnt.openStatus() != Acad::eOk) continue;  // a wire that cannot be changed is passed over
      if (m_bLayer) pEnt->setLayer(m_strLayer, true);
      if (m_bColor) pEnt->setColorIndex((Adesk::UInt16)m_nColor, true);
      if (m_bLineType) pEnt->setLinetype(m_strLineType, true);
      if (m_bWidth) pEnt->setLineWeight(weight, true);
    }
    storeWireProps(m_ids[i]);
  }
  EndDialog(IDOK);
}
