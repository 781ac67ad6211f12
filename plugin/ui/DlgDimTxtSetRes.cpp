// The template of the annotation text dialog, as the resource script holds it.
#include <pfresource.h>

#include "DlgDimTxtSet.h"
#include "DlgResStyles.h"

namespace {

using namespace DlgResStyles;

// One group: a text style, its font, width factor and height.
std::vector<PfDialogItemTemplate> textGroup(const char* title, short y, int style, int font, int width, int height) {
  // All positions hang on y, the top of the group: with y = 7 the frame spans 7 to 69, the first
  // row's boxes start at 19 and the second row's at 43. Labels sit 2 lower than their boxes. The
  // sums are computed as int, hence the casts back to short inside the braces, where narrowing is
  // not allowed.
  return {
      {"BUTTON", title, -1, BS_GROUPBOX, 0, 7, y, 236, 62},
      {"STATIC", "文字样式：", -1, SS_RIGHT, 0, 14, short(y + 14), 44, 8},
      {"COMBOBOX", "", style, kDropList, 0, 60, short(y + 12), 64, 80},
      {"STATIC", "字体：", -1, SS_RIGHT, 0, 128, short(y + 14), 40, 8},
      {"COMBOBOX", "", font, kDropList, 0, 170, short(y + 12), 66, 80},
      {"STATIC", "宽度因子：", -1, SS_RIGHT, 0, 14, short(y + 38), 44, 8},
      {"EDIT", "", width, kEdit, 0, 60, short(y + 36), 64, 13},
      {"STATIC", "字高：", -1, SS_RIGHT, 0, 128, short(y + 38), 40, 8},
      {"EDIT", "", height, kEdit, 0, 170, short(y + 36), 66, 13},
  };
}

// Joins both groups and the buttons into one list. The second group starts at 75, 6 below the end
// of the first, and ends at 137, above the buttons at 144.
std::vector<PfDialogItemTemplate> items() {
  std::vector<PfDialogItemTemplate> all = textGroup("电气标注文字", 7, IDC_DIMTXTSET_DIMSTYLE, IDC_DIMTXTSET_DIMFONT,
                                                    IDC_DIMTXTSET_DIMWIDTH, IDC_DIMTXTSET_DIMHEIGHT);
  for (const PfDialogItemTemplate& item : textGroup("线型文字", 75, IDC_DIMTXTSET_LTSTYLE, IDC_DIMTXTSET_LTFONT,
                                                    IDC_DIMTXTSET_LTWIDTH, IDC_DIMTXTSET_LTHEIGHT))
    all.push_back(item);
  all.push_back({"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 133, 144, 50, 14});
  all.push_back({"BUTTON", "取消", IDCANCEL, kPush, 0, 193, 144, 50, 14});
  return all;
}

// items() runs while this file's static objects are initialised, so it may use only what is ready
// by then.
const PfResourceTable kDimTxtSetResources = {
    {{IDD_DIMTXTSET, "标注文字设置", kDialog, 0, 0, 0, 250, 165, kFontName, kFontSize, items()}}, {}, {}, {}};

}  // namespace

PF_RESOURCES(kDimTxtSetResources);
