// The template of the Options tab "电气设定", as the resource script holds it, and the pictures of its two choices
// (drawn by res/make_options_pictures.py).
#include <commctrl.h>
#include <pfresource.h>

#include "DlgAcTabChildOptios.h"
#include "DlgResStyles.h"

// Declares the embedded pictures that PfEmbedded looks up by file name in the table below, so it
// has to come first. Each picture is tied together in three places: that file name, its IDB_
// number and the caption of the SS_BITMAP control that shows it. Windows reads a caption such as
// "#225" as resource number 225, which is IDB_OPTIONS_BIAS0. The caption is plain text that the
// compiler cannot check against the constant, so a picture renumbered in the header needs its
// caption changed as well.
PF_DECLARE_EMBEDDED(kOptionsPictures);

namespace {

using namespace DlgResStyles;

// DS_CONTROL with WS_CHILD makes this a page inside the host's dialog, with no frame of its own.
// WS_GROUP on "斜线数量表示" starts the first radio pair and on the 字高 list ends it; "打断导线" starts the
// second, ended by "标注文字设置". Without these marks a choice in one pair would clear the other. Both
// pictures of a pair fill the same rectangle, 292, 12, 86, 38 for #225 and #226, so one must be
// hidden for the other to be seen. The colour buttons are BS_OWNERDRAW: Windows paints nothing on
// them and leaves their look to CBtnColor.
const PfResourceTable kOptionsTabResources = {
    {{IDD_ACTABCHILDOPTIOS,
      "",
      DS_SETFONT | DS_CONTROL | WS_CHILD,
      0,
      0,
      0,
      394,
      213,
      kFontName,
      kFontSize,
      {
          // 平面图设置
          {"STATIC", "设备块尺寸：", -1, SS_RIGHT, 0, 10, 16, 62, 8},
          {"EDIT", "", IDC_OPTIONS_DEVSCALE, kEdit, 0, 74, 14, 44, 12},
          {"STATIC", "设备至墙距离：", -1, SS_RIGHT, 0, 10, 32, 62, 8},
          {"EDIT", "", IDC_OPTIONS_DEVWALDIST, kEdit, 0, 74, 30, 44, 12},
          {"STATIC", "导线打断间距：", -1, SS_RIGHT, 0, 10, 48, 62, 8},
          {"EDIT", "", IDC_OPTIONS_LEADERBRKSPACE, kEdit, 0, 74, 46, 44, 12},
          {"BUTTON", "旋转属性字", IDC_OPTIONS_ROTPROPTXT, kCheck, 0, 126, 15, 64, 10},
          {"BUTTON", "加粗图块", IDC_OPTIONS_OVERSTRIKBLK, kCheck, 0, 126, 31, 64, 10},
          {"BUTTON", "平面图设置", -1, BS_GROUPBOX, 0, 4, 2, 192, 62},
          // 系统图设置
          {"STATIC", "连接点直径：", -1, SS_RIGHT, 0, 10, 80, 62, 8},
          {"EDIT", "", IDC_OPTIONS_JOINTDIA, kEdit, 0, 74, 78, 44, 12},
          {"STATIC", "端子直径：", -1, SS_RIGHT, 0, 10, 96, 62, 8},
          {"EDIT", "", IDC_OPTIONS_TERMINALDIA, kEdit, 0, 74, 94, 44, 12},
          {"BUTTON", "系统导线带分隔线", IDC_OPTIONS_SYSSEPARATOR, kCheck, 0, 10, 112, 86, 10},
          {"BUTTON", "关闭分隔线层", IDC_OPTIONS_CLOSESEPARATOR, kCheck, 0, 100, 112, 80, 10},
          {"BUTTON", "布置导线时输入导线信息", IDC_OPTIONS_ASKWIREINFO, kCheck, 0, 10, 124, 120, 10},
          {"BUTTON", "系统图设置", -1, BS_GROUPBOX, 0, 4, 66, 192, 72},
          // 导线设置
          {"STATIC", "线宽", -1, 0, 0, 78, 150, 30, 8},
          {"STATIC", "颜色", -1, 0, 0, 132, 150, 30, 8},
          {"STATIC", "系统母线 →", -1, SS_RIGHT, 0, 10, 164, 62, 8},
          {"EDIT", "", IDC_OPTIONS_MOTHERWID, kEdit | ES_NUMBER, 0, 76, 162, 34, 12},
          {"msctls_updown32", "", IDC_OPTIONS_MOTHERWIDSPIN, kSpinRight, 0, 110, 162, 10, 12},
          {"BUTTON", "", IDC_OPTIONS_MOTHERCOL, BS_OWNERDRAW | WS_TABSTOP, 0, 132, 161, 40, 14},
          {"STATIC", "系统导线 →", -1, SS_RIGHT, 0, 10, 181, 62, 8},
          {"EDIT", "", IDC_OPTIONS_LEADERWID, kEdit | ES_NUMBER, 0, 76, 179, 34, 12},
          {"msctls_updown32", "", IDC_OPTIONS_LEADERWIDSPIN, kSpinRight, 0, 110, 179, 10, 12},
          {"BUTTON", "", IDC_OPTIONS_LEADERCOL, BS_OWNERDRAW | WS_TABSTOP, 0, 132, 178, 40, 14},
          {"BUTTON", "平面导线设置", IDC_OPTIONS_LEADERSET, kPush, 0, 10, 195, 64, 13},
          {"BUTTON", "布线时相邻2导线自动连接", IDC_OPTIONS_AUTOJOIN, kCheck, 0, 80, 197, 114, 10},
          {"BUTTON", "导线设置", -1, BS_GROUPBOX, 0, 4, 140, 192, 71},
          // 标导线数
          {"BUTTON", "斜线数量表示", IDC_OPTIONS_BIAS, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 206, 16, 70, 10},
          {"BUTTON", "标注数字表示", IDC_OPTIONS_NUMBER, BS_AUTORADIOBUTTON, 0, 206, 32, 70, 10},
          {"STATIC", "#225", IDC_OPTIONS_PICBIAS0, SS_BITMAP, 0, 292, 12, 86, 38},
          {"STATIC", "#226", IDC_OPTIONS_PICBIAS1, SS_BITMAP, 0, 292, 12, 86, 38},
          {"STATIC", "字高", -1, 0, 0, 206, 62, 20, 8},
          {"COMBOBOX", "", IDC_OPTIONS_TXTHIGHT, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, 228, 60, 58, 90},
          {"STATIC", "宽高比", -1, 0, 0, 294, 62, 26, 8},
          {"EDIT", "", IDC_OPTIONS_TXTWIDHSCALE, kEdit, 0, 322, 60, 46, 12},
          {"BUTTON", "标导线数", -1, BS_GROUPBOX, 0, 200, 2, 190, 78},
          // 弱电导线沿线文字
          {"BUTTON", "打断导线", IDC_OPTIONS_BREAK, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 206, 98, 70, 10},
          {"BUTTON", "导线之上", IDC_OPTIONS_ABOVE, BS_AUTORADIOBUTTON, 0, 206, 116, 70, 10},
          {"STATIC", "#227", IDC_OPTIONS_PICBREAK0, SS_BITMAP, 0, 292, 92, 86, 38},
          {"STATIC", "#228", IDC_OPTIONS_PICBREAK1, SS_BITMAP, 0, 292, 92, 86, 38},
          {"BUTTON", "弱电导线沿线文字", -1, BS_GROUPBOX, 0, 200, 82, 190, 54},
          // 标注文字
          {"BUTTON", "标注文字设置", IDC_OPTIONS_DIMTXTSET, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 206, 150, 70, 14},
          {"BUTTON", "", IDC_OPTIONS_ICON, BS_PUSHBUTTON | BS_ICON | WS_TABSTOP, 0, 282, 150, 16, 14},
          {"BUTTON", "插入图块前选择已有图块", IDC_OPTIONS_PICKEXISTING, kCheck, 0, 206, 170, 120, 10},
          {"BUTTON", "开启Zelvan快捷工具条", IDC_OPTIONS_TOOLBAR, kCheck, 0, 206, 183, 120, 10},
          {"BUTTON", "启用自动线型比例", IDC_OPTIONS_AUTOLTSCALE, kCheck, 0, 206, 196, 120, 10},
          {"BUTTON", "标注文字", -1, BS_GROUPBOX, 0, 200, 138, 190, 73},
      }}},
    {},
    {{RT_BITMAP, IDB_OPTIONS_BIAS0, PfEmbedded(kOptionsPictures, "OptionsBias0.bmp")},
     {RT_BITMAP, IDB_OPTIONS_BIAS1, PfEmbedded(kOptionsPictures, "OptionsBias1.bmp")},
     {RT_BITMAP, IDB_OPTIONS_BREAK0, PfEmbedded(kOptionsPictures, "OptionsBreak0.bmp")},
     {RT_BITMAP, IDB_OPTIONS_BREAK1, PfEmbedded(kOptionsPictures, "OptionsBreak1.bmp")}},
    {}};

}  // namespace

// The unnamed namespace keeps the table private to this source, so this line is the one place
// where it is passed on; without it nothing here would use the template or its pictures. A dialog
// template is found by its number, here 205, so the table and the class that opens the tab must
// both keep to IDD_ACTABCHILDOPTIOS.
PF_RESOURCES(kOptionsTabResources);
