// The attribute editing dialog: the style fields of the chosen property, the labels shown over the device's
// preview, added and removed by clicks, and the groups of properties. Writing on OK is in DlgPropEditWrite.cpp.
#include "DlgPropEdit.h"

#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbmtext.h>
#include <dbobjptr.h>
#include <dbpl.h>

#include "CodeTables.h"
#include "Geo.h"
#include "PreviewClicks.h"
#include "ValmoBtnBlkView.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoLinePub.h"
#include "ValmoTxtStyle.h"
#include "ValmoXData.h"

namespace {

// Fills the style fields from the chosen property's record on the device, or from a default style,
// and reads them back into a struFontMod when a click in the preview adds a label. The shown
// labels live outside the database in parallel arrays of entity, record and property, one set for
// single-line and one for multi-line text, and the dialog frees them itself. The property combo is
// filled and its first item shown in OnInitDialog, and later changes go through OnSelchangeProp,
// which also gathers groups. What a click does depends on the add and delete buttons.
const char* const kHorNames[] = {"左对齐", "中心对齐", "右对齐", "两端对齐", "居中对齐", "自适应对正"};
// The position of a name in this array or in kHorNames is its alignment code, so the order must
// stay: 顶部对齐 is 3. 居中对齐 is in both arrays, as 4 in kHorNames and as 2 here, so a lookup must be
// given the right one.
const char* const kVerNames[] = {"基线对齐", "底部对齐", "居中对齐", "顶部对齐"};
const char* const kSampleText = "示例文字";
const char* const kStyleSample = "属性示例";
const char* const kNewStyleFont = "宋体";
const int kDefaultFontId = 0;
const double kPickTolerance = 1e-6;

// The inverse of selectCode. A name that is not in the array gives -1, and so does the empty text
// of a combo with nothing selected.
template <size_t N>
int codeOfName(const char* const (&names)[N], const CString& strName) {
  for (size_t i = 0; i < N; ++i) {
    if (strName == names[i]) return int(i);
  }
  return -1;
}

template <size_t N>
void fillNames(CComboBox& combo, const char* const (&names)[N]) {
  for (const char* name : names) combo.AddString(name);
}

template <size_t N>
void selectCode(CComboBox& combo, const char* const (&names)[N], int code) {
  // The item is found by its text and not by using the code as a list index, so the order of the
  // list does not matter. A code outside the array, such as 6 for kHorNames, clears the selection.
  combo.SetCurSel(code >= 0 && code < int(N) ? combo.FindStringExact(-1, names[code]) : -1);
}

CString windowText(const CWnd& wnd) {
  CString strText;
  wnd.GetWindowText(strText);
  return strText;
}

// Reads the list item, not the edit box, and gives an empty text when nothing is selected.
CString selectedText(CComboBox& combo) {
  CString strText;
  const int sel = combo.GetCurSel();
  if (sel >= 0) combo.GetLBText(sel, strText);
  return strText;
}

// Selects the name, adding it to the list when the list lacks it.
void selectAdding(CComboBox& combo, const CString& strName) {
  int item = combo.FindStringExact(-1, strName);
  if (item < 0 && !strName.IsEmpty()) item = combo.AddString(strName);
  // For an empty name that the list lacks, the item is still -1, which clears the selection.
  combo.SetCurSel(item);
}

// Setting the text raises EN_CHANGE, so the field's OnChange handler also runs for values the
// dialog fills in itself.
void setReal(CWnd& wnd, double value) {
  CString strText;
  strText.Format("%.2f", value);
  wnd.SetWindowText(strText);
}

// Unit -1 makes acdbDisToF read by the drawing's current linear units. The value is written only
// on success, so after a failure the caller's old one stands.
bool readDistance(CAcUiNumericEdit& edit, double& value) {
  ads_real read = 0.0;
  if (!edit.Validate() || acdbDisToF(windowText(edit), -1, &read) != RTNORM) return false;
  value = read;
  return true;
}

// The style of the code table's default row, or the record's defaults when the table lacks it.
struFontMod defaultStyle(const CString& strValue) {
  struFontMod mod;
  tagTwFont* pFont = NULL;
  if (g_FontMap.Lookup(kDefaultFontId, pFont) && pFont != NULL) {
    mod.dHeight = pFont->HEIGHT;
    mod.dWidth = pFont->WIDTH;
    mod.dWidFactor = pFont->FACTOR;
    mod.dRotation = pFont->ROT;
    mod.iColor = pFont->COLOR;
    mod.iHorMode = pFont->HOR;
    mod.iVerMode = pFont->VER;
    // The code table holds its flags as text, and only a capital "T" counts as set.
    mod.bIsSingleText = CString(pFont->ISSINGLETEXT) == "T";
    mod.bIsShow = CString(pFont->ISSHOW) == "T";
    mod.bIsBlkAtt = CString(pFont->ISBLKATT) == "T";
    mod.strLayer = pFont->LAYER;
    mod.strStyle = pFont->STYLE;
    mod.strValue = strValue;
  }
  return mod;
}

// Runs for preview labels too, so a text style that is missing is created as soon as a label needs
// it, before OK.
AcDbObjectId styleId(const CString& strStyle) {
  AcDbObjectId id;
  if (!CValmoTxtStyle::getTextStyle(strStyle, id)) id = CValmoTxtStyle::CreateTextStyle(strStyle, kNewStyleFont, "");
  return id;
}

// A label entity of the record, outside the database, at the drawing point.
AcDbEntity* makeLabel(const struFontMod& mod, const AcGePoint3d& pt, const CString& strText) {
  const AcDbObjectId idStyle = styleId(mod.strStyle);
  // Single-line text takes the two alignment codes, the width and the width factor. Multi-line
  // text takes none of these and is placed by iAttachment.
  if (mod.bIsSingleText)
    return CValmoEnt::CreateTextNoAdd(pt, strText, mod.iHorMode, mod.iVerMode, mod.dHeight, mod.dWidFactor,
                                      mod.dRotation, mod.dWidth, (Adesk::UInt16)mod.iColor, mod.strLayer, idStyle);
  return CValmoEnt::CreateMTextNoAdd(pt, strText, mod.iAttachment, mod.dHeight, mod.dRotation,
                                     (Adesk::UInt16)mod.iColor, mod.strLayer, idStyle);
}

// The test is on the box around the entity, so a label turned by 45 degrees is also hit in the
// corners of that box, beside its letters. An entity without extents is not hit.
bool contains(AcDbEntity* pEnt, const AcGePoint3d& pt) {
  AcDbExtents ext;
  return pEnt != NULL && pEnt->getGeomExtents(ext) == Acad::eOk && CGeo::PointInRect(pt, ext, kPickTolerance);
}

// A box being emptied to type anew is not yet in error.
void checkValue(CWnd& edit, BOOL bValid) {
  if (!bValid && !windowText(edit).IsEmpty()) acedAlert(VALMO_PROPEDIT_VALUE_ERROR);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPropEdit, CDialog)

BEGIN_MESSAGE_MAP(CDlgPropEdit, CDialog)
ON_CBN_SELCHANGE(IDC_PROPEDIT_PROP, OnSelchangeProp)
ON_REGISTERED_MESSAGE(BtnBlkView, OnBtnBlkView)
ON_WM_DESTROY()
ON_EN_CHANGE(IDC_PROPEDIT_HEIGHT, OnChangeHeight)
ON_EN_CHANGE(IDC_PROPEDIT_WIDTH, OnChangeWidth)
ON_EN_CHANGE(IDC_PROPEDIT_WIDFACTOR, OnChangeWidFactor)
ON_EN_CHANGE(IDC_PROPEDIT_ROTATION, OnChangeRotation)
ON_CBN_SELCHANGE(IDC_PROPEDIT_HOR, OnSelchangeHor)
ON_CBN_SELCHANGE(IDC_PROPEDIT_VER, OnSelchangeVer)
ON_BN_CLICKED(IDC_PROPEDIT_SHOW, OnClickedShow)
ON_BN_CLICKED(IDC_PROPEDIT_VIEWALL, OnClickedViewAll)
ON_BN_CLICKED(IDC_PROPEDIT_GROUP, OnClickedGroup)
END_MESSAGE_MAP()

CDlgPropEdit::CDlgPropEdit(CWnd* pParent)
    : CDialog(IDD_PROPEDIT, pParent),
      m_groupLists(0, 8),
      m_mtexts(0, 8),
      m_texts(0, 8),
      m_textMods(0, 8),
      m_mtextMods(0, 8) {}

// OnDestroy has already dropped the labels of a dialog that was shown, and the second call then
// finds empty arrays. AcArray does not free what its pointers refer to, so the resbuf chains are
// released one by one.
CDlgPropEdit::~CDlgPropEdit() {
  dropLabels();
  for (int i = 0; i < m_groupLists.length(); ++i) acutRelRb(m_groupLists[i]);
  m_groupLists.setLogicalLength(0);
}

// Only binds the controls to the members and exchanges no values; the fields are read by
// readFields. The members are usable once CDialog::OnInitDialog has run this.
void CDlgPropEdit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROPEDIT_PROP, m_cmbProp);
  DDX_Control(pDX, IDC_PROPEDIT_HEIGHT, m_edtHeight);
  DDX_Control(pDX, IDC_PROPEDIT_WIDTH, m_edtWidth);
  DDX_Control(pDX, IDC_PROPEDIT_WIDFACTOR, m_edtWidFactor);
  DDX_Control(pDX, IDC_PROPEDIT_ROTATION, m_edtRotation);
  DDX_Control(pDX, IDC_PROPEDIT_STYLE, m_cmbStyle);
  DDX_Control(pDX, IDC_PROPEDIT_LAYER, m_cmbLayer);
  DDX_Control(pDX, IDC_PROPEDIT_COLOR, m_cmbColor);
  DDX_Control(pDX, IDC_PROPEDIT_HOR, m_cmbHor);
  DDX_Control(pDX, IDC_PROPEDIT_VER, m_cmbVer);
  DDX_Control(pDX, IDC_PROPEDIT_SAMPLE, m_edtSample);
  DDX_Control(pDX, IDC_PROPEDIT_SHOW, m_chkShow);
  DDX_Control(pDX, IDC_PROPEDIT_ATTRIB, m_chkAttrib);
  DDX_Control(pDX, IDC_PROPEDIT_SINGLE, m_rdoSingle);
  DDX_Control(pDX, IDC_PROPEDIT_MULTI, m_rdoMulti);
  DDX_Control(pDX, IDC_PROPEDIT_ADD, m_rdoAdd);
  DDX_Control(pDX, IDC_PROPEDIT_DELETE, m_rdoDelete);
  DDX_Control(pDX, IDC_PROPEDIT_VIEWALL, m_chkViewAll);
  DDX_Control(pDX, IDC_PROPEDIT_SAMEKIND, m_chkSameKind);
  DDX_Control(pDX, IDC_PROPEDIT_GROUP, m_chkGroup);
  DDX_Control(pDX, IDC_PROPEDIT_PREFIX, m_edtPrefix);
  DDX_Control(pDX, IDC_PROPEDIT_SUFFIX, m_edtSuffix);
}

BOOL CDlgPropEdit::OnInitDialog() {
  CDialog::OnInitDialog();
  // The preview is not bound in DoDataExchange, so it is attached here, and this must come before
  // showDevice draws into it.
  m_preview.SubclassDlgItem(IDC_PROPEDIT_PREVIEW, this);
  showDevice();
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  CStringArray names;
  CValmoTxtStyle::GetAllTextStyleName(names, pDb);
  for (int i = 0; i < names.GetSize(); ++i) m_cmbStyle.AddString(names[i]);
  names.RemoveAll();
  CValmoLayerOpr::GetAllLayerName(names, pDb);
  for (int i = 0; i < names.GetSize(); ++i) m_cmbLayer.AddString(names[i]);
  fillNames(m_cmbHor, kHorNames);
  fillNames(m_cmbVer, kVerNames);
  showStoredLabels(false);
  for (const char* word : {CValmoDevKeys::kFloorWord, CValmoDevKeys::kStateWord, CValmoDevKeys::kModelWord,
                           CValmoDevKeys::kClassWord, CValmoDevKeys::kTypeWord})
    m_cmbProp.AddString(word);
  m_rdoSingle.SetCheck(BST_CHECKED);
  // The template sorts this combo, so item 0 is the first in sort order and not necessarily the
  // first word added. SetCurSel raises no CBN_SELCHANGE, which is why showStyle is called by hand.
  m_cmbProp.SetCurSel(0);
  showStyle(selectedText(m_cmbProp));
  m_rdoAdd.SetCheck(BST_CHECKED);
  m_edtSample.SetWindowText(m_strSample.IsEmpty() ? CString(kSampleText) : m_strSample);
  m_chkGroup.SetCheck(BST_UNCHECKED);
  m_edtPrefix.EnableWindow(FALSE);
  m_edtSuffix.EnableWindow(FALSE);
  return TRUE;
}

// Goes by the entity's class: a polyline is a wire. An entity that cannot be opened counts as no
// wire. The pointer closes the entity on return, so it does not stay open for read.
bool CDlgPropEdit::isWire() const {
  AcDbEntityPointer pEnt(m_devId, AcDb::kForRead);
  return pEnt.openStatus() == Acad::eOk && AcDbPolyline::cast(pEnt.object()) != NULL;
}

void CDlgPropEdit::showStyle(const CString& strName) {
  CString strApp = CString(CValmoPropDef::kDevPropPrefix) + strName;
  struFontMod mod;
  if (!CValmoDevPub::getDevPropModFromXData(m_devId, strApp, mod))
    mod = defaultStyle(windowText(m_edtPrefix) + kStyleSample + windowText(m_edtSuffix));
  setReal(m_edtHeight, mod.dHeight);
  setReal(m_edtWidth, mod.dWidth);
  setReal(m_edtWidFactor, mod.dWidFactor);
  char szAngle[64] = "";
  // The record holds radians and the box shows the drawing's angle units: with decimal degrees and
  // the default base angle, 1.5708 shows as 90. readFields converts back with the same unit
  // setting.
  if (acdbAngToS(mod.dRotation, -1, -1, szAngle) == RTNORM) m_edtRotation.SetWindowText(szAngle);
  selectAdding(m_cmbStyle, mod.strStyle);
  selectAdding(m_cmbLayer, mod.strLayer);
  m_cmbColor.SetCurrentItemColor(mod.iColor);
  selectCode(m_cmbHor, kHorNames, mod.iHorMode);
  selectCode(m_cmbVer, kVerNames, mod.iVerMode);
  m_chkShow.SetCheck(mod.bIsShow ? BST_CHECKED : BST_UNCHECKED);
  const bool bWire = isWire();
  // Block attributes belong to block references, so a polyline cannot have them. The flag is
  // cleared as well as the box disabled, because readFields reads the check mark of a disabled box
  // too.
  if (bWire) mod.bIsBlkAtt = 0;
  m_chkAttrib.EnableWindow(!bWire);
  m_chkSameKind.SetCheck(BST_CHECKED);
  m_chkAttrib.SetCheck(mod.bIsBlkAtt ? BST_CHECKED : BST_UNCHECKED);
  // Both buttons are set because SetCheck on one radio button does not clear the others of its
  // group.
  m_rdoSingle.SetCheck(mod.bIsSingleText ? BST_CHECKED : BST_UNCHECKED);
  m_rdoMulti.SetCheck(mod.bIsSingleText ? BST_UNCHECKED : BST_CHECKED);
}

void CDlgPropEdit::OnSelchangeProp() {
  // While CBN_SELCHANGE is handled the combo's edit box still holds the old text, so the name must
  // come from the list.
  const CString strName = selectedText(m_cmbProp);
  showStyle(strName);
  if (m_chkGroup.GetCheck() != BST_CHECKED) {
    // With the group box off, a choice closes the group gathered so far, and the property just
    // chosen does not join it.
    if (m_groupMembers.GetSize() > 0) finishGroup();
    return;
  }
  const CString strApp = CString(CValmoPropDef::kDevPropPrefix) + strName;
  // The first member names the group. Choosing A and then B with the prefix "(" and the suffix ")"
  // adds one name, made from A, while both go into the text, each in its own brackets, and into
  // the member list. The group's resbuf chain is added only when finishGroup closes it.
  if (m_groupMembers.GetSize() == 0) m_groupNames.Add(CString(CValmoDevPub::kDevPropGroupPrefix) + strApp);
  m_groupText += windowText(m_edtPrefix) + strApp + windowText(m_edtSuffix);
  m_groupMembers.Add(strApp);
}

bool CDlgPropEdit::finishGroup() {
  resbuf* pHead = NULL;
  resbuf* pTail = NULL;
  // Links one item for each member in the order of choice: for A, B and C the head is A, and B and
  // C follow through rbnext. If an allocation fails, the part already built is released and the
  // gathered members stay as they were.
  for (int i = 0; i < m_groupMembers.GetSize(); ++i) {
    resbuf* pItem = acutBuildList(AcDb::kDxfXdAsciiString, (LPCSTR)m_groupMembers[i], 0);
    if (pItem == NULL) {
      acutRelRb(pHead);
      acedAlert(VALMO_PROPEDIT_MEMORY_ERROR);
      return false;
    }
    (pTail != NULL ? pTail->rbnext : pHead) = pItem;
    pTail = pItem;
  }
  // From here m_groupLists owns the chain, and the destructor releases what is still in it.
  m_groupLists.append(pHead);
  m_groupMembers.RemoveAll();
  m_groupText.Empty();
  return true;
}

// The preview's graphics made anew, showing the device alone.
void CDlgPropEdit::showDevice() {
  m_preview.init();
  m_preview.SetEnableDrag(0);
  m_preview.SetEnableOrbit(1);
  m_preview.SetEnablePan(1);
  m_preview.SetEnableSel(1);
  m_preview.SetEnableTooltip(1);
  m_preview.SetEnableZoom(1);
  m_preview.SetBlockViewId(m_devId, 0);
}

void CDlgPropEdit::OnDestroy() {
  // The labels leave the view before clearAll, since unshow works on the preview's view, and
  // before the base class handles the destruction.
  dropLabels();
  m_preview.clearAll();
  CDialog::OnDestroy();
}

// Neither message parameter is used: the clicked point is fetched from the preview itself.
LRESULT CDlgPropEdit::OnBtnBlkView(WPARAM, LPARAM) {
  clickAt(PreviewClickedPoint(m_preview));
  return 1;
}

void CDlgPropEdit::clickAt(const AcGePoint3d& pt) {
  if (m_rdoAdd.GetCheck() == BST_CHECKED)
    addLabel(pt);
  else
    removeLabel(pt);
}

// Stops at the first number that does not parse, and mod may then hold some of the new values, so
// it must not be used after false. An alignment combo with no selection does not fail but gives
// the code -1.
bool CDlgPropEdit::readFields(struFontMod& mod) {
  double dRotation = 0.0;
  if (!readDistance(m_edtHeight, mod.dHeight) || !readDistance(m_edtWidFactor, mod.dWidFactor) ||
      !readDistance(m_edtWidth, mod.dWidth) || !m_edtRotation.Validate() ||
      acdbAngToF(windowText(m_edtRotation), -1, &dRotation) != RTNORM)
    return false;
  mod.dRotation = dRotation;
  mod.iHorMode = codeOfName(kHorNames, selectedText(m_cmbHor));
  mod.iVerMode = codeOfName(kVerNames, selectedText(m_cmbVer));
  mod.iColor = m_cmbColor.GetCurrentItemColor();
  mod.strStyle = selectedText(m_cmbStyle);
  mod.strLayer = selectedText(m_cmbLayer);
  // The property combo has an edit box, so its window text is read and a property name typed there
  // counts although the list lacks it.
  mod.strValue = windowText(m_cmbProp);
  mod.strPrefix = windowText(m_edtPrefix);
  mod.strSuffix = windowText(m_edtSuffix);
  mod.bIsBlkAtt = m_chkAttrib.GetCheck() == BST_CHECKED;
  mod.bIsShow = m_chkShow.GetCheck() == BST_CHECKED;
  mod.bIsSingleText = m_rdoSingle.GetCheck() == BST_CHECKED;
  return true;
}

void CDlgPropEdit::addLabel(const AcGePoint3d& pt) {
  struFontMod mod;
  if (!readFields(mod)) return;  // a field in error was named when it changed
  const CString strProp = mod.strValue;
  if (strProp.IsEmpty()) return;
  mod.pt = pt;
  // For a wire the record gets the place relative to the wire, while the label below is drawn at
  // pt, the point clicked.
  if (isWire()) CValmoLinePub::makePorpScalePos(m_devId, mod.pt);
  // Kept in the member so that OnInitDialog can put it back when the same object is shown again.
  m_strSample = windowText(m_edtSample);
  if (m_chkGroup.GetCheck() == BST_CHECKED) return;  // a group is shown once it is stored
  const CString strText = m_strSample.IsEmpty() ? strProp : m_strSample;
  // Made before the old label is dropped, so that a failure here leaves the old one in the
  // preview.
  AcDbEntity* pLabel = makeLabel(mod, pt, strText);
  if (pLabel == NULL) return;
  dropLabelsOf(strProp);  // a property has one record, so one label: the new one takes the old one's place
  appendLabel(pLabel, new struFontMod(mod), strProp);
}

void CDlgPropEdit::dropLabelsOf(const CString& strProp) {
  // Runs backwards because eraseText closes the gap and moves the later labels down by one. Both
  // kinds are searched, as the old label may be of the other text type.
  for (int i = m_texts.length() - 1; i >= 0; --i) {
    if (m_textProps[i] == strProp) eraseText(i);
  }
  for (int i = m_mtexts.length() - 1; i >= 0; --i) {
    if (m_mtextProps[i] == strProp) eraseMText(i);
  }
}

// Takes over both pointers: the entity is not in the database, so the arrays keep it until an
// erase or dropLabels deletes it. Entity, record and property must be appended together to keep
// their indexes equal.
void CDlgPropEdit::appendLabel(AcDbEntity* pLabel, struFontMod* pMod, const CString& strProp) {
  if (m_preview.view() != NULL) m_preview.view()->add(pLabel, m_preview.model());
  RedrawPreview(m_preview);
  if (AcDbText* pText = AcDbText::cast(pLabel)) {
    m_texts.append(pText);
    m_textMods.append(pMod);
    m_textProps.Add(strProp);
  } else {
    m_mtexts.append(AcDbMText::cast(pLabel));
    m_mtextMods.append(pMod);
    m_mtextProps.Add(strProp);
  }
}

void CDlgPropEdit::removeLabel(const AcGePoint3d& pt) {
  // The text type button decides which kind is searched, so a multi-line label is not found while
  // single-line is chosen. Where labels overlap, the one added first is removed.
  if (m_rdoSingle.GetCheck() == BST_CHECKED) {
    for (int i = 0; i < m_texts.length(); ++i) {
      if (contains(m_texts[i], pt)) return eraseText(i);
    }
    return;
  }
  for (int i = 0; i < m_mtexts.length(); ++i) {
    if (contains(m_mtexts[i], pt)) return eraseMText(i);
  }
}

// The label leaves the view before it is deleted, as the view would otherwise still refer to it.
// All three arrays lose the same index, and the later labels move down by one.
void CDlgPropEdit::eraseText(int i) {
  unshow(m_texts[i]);
  delete m_texts[i];
  delete m_textMods[i];
  m_texts.removeAt(i);
  m_textMods.removeAt(i);
  m_textProps.RemoveAt(i);
}

void CDlgPropEdit::eraseMText(int i) {
  unshow(m_mtexts[i]);
  delete m_mtexts[i];
  delete m_mtextMods[i];
  m_mtexts.removeAt(i);
  m_mtextMods.removeAt(i);
  m_mtextProps.RemoveAt(i);
}

// Empties the preview's label arrays and leaves the records on the device alone. Setting the
// lengths to 0 keeps no freed pointer behind, so a second call does nothing.
void CDlgPropEdit::dropLabels() {
  for (int i = 0; i < m_texts.length(); ++i) {
    unshow(m_texts[i]);
    delete m_texts[i];
  }
  for (int i = 0; i < m_mtexts.length(); ++i) {
    unshow(m_mtexts[i]);
    delete m_mtexts[i];
  }
  for (int i = 0; i < m_textMods.length(); ++i) delete m_textMods[i];
  for (int i = 0; i < m_mtextMods.length(); ++i) delete m_mtextMods[i];
  m_texts.setLogicalLength(0);
  m_mtexts.setLogicalLength(0);
  m_textMods.setLogicalLength(0);
  m_mtextMods.setLogicalLength(0);
  m_textProps.RemoveAll();
  m_mtextProps.RemoveAll();
}

void CDlgPropEdit::showStoredLabels(bool bAll) {
  CStringArray apps;
  CValmoXData::GetXDataAppName(m_devId, apps);
  for (int i = 0; i < apps.GetSize(); ++i) {
    // The prefix may stand anywhere in the name, so a group name as OnSelchangeProp builds it
    // passes as well; showStoredLabel then skips it if no record can be read.
    if (apps[i].Find(CValmoPropDef::kDevPropPrefix) >= 0) showStoredLabel(apps[i], bAll);
  }
}

// A wire's labels are stored relative to the wire and shown where the wire puts them.
void CDlgPropEdit::showStoredLabel(const CString& strApp, bool bAll) {
  CString strProp = strApp;
  struFontMod mod;
  if (!CValmoDevPub::getDevPropModFromXData(m_devId, strProp, mod) || (!mod.bIsShow && !bAll)) return;
  AcGePoint3d pt = mod.pt;
  // Changes only the local point: mod keeps the place relative to the wire, the form in which
  // addLabel also keeps it.
  if (isWire() && !CValmoLinePub::getPorpScalePos(m_devId, pt)) return;
  AcDbEntity* pLabel = makeLabel(mod, pt, mod.strPrefix + mod.strValue + mod.strSuffix);
  if (pLabel != NULL) appendLabel(pLabel, new struFontMod(mod), strProp);
}

// Only takes the label out of the view; deleting it is left to the caller.
void CDlgPropEdit::unshow(AcDbEntity* pLabel) {
  if (m_preview.view() != NULL) m_preview.view()->erase(pLabel);
  RedrawPreview(m_preview);
}

void CDlgPropEdit::OnClickedViewAll() {
  // Rebuilds the preview from the records on the device, so labels not yet stored do not come
  // back. They are dropped first, while the view they were added to still exists.
  dropLabels();
  m_preview.clearAll();
  showDevice();
  showStoredLabels(m_chkViewAll.GetCheck() == BST_CHECKED);
}

void CDlgPropEdit::OnClickedShow() {
  // Showing a property by itself and grouping it exclude each other. SetCheck raises no
  // BN_CLICKED, so this handler and OnClickedGroup do not set each other off.
  if (m_chkShow.GetCheck() == BST_CHECKED) m_chkGroup.SetCheck(BST_UNCHECKED);
}

void CDlgPropEdit::OnClickedGroup() {
  const bool bGroup = m_chkGroup.GetCheck() == BST_CHECKED;
  m_edtPrefix.EnableWindow(bGroup);
  m_edtSuffix.EnableWindow(bGroup);
  m_chkShow.EnableWindow(!bGroup);
  if (bGroup) m_chkShow.SetCheck(BST_UNCHECKED);
}

// EN_CHANGE comes with each change of the text, so a wrong value is reported while it is typed.
void CDlgPropEdit::OnChangeHeight() { checkValue(m_edtHeight, m_edtHeight.Validate()); }

void CDlgPropEdit::OnChangeWidth() { checkValue(m_edtWidth, m_edtWidth.Validate()); }

void CDlgPropEdit::OnChangeWidFactor() { checkValue(m_edtWidFactor, m_edtWidFactor.Validate()); }

void CDlgPropEdit::OnChangeRotation() { checkValue(m_edtRotation, m_edtRotation.Validate()); }

void CDlgPropEdit::OnSelchangeHor() {
  // The list is filled from kHorNames, so a negative code here means that nothing is selected.
  if (codeOfName(kHorNames, selectedText(m_cmbHor)) < 0) acedAlert(VALMO_PROPEDIT_ALIGN_ERROR);
}

void CDlgPropEdit::OnSelchangeVer() {
  if (codeOfName(kVerNames, selectedText(m_cmbVer)) < 0) acedAlert(VALMO_PROPEDIT_ALIGN_ERROR);
}
