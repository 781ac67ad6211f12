// The device property dialog: the fixed properties from the code tables, the other properties one value at a time,
// each written as the value of the device's label style record of that property.
#include "DlgDevProp.h"

#include <aced.h>

#include <cstring>

#include "CodeTables.h"
#include "DlgPropEdit.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoModuleRes.h"
#include "ValmoXData.h"

namespace {

// Turns a bare property name into the application name its extended data is kept under. Callers
// pass the name without the prefix.
CString appOf(const CString& strName) { return CString(CValmoPropDef::kDevPropPrefix) + strName; }

// Selects the item whose whole text is the value; none when the list lacks it.
void selectWhole(CComboBox& combo, const CString& strValue) {
  // The search covers the whole list and ignores case. A value that is not found gives CB_ERR,
  // which is -1 and so clears the box just as an empty value does; OnOK then skips the empty box
  // and leaves the stored record alone.
  combo.SetCurSel(strValue.IsEmpty() ? -1 : combo.FindStringExact(-1, strValue));
}

// Reads the selected list item, not the window text: while CBN_SELCHANGE is handled, the edit part
// of a combo box still shows the previous text. No selection gives an empty string.
CString selectedText(CComboBox& combo) {
  CString strText;
  const int sel = combo.GetCurSel();
  if (sel >= 0) combo.GetLBText(sel, strText);
  return strText;
}

// The member pointer names the text column and N its length, so one function serves tables whose
// name columns differ in size. Names go in as the map yields them, in no order to rely on.
template <class MAP, class ROW, size_t N>
void addNames(CComboBox& combo, MAP& map, char (ROW::*pName)[N]) {
  for (POSITION pos = map.GetStartPosition(); pos;) {
    int key = 0;
    ROW* pRow = NULL;
    map.GetNextAssoc(pos, key, pRow);
    if (pRow != NULL) combo.AddString(pRow->*pName);
  }
}

// The ID of the row whose name is the text; -1 when none is.
template <class MAP, class ROW, size_t N>
int idOfName(MAP& map, char (ROW::*pName)[N], const CString& strName) {
  for (POSITION pos = map.GetStartPosition(); pos;) {
    int key = 0;
    ROW* pRow = NULL;
    map.GetNextAssoc(pos, key, pRow);
    if (pRow != NULL && strName == pRow->*pName) return pRow->ID;
  }
  // The callers test for an ID of 0 or more, so a row with ID 0 still counts as found. The
  // comparison is case-sensitive, and with duplicate names the first row the map yields wins.
  return -1;
}

// The names of the rows whose parent column holds the ID.
template <class MAP, class ROW, size_t N>
void addChildNames(CComboBox& combo, MAP& map, char (ROW::*pName)[N], int ROW::*pParent, int parentId) {
  // This scans the whole table and keeps the rows of one parent: for parentId 3, just the rows
  // whose parent column is 3 are added.
  for (POSITION pos = map.GetStartPosition(); pos;) {
    int key = 0;
    ROW* pRow = NULL;
    map.GetNextAssoc(pos, key, pRow);
    if (pRow == NULL) continue;
    // The rows are packed as the tables lay them out: the parent column is read byte by byte.
    int parent = 0;
    std::memcpy(&parent, &(pRow->*pParent), sizeof parent);
    if (parent == parentId) combo.AddString(pRow->*pName);
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDevProp, CDialog)

BEGIN_MESSAGE_MAP(CDlgDevProp, CDialog)
ON_BN_CLICKED(IDC_DEVPROP_EDIT, OnEditAttributes)
ON_CBN_SELCHANGE(IDC_DEVPROP_CLASS, OnSelchangeClass)
ON_CBN_SELCHANGE(IDC_DEVPROP_TYPE, OnSelchangeType)
ON_CBN_SELCHANGE(IDC_DEVPROP_PROPNAME, OnSelchangePropName)
ON_BN_CLICKED(IDC_DEVPROP_APPLY, OnApply)
END_MESSAGE_MAP()

CDlgDevProp::CDlgDevProp(AcDbObjectId devId, CWnd* pParent) : CDialog(IDD_DEVPROP, pParent), m_devId(devId) {}

CDlgDevProp::~CDlgDevProp() {}

// Binds the member controls to their windows and moves no values; texts are read and set directly
// elsewhere. CDialog::OnInitDialog runs it through UpdateData, so the combo boxes can be used only
// after that call.
void CDlgDevProp::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DEVPROP_STATE, m_cmbState);
  DDX_Control(pDX, IDC_DEVPROP_MODEL, m_cmbModel);
  DDX_Control(pDX, IDC_DEVPROP_FLOOR, m_cmbFloor);
  DDX_Control(pDX, IDC_DEVPROP_SERIAL, m_edtSerial);
  DDX_Control(pDX, IDC_DEVPROP_CLASS, m_cmbClass);
  DDX_Control(pDX, IDC_DEVPROP_TYPE, m_cmbType);
  DDX_Control(pDX, IDC_DEVPROP_PROPNAME, m_cmbPropName);
  DDX_Control(pDX, IDC_DEVPROP_PROPVALUE, m_edtPropValue);
}

// Fills the lists that depend on no other choice. Types and models wait for OnSelchangeClass and
// OnSelchangeType, as they need a parent row.
void CDlgDevProp::fillCodeLists() {
  addNames(m_cmbClass, g_ClassMap, &tagTwClass::CLASSNAME);
  addNames(m_cmbFloor, g_FloorMap, &tagTwFloor::FLOORNAME);
  addNames(m_cmbState, g_DevStateMap, &tagTwDevState::STATE);
}

// Reads into a local record and copies it out only on success. storeValue relies on this: after a
// failed read its style must still be the default one.
bool CDlgDevProp::readStyle(const CString& strName, struFontMod& style) const {
  CString strApp = appOf(strName);
  struFontMod read;
  if (!CValmoDevPub::getDevPropModFromXData(m_devId, strApp, read)) return false;
  style = read;
  return true;
}

// Walks the application names on the device, keeps those of device properties, and sorts each
// value into its box or into the list of other properties. Class, type and model are selected
// last, because their lists build on one another.
BOOL CDlgDevProp::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a usable device the dialog still opens, with its lists unfilled.
  if (m_devId.isNull() || !m_devId.isValid()) return TRUE;
  fillCodeLists();
  CStringArray apps;
  CValmoXData::GetXDataAppName(m_devId, apps);
  CString strClass, strType, strModel;
  for (int i = 0; i < apps.GetSize(); ++i) {
    if (apps[i].Find(CValmoPropDef::kDevPropPrefix) < 0) continue;
    CString strName = apps[i];
    struFontMod style;
    if (!CValmoDevPub::getDevPropModFromXData(m_devId, strName, style)) {
      // The serial number is placed as one text alone, with no style around it.
      strName = apps[i].Mid((int)strlen(CValmoPropDef::kDevPropPrefix));
      if (strName != CValmoDevKeys::kSerialWord) continue;
      style.strValue = CValmoXData::GetXData(m_devId, apps[i]);
    }
    // These three values are only remembered here. The names arrive in any order, and a model met
    // before its type would find no list to be selected in.
    if (strName == CValmoDevKeys::kClassWord)
      strClass = style.strValue;
    else if (strName == CValmoDevKeys::kTypeWord)
      strType = style.strValue;
    else if (strName == CValmoDevKeys::kModelWord)
      strModel = style.strValue;
    else
      showStoredValue(strName, style.strValue);
  }
  // The order matters: selecting the class lets its handler fill the types, selecting the type
  // fills the models, and only then can the model be found. SetCurSel sends no CBN_SELCHANGE, so
  // the handlers are called by hand.
  selectWhole(m_cmbClass, strClass);
  OnSelchangeClass();
  selectWhole(m_cmbType, strType);
  OnSelchangeType();
  selectWhole(m_cmbModel, strModel);
  // Shows the first of the other properties together with its value; again the handler must be
  // called explicitly.
  if (m_cmbPropName.GetCount() > 0) {
    m_cmbPropName.SetCurSel(0);
    OnSelchangePropName();
  }
  UpdateData(FALSE);
  return TRUE;
}

// A property outside the fixed ones adds only its name to the list. Its value is read from the
// device when the name is selected, in OnSelchangePropName.
void CDlgDevProp::showStoredValue(const CString& strName, const CString& strValue) {
  if (strName == CValmoDevKeys::kFloorWord)
    selectWhole(m_cmbFloor, strValue);
  else if (strName == CValmoDevKeys::kStateWord)
    selectWhole(m_cmbState, strValue);
  else if (strName == CValmoDevKeys::kSerialWord)
    m_edtSerial.SetWindowText(strValue);
  else
    m_cmbPropName.AddString(strName);
}

// Looks up the ID behind the class name and offers the types whose CLASSID equals it. A name
// missing from the class table adds none. OnInitDialog calls this too, so it must not depend on a
// real notification.
void CDlgDevProp::OnSelchangeClass() {
  const CString strClass = selectedText(m_cmbClass);
  if (strClass.IsEmpty()) return;
  const int classId = idOfName(g_ClassMap, &tagTwClass::CLASSNAME, strClass);
  if (classId >= 0) addChildNames(m_cmbType, g_TypeMap, &tagTwType::TYPENAME, &tagTwType::CLASSID, classId);
}

// The same step one level down: the type's ID picks the models by TYPEID.
void CDlgDevProp::OnSelchangeType() {
  const CString strType = selectedText(m_cmbType);
  if (strType.IsEmpty()) return;
  const int typeId = idOfName(g_TypeMap, &tagTwType::TYPENAME, strType);
  if (typeId >= 0) addChildNames(m_cmbModel, g_ModelMap, &tagTwModel::MODELNAME, &tagTwModel::TYPEID, typeId);
}

// Reads the record afresh at each selection, so a value stored by OnApply shows up when its
// property is chosen again.
void CDlgDevProp::OnSelchangePropName() {
  const CString strName = selectedText(m_cmbPropName);
  struFontMod style;
  if (!strName.IsEmpty() && readStyle(strName, style)) m_edtPropValue.SetWindowText(style.strValue);
}

// Replaces the value inside the existing record, which keeps the label's style settings. It
// reports a failure itself, so callers need only stop. The name is passed without prefix;
// readStyle adds it for reading.
bool CDlgDevProp::storeValue(const CString& strName, const CString& strValue) {
  struFontMod style;
  readStyle(strName, style);  // none read: the default style carries the value
  style.strValue = strValue;
  if (CValmoDevPub::setDevPropModXData(m_devId, strName, style)) return true;
  CString strMessage;
  strMessage.Format(VALMO_DEVPROP_WRITE_ERROR, (LPCSTR)strName);
  acedAlert(strMessage);
  return false;
}

// Writes the chosen property at once, without waiting for OK. OnOK does not look at this value
// box, so a typed value is stored only through here.
void CDlgDevProp::OnApply() {
  const CString strName = selectedText(m_cmbPropName);
  if (strName.IsEmpty()) return;
  CString strValue;
  m_edtPropValue.GetWindowText(strValue);
  storeValue(strName, strValue);
}

void CDlgDevProp::OnOK() {
  const struct {
    const char* name;
    CWnd* control;
  } fixed[] = {{CValmoDevKeys::kStateWord, &m_cmbState}, {CValmoDevKeys::kModelWord, &m_cmbModel},
               {CValmoDevKeys::kFloorWord, &m_cmbFloor}, {CValmoDevKeys::kClassWord, &m_cmbClass},
               {CValmoDevKeys::kTypeWord, &m_cmbType},   {CValmoDevKeys::kSerialWord, &m_edtSerial}};
  // The records are written one by one in array order, with no rollback: if the third, the floor,
  // fails, state and model are already stored.
  for (const auto& property : fixed) {
    CString strText;
    property.control->GetWindowText(strText);
    // An empty box means no change: the stored record is neither cleared nor removed.
    if (strText.IsEmpty()) continue;
    if (!storeValue(property.name, strText)) return;  // reported; the dialog stays for another try
  }
  EndDialog(IDOK);
}

void CDlgDevProp::OnEditAttributes() {
  CValmoModuleRes resources;
  CDlgPropEdit dlg(NULL);
  // The device must be set before DoModal, which returns only once the dialog has closed.
  dlg.m_devId = m_devId;
  dlg.DoModal();
}
