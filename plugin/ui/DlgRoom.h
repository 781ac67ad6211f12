// CDlgRoom: the modeless dialog of the room command (layout mode 11). For every room it places, the core reads the
// room's number, floor, area and kind from it; its "应用" also sets the device scale of every later placement.
#pragma once

#include <acui.h>

#include "KorvelExport.h"

// Dialog "创建工作区" and its controls.
const int IDD_ROOM = 249;
const int IDC_ROOM_FLOOR = 223;
const int IDC_ROOM_NUMBER = 224;
const int IDC_ROOM_AUTONUMBER = 227;  // "自动编号"
const int IDC_ROOM_APPLY = 210;       // "应用"
const int IDC_ROOM_DEVSCALE = 233;    // "图块尺寸："
const int IDC_ROOM_AREA = 225;
const int IDC_ROOM_AUTOAREA = 234;  // "自动计算", first of the area modes
const int IDC_ROOM_DRAWAREA = 231;  // "绘制区域"
const int IDC_ROOM_KIND0 = 232;     // "普通房间", first of the kinds
const int IDC_ROOM_KIND1 = 230;     // "设备间"
const int IDC_ROOM_KIND2 = 226;     // "弱电间"
const int IDC_ROOM_KIND3 = 229;     // "管理间"

// Its settings in sysconfig.ini, read only.
#define VALMO_ROOM_SECTION "room"
#define VALMO_ROOM_FLOOR "floor"
#define VALMO_ROOM_NUMBER "bianhao"
#define VALMO_ROOM_AREA "area"
#define VALMO_ROOM_KIND "roomtype"
#define VALMO_ROOM_AUTONUMBER "bIsBianHao"

// Shown when "应用" finds no device scale above 0 in its box.
#define VALMO_ROOM_BAD_SCALE "图块尺寸必须是大于0的数字！"

class KORVEL_API CDlgRoom : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgRoom)

 public:
  enum { IDD = IDD_ROOM };

  explicit CDlgRoom(CWnd* pParent = NULL);
  ~CDlgRoom() override;

  // The number the next room gets: the text of the number box. With automatic numbering the box then shows the
  // number after it, and m_nRoomNumber the number handed out, which the core steps on to match the box.
  CString GetRoomNumber();
  // The floor as three digits at least: "001", "012", "123".
  CString GetFloorNumber();

  int m_bAutoNumber;
  int m_bAutoArea;
  int m_bDrawArea;
  int m_nRoomNumber;
  CString m_strRoomNumber;
  int m_nArea;  // square metres
  int m_nRoomType;
  int m_nAreaMode;  // 0 computed, 1 drawn
  int m_nFloor;
  CString m_strFloor;
  CString m_strRoomType;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAutoNumber();
  afx_msg void OnDrawArea();
  afx_msg void OnApply();
  afx_msg LRESULT OnAcadKeepFocus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The device scale in the box; FALSE, after an alert, when it holds no number above 0.
  BOOL takeDevScale();
  void nameRoomType();
  void takeAreaMode();
};
