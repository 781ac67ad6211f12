// The template of the system-diagram mode dialog, as the resource script holds it, and the pictures of the three
// modes (drawn by res/make_sysmode_pictures.py).
#include <pfresource.h>

#include "DlgPSysModeSel.h"
#include "DlgResStyles.h"

// The three RT_BITMAP entries at the end of the table take their pictures from kSysModePictures by
// file name, so a renamed picture must be renamed there too.
PF_DECLARE_EMBEDDED(kSysModePictures);

namespace {

using namespace DlgResStyles;

// Each "#259"-style text is a bitmap resource number and must equal its IDB_PSYSMODE_ constant;
// changing only one of them leaves the picture blank. The radio buttons clear each other because
// WS_GROUP on "向上" opens their group and WS_GROUP on "图幅" ends it, so a control inserted between
// them joins the group. Each picture shares its x with the button below it: 14, 115 and 216. The
// group box reaches from 82 to 82 + 90 = 172, which leaves the link check boxes at 184 outside;
// another row of boxes inside it needs a greater height and lower rows moved down.
const PfResourceTable kPSysModeSelResources = {
    {{IDD_PSYSMODESEL,
      "系统图模式选择",
      kDialog,
      0,
      0,
      0,
      318,
      238,
      kFontName,
      kFontSize,
      {
          {"STATIC", "#259", -1, SS_BITMAP, 0, 14, 8, 88, 54},
          {"STATIC", "#261", -1, SS_BITMAP, 0, 115, 8, 88, 54},
          {"STATIC", "#263", -1, SS_BITMAP, 0, 216, 8, 88, 54},
          {"BUTTON", "向上", IDC_PSYSMODE_UP, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 14, 66, 88, 10},
          {"BUTTON", "对称", IDC_PSYSMODE_SYMMETRIC, BS_AUTORADIOBUTTON, 0, 115, 66, 88, 10},
          {"BUTTON", "调整最后一列", IDC_PSYSMODE_LASTCOL, BS_AUTORADIOBUTTON, 0, 216, 66, 88, 10},
          {"BUTTON", "图幅", IDC_PSYSMODE_TUFU, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, 16, 94, 60, 10},
          {"STATIC", "图幅宽：", -1, SS_RIGHT, 0, 14, 112, 44, 8},
          {"EDIT", "", IDC_PSYSMODE_SHEETWID, kEdit, 0, 60, 110, 60, 13},
          {"STATIC", "图幅高：", -1, SS_RIGHT, 0, 126, 112, 44, 8},
          {"EDIT", "", IDC_PSYSMODE_SHEETHEI, kEdit, 0, 172, 110, 60, 13},
          {"STATIC", "行距:", -1, SS_RIGHT, 0, 14, 132, 44, 8},
          {"EDIT", "", IDC_PSYSMODE_ROWDIS, kEdit, 0, 60, 130, 60, 13},
          {"STATIC", "列距:", -1, SS_RIGHT, 0, 126, 132, 44, 8},
          {"EDIT", "", IDC_PSYSMODE_COLDIS, kEdit, 0, 172, 130, 60, 13},
          {"STATIC", "缩放图块:", -1, SS_RIGHT, 0, 14, 152, 44, 8},
          {"EDIT", "", IDC_PSYSMODE_DEVSCALE, kEdit, 0, 60, 150, 60, 13},
          {"BUTTON", "拾取范围", IDC_PSYSMODE_PICK, kPush, 0, 244, 108, 58, 16},
          {"BUTTON", "拾取图框 ：", IDC_PSYSMODE_PICKFRAME, kCheck, 0, 244, 132, 60, 10},
          // The frame below the controls it frames: a frame drawn over them would hide them.
          {"BUTTON", "", -1, BS_GROUPBOX, 0, 7, 82, 304, 90},
          {"BUTTON", "查看子链路", IDC_PSYSMODE_CHILDLINK, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, 16, 184, 64, 10},
          {"BUTTON", "查看父链路", IDC_PSYSMODE_PARENTLINK, kCheck, 0, 90, 184, 64, 10},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 196, 214, 50, 16},
          {"BUTTON", "取消", IDCANCEL, kPush, 0, 254, 214, 50, 16},
      }}},
    {},
    {{RT_BITMAP, IDB_PSYSMODE_UP, PfEmbedded(kSysModePictures, "SysModeUp.bmp")},
     {RT_BITMAP, IDB_PSYSMODE_SYMMETRIC, PfEmbedded(kSysModePictures, "SysModeSymmetric.bmp")},
     {RT_BITMAP, IDB_PSYSMODE_LASTCOL, PfEmbedded(kSysModePictures, "SysModeLastColumn.bmp")}},
    {}};

}  // namespace

// This names a table of the unnamed namespace, which other source files cannot reach, so the two
// must stay together.
PF_RESOURCES(kPSysModeSelResources);
