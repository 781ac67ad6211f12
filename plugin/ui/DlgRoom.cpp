// The room dialog: section room of the settings gives its first values; "应用" takes the boxes into the members the
// core reads for every room and sets the device scale.
#include "DlgRoom.h"

#include <acedads.h>

#include <cstdlib>

#include "DlgItemText.h"
#include "GloableVar.h"
#include "LayoutDlgFrame.h"

namespace {

// The names given to the rooms of kind 0 to 3.
const char* const kRoomTypeNames[] = {"房间", "设备间", "弱电间", "管理间"};

// A number above 0 and nothing else but blanks around it.
BOOL parsePositive(const CString& text, double& value) {
  const char* begin = text;
  char* end = NULL;
  value = strtod(begin, &end);
  if (end == begin) return FALSE;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' && value > 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgRoom, CAcUiDialog)

BEGIN_MESSAGE_MAP(CDlgRoom, CAcUiDialog)
ON_BN_CLICKED(IDC_ROOM_AUTONUMBER, OnAutoNumber)
ON_BN_CLICKED(IDC_ROOM_DRAWAREA, OnDrawArea)
ON_BN_CLICKED(IDC_ROOM_APPLY, OnApply)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
END_MESSAGE_MAP()

CDlgRoom::CDlgRoom(CWnd* pParent)
    : CAcUiDialog(IDD_ROOM, pParent),
      m_bAutoNumber(0),
      m_bAutoArea(0),
      m_bDrawArea(0),
      m_nRoomNumber(0),
      m_nArea(0),
      m_nRoomType(0),
      m_nAreaMode(0),
      m_nFloor(0) {}

CDlgRoom::~CDlgRoom() {}

void CDlgRoom::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_ROOM_KIND0, m_nRoomType);
  DDX_Radio(pDX, IDC_ROOM_AUTOAREA, m_nAreaMode);
}

BOOL CDlgRoom::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  const CString floor = CLayoutDlgFrame::ReadSetting(VALMO_ROOM_SECTION, VALMO_ROOM_FLOOR, "001F");
  SetDlgItemText(IDC_ROOM_FLOOR, floor);
  m_nFloor = atoi(floor);
  const CString number = CLayoutDlgFrame::ReadSetting(VALMO_ROOM_SECTION, VALMO_ROOM_NUMBER, "0001");
  SetDlgItemText(IDC_ROOM_NUMBER, number);
  m_nRoomNumber = atoi(number);
  const CString area = CLayoutDlgFrame::ReadSetting(VALMO_ROOM_SECTION, VALMO_ROOM_AREA, "20");
  SetDlgItemText(IDC_ROOM_AREA, area);
  m_nArea = int(atof(area));
  CString scale;
  scale.Format("%lf", double(g_CGloableVar.devScale));
  SetDlgItemText(IDC_ROOM_DEVSCALE, scale);
  m_nRoomType = CLayoutDlgFrame::ReadIntSetting(VALMO_ROOM_SECTION, VALMO_ROOM_KIND, "0");
  m_bAutoNumber = CLayoutDlgFrame::ReadSetting(VALMO_ROOM_SECTION, VALMO_ROOM_AUTONUMBER, "1") != "0" ? 1 : 0;
  CheckDlgButton(IDC_ROOM_AUTONUMBER, m_bAutoNumber ? BST_CHECKED : BST_UNCHECKED);
  nameRoomType();
  // The rooms placed before any apply get the area mode the radio buttons show.
  takeAreaMode();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgRoom::nameRoomType() {
  const int count = int(sizeof kRoomTypeNames / sizeof kRoomTypeNames[0]);
  m_strRoomType = m_nRoomType >= 0 && m_nRoomType < count ? kRoomTypeNames[m_nRoomType] : "";
}

void CDlgRoom::OnAutoNumber() {
  m_bAutoNumber = IsDlgButtonChecked(IDC_ROOM_AUTONUMBER) == BST_CHECKED ? 1 : 0;
  GetDlgItem(IDC_ROOM_NUMBER)->EnableWindow(!m_bAutoNumber);
}

void CDlgRoom::OnDrawArea() { m_bDrawArea = IsDlgButtonChecked(IDC_ROOM_DRAWAREA) == BST_CHECKED ? 1 : 0; }

BOOL CDlgRoom::takeDevScale() {
  double scale = 0;
  if (!parsePositive(itemText(this, IDC_ROOM_DEVSCALE), scale)) {
    acedAlert(VALMO_ROOM_BAD_SCALE);
    GotoDlgCtrl(GetDlgItem(IDC_ROOM_DEVSCALE));
    return FALSE;
  }
  g_CGloableVar.devScale = float(scale);
  return TRUE;
}

// A scale that is refused refuses the whole apply: the designer corrects the box and applies again.
void CDlgRoom::OnApply() {
  if (!takeDevScale()) return;
  m_nFloor = atoi(itemText(this, IDC_ROOM_FLOOR));
  m_nRoomNumber = atoi(itemText(this, IDC_ROOM_NUMBER));
  m_nArea = int(atof(itemText(this, IDC_ROOM_AREA)));
  UpdateData(TRUE);
  takeAreaMode();
  nameRoomType();
}

void CDlgRoom::takeAreaMode() {
  m_bAutoArea = m_nAreaMode == 1 ? 0 : 1;
  m_bDrawArea = m_nAreaMode == 1 ? 1 : 0;
}

CString CDlgRoom::GetRoomNumber() {
  if (GetSafeHwnd() == NULL) return m_strRoomNumber;
  m_strRoomNumber = itemText(this, IDC_ROOM_NUMBER);
  if (m_bAutoNumber) {
    // The core adds 1 to m_nRoomNumber after this call: it then matches the box.
    m_nRoomNumber = atoi(m_strRoomNumber);
    CString next;
    next.Format("%0*d", m_strRoomNumber.GetLength(), m_nRoomNumber + 1);
    SetDlgItemText(IDC_ROOM_NUMBER, next);
  }
  return m_strRoomNumber;
}

CString CDlgRoom::GetFloorNumber() {
  if (m_nFloor < 10)
    m_strFloor.Format("00%d", m_nFloor);
  else if (m_nFloor < 100)
    m_strFloor.Format("0%d", m_nFloor);
  else
    m_strFloor.Format("%d", m_nFloor);
  return m_strFloor;
}

// The room dialog keeps the keyboard focus whenever the host asks.
LRESULT CDlgRoom::OnAcadKeepFocus(WPARAM, LPARAM) { return 1; }
