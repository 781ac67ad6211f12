// The template of the free placement dialog, as the resource script holds it.
#include <commctrl.h>
#include <pfresource.h>

#include "DlgResStyles.h"
#include "DlgRybz.h"

namespace {

using namespace DlgResStyles;

// The spin has UDS_AUTOBUDDY, so it adopts the control listed just before it: it must stay
// directly after the circuit number box, or its arrows would write into another control. It lacks
// UDS_ALIGNRIGHT and therefore gets its own place, at x 80, where the box ends (52 + 28). The
// heights 90 and 50 of the two drop lists include the opened list, not just the closed field. The
// wire type box is read-only, so its text comes from the settings or the choose button. kDialog
// brings the system menu, whose close command CDlgRybz::OnSysCommand uses to store the joining
// flag and end the layout command.
const PfResourceTable kRybzResources = {{{IDD_RYBZ,
                                          "任意布置",
                                          kDialog,
                                          0,
                                          0,
                                          0,
                                          96,
                                          126,
                                          kFontName,
                                          kFontSize,
                                          {
                                              {"BUTTON", "回路编号", IDC_RYBZ_CIRCUIT, kPush, 0, 6, 6, 42, 14},
                                              {"EDIT", "", IDC_RYBZ_BIANHAO, kEdit | ES_NUMBER, 0, 52, 6, 28, 14},
                                              {UPDOWN_CLASS, "", IDC_RYBZ_BIANHAO_SPIN, kSpin, 0, 80, 6, 10, 14},
                                              {"BUTTON", "自动连接导线", IDC_RYBZ_AUTOLINK, kCheck, 0, 10, 34, 76, 10},
                                              {"STATIC", "图层：", -1, SS_LEFT, 0, 10, 52, 26, 8},
                                              {"COMBOBOX", "", IDC_RYBZ_LAYER, kDropList, 0, 36, 50, 52, 90},
                                              {"STATIC", "打断：", -1, SS_LEFT, 0, 10, 68, 26, 8},
                                              {"COMBOBOX", "", IDC_RYBZ_BREAK, kDropList, 0, 36, 66, 52, 50},
                                              {"STATIC", "导线名称：", -1, SS_LEFT, 0, 10, 86, 40, 8},
                                              {"BUTTON", "选 择...", IDC_RYBZ_CHOOSE_LINE, kPush, 0, 50, 83, 38, 14},
                                              {"EDIT", "", IDC_RYBZ_LINENAME, kEdit | ES_READONLY, 0, 10, 102, 78, 14},
                                              // Below the controls it frames: a frame drawn over them would hide them.
                                              {"BUTTON", "          ", -1, BS_GROUPBOX, 0, 4, 24, 88, 98},
                                          }}},
                                        {},
                                        {},
                                        {}};

}  // namespace

// Comes after the table, which is private to this source file and must be defined before it is
// named.
PF_RESOURCES(kRybzResources);
