// CDlgCurScale: the modal dialog that sets the drawing-sheet scale and the block scale of the settings, whose
// product with the device scale sizes every placed device. Its list offers the rows of the scale table.
#pragma once

#include <acui.h>

#include <vector>

#include "KorvelExport.h"

// Dialog "设置当前比例" and its controls.
const int IDD_CURSCALE = 251;
const int IDC_CURSCALE_TUZI = 1175;        // "图纸比例:", a drop-down list one may also type into
const int IDC_CURSCALE_BLK = 233;          // "图块比例:"
const int IDC_CURSCALE_AUTO = 213;         // "自动计算"
const int IDC_CURSCALE_LENGTH = 241;       // "图纸标注长度："
const int IDC_CURSCALE_AUTOPREVIEW = 231;  // "自动预览", without action
const int IDC_CURSCALE_PREVIEW = 234;      // "预览", without action

// "自动计算": the prompts and what it reports.
#define VALMO_CURSCALE_PICK_DIM "请选取图纸中的对齐标注:"
#define VALMO_CURSCALE_FIRST_POINT "请拾取第一点："
#define VALMO_CURSCALE_SECOND_POINT "请拾取第二点："
#define VALMO_CURSCALE_NO_LENGTH "请填写拾取两点之间的标注长度"
#define VALMO_CURSCALE_TOO_SHORT "两点之间的长度太小"
// "确定" refuses scales that are no number above 0.
#define VALMO_CURSCALE_BAD_TUZI "图纸比例必须是大于0的数字！"
#define VALMO_CURSCALE_BAD_BLK "图块比例必须是大于0的数字！"

class KORVEL_API CDlgCurScale : public CAcUiDialog {
  DECLARE_DYNAMIC(CDlgCurScale)

 public:
  enum { IDD = IDD_CURSCALE };

  explicit CDlgCurScale(CWnd* pParent = NULL);
  ~CDlgCurScale() override;

  CAcUiNumericEdit m_editBlkScale;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelChangeTuZiScale();
  afx_msg void OnAutoCalc();
  DECLARE_MESSAGE_MAP()

 private:
  // A text the dialog put into a box, with the exact value it stands for: a box left as shown gives that value
  // back, not the value of its rounded text.
  struct Shown {
    CString text;
    double value = 0.0;
  };

  int selectedEntry();
  void listScales();
  int entryInForce() const;
  void showBlkScale(double blkScale);
  void showTuZiScale(double tuZiScale);
  BOOL takeBlkScale(double& blkScale);
  BOOL takeTuZiScale(double& tuZiScale);
  BOOL chosenRowId(double tuZiScale, int& id);

  // The IDs of the list's entries, in list order (ascending).
  std::vector<int> m_rowIds;
  Shown m_shownBlk;
  Shown m_shownTuZi;
};
