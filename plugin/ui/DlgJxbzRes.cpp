// The template of the rectangular array dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgJxbz.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// The last four numbers of a row are left, top, width and height in dialog units. Here the spins
// stand beside their boxes, not over them: the row count box ends at 46 + 30 = 76, where its spin
// begins, so a box and its spin must be moved or widened together. The frame spans 4 to 93 across
// and 24 to 88 down, and a further row inside it needs a greater height and a shift of everything
// below. The order of the rows is also the tab order. The wire name box is disabled because
// CDlgJxbz fills it, from the settings or the wire type chosen.
const PfResourceTable kJxbzResources = {{{IDD_JXBZ,
                                          "矩形布置",
                                          kDialog,
                                          0,
                                          0,
                                          0,
                                          97,
                                          178,
                                          kFontName,
                                          kFontSize,
                                          {
                                              {"BUTTON", "回路编号", IDC_JXBZ_CIRCUIT, kPush, 0, 6, 6, 42, 14},
                                              {"EDIT", "", IDC_JXBZ_BIANHAO, kEdit | ES_NUMBER, 0, 52, 6, 29, 14},
                                              {UPDOWN_CLASS, "", IDC_JXBZ_BIANHAO_SPIN, kSpin, 0, 81, 6, 10, 14},
                                              {"STATIC", "行数", -1, SS_LEFT, 0, 10, 38, 34, 8},
                                              {"EDIT", "", IDC_JXBZ_ROWNUM, kEdit, 0, 46, 36, 30, 14},
                                              {UPDOWN_CLASS, "", IDC_JXBZ_ROWNUM_SPIN, kSpin, 0, 76, 36, 10, 14},
                                              {"STATIC", "列数", -1, SS_LEFT, 0, 10, 54, 34, 8},
                                              {"EDIT", "", IDC_JXBZ_COLNUM, kEdit, 0, 46, 52, 30, 14},
                                              {UPDOWN_CLASS, "", IDC_JXBZ_COLNUM_SPIN, kSpin, 0, 76, 52, 10, 14},
                                              {"STATIC", "行向角度", -1, SS_LEFT, 0, 10, 70, 34, 8},
                                              {"EDIT", "", IDC_JXBZ_ROWANGLE, kEdit, 0, 46, 68, 30, 14},
                                              {UPDOWN_CLASS, "", IDC_JXBZ_ROWANGLE_SPIN, kSpin, 0, 76, 68, 10, 14},
                                              // Below the controls it frames: a frame drawn over them would hide them.
                                              {"BUTTON", "布置数量", -1, BS_GROUPBOX, 0, 4, 24, 89, 64},
                                              {"STATIC", "接线方式", -1, SS_LEFT, 0, 6, 96, 34, 8},
                                              {"COMBOBOX", "", IDC_JXBZ_LINKMODE, kDropList, 0, 40, 94, 53, 60},
                                              {"STATIC", "图块旋转", -1, SS_LEFT, 0, 6, 112, 34, 8},
                                              {"COMBOBOX", "", IDC_JXBZ_BLKROT, kDropList, 0, 40, 110, 53, 70},
                                              {"STATIC", "距边距离", -1, SS_LEFT, 0, 6, 128, 34, 8},
                                              {"COMBOBOX", "", IDC_JXBZ_SIDEDIS, kDropList, 0, 40, 126, 53, 60},
                                              {"BUTTON", "接跨线", IDC_JXBZ_KUAXIAN, kCheck, 0, 6, 145, 40, 10},
                                              {"BUTTON", "选择线", IDC_JXBZ_CHOOSE_LINE, kPush, 0, 50, 142, 43, 14},
                                              {"STATIC", "线名称", -1, SS_LEFT, 0, 6, 162, 28, 8},
                                              {"EDIT", "", IDC_JXBZ_LINENAME, kEdit | WS_DISABLED, 0, 36, 160, 57, 14},
                                          }}},
                                        {},
                                        {},
                                        {}};

}  // namespace

// The table has internal linkage through the unnamed namespace, so no other source file can name
// it; this line therefore has to stay in the same file, after the table. The ids in the table must
// match those that CDlgJxbz::DoDataExchange and initSpins use, and need to be unique only within
// this dialog.
PF_RESOURCES(kJxbzResources);
