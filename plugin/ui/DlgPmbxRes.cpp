// The template of the wiring dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgPmbx.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// Describes the wiring dialog as constant data: a frame of 230 by 89 dialog units and its list of
// controls. The labels and boxes stand in two columns, the right one 112 units from the left, with
// rows 18 apart; a label starts 2 units lower than its box. The control ids are the header's
// constants, so the template and the dialog class share one set of numbers.
const PfResourceTable kPmbxResources = {
    {{IDD_PMBX,
      "布线属性",
      kDialog,
      0,
      0,
      0,
      230,
      89,
      kFontName,
      kFontSize,
      {
          {"STATIC", "导线名称：", -1, SS_RIGHT, 0, 6, 10, 42, 8},
          {"EDIT", "", IDC_PMBX_LINENAME, kEdit, 0, 50, 8, 62, 14},
          {"STATIC", "导线线型：", -1, SS_RIGHT, 0, 118, 10, 42, 8},
          {"EDIT", "", IDC_PMBX_LINETYPE, kEdit, 0, 162, 8, 62, 14},
          {"STATIC", "导线标注：", -1, SS_RIGHT, 0, 6, 28, 42, 8},
          {"EDIT", "", IDC_PMBX_DIM, kEdit, 0, 50, 26, 62, 14},
          {"STATIC", "导线图层：", -1, SS_RIGHT, 0, 118, 28, 42, 8},
          {"EDIT", "", IDC_PMBX_LAYER, kEdit, 0, 162, 26, 62, 14},
          {"STATIC", "导线线宽：", -1, SS_RIGHT, 0, 6, 46, 42, 8},
          {"EDIT", "", IDC_PMBX_WIDTH, kEdit, 0, 50, 44, 62, 14},
          {"STATIC", "导线颜色：", -1, SS_RIGHT, 0, 118, 46, 42, 8},
          {"BUTTON", "", IDC_PMBX_COLOR, BS_OWNERDRAW | WS_TABSTOP, 0, 162, 44, 62, 14},
          {"BUTTON", "打断块下线", IDC_PMBX_BREAKLINE, kCheck, 0, 50, 68, 62, 10},
          {"BUTTON", "选择", IDC_PMBX_CHOOSE, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 162, 65, 62, 16},
      }}},
    {},
    {},
    {}};

}  // namespace

// The table has internal linkage, so only code in this source file can name it.
PF_RESOURCES(kPmbxResources);
