// A plug-in for the end-to-end test of the grid control. GRID opens a modeless dialog "布线清单" holding a grid of
// 50 rows x 6 columns, one fixed row and column: a Chinese and Latin name, a model, a numeric quantity, a check
// column and a date column, every column and row of a known size so that a script can click the cells; the cell
// of row 7 in the model column holds a tab. GRIDSAVE <file> saves the grid as tab-separated text and prints the
// column widths; GRIDPRINT prints the grid through the print dialog.
#include "GridCellCheck.h"
#include "GridCellDateTime.h"
#include "GridCellNumeric.h"
#include "GridCtrl.h"
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acui.h"
#include "acutads.h"
#include "adui.h"
#include "pfresource.h"
#include "rxdlinkr.h"

namespace {

const UINT kGridDialogId = 3201;
const int kGrid = 1001;
const int kRows = 50, kCols = 6;
const int kRowHeight = 22;
const int kWidths[kCols] = {40, 150, 100, 70, 50, 100};

const PfResourceTable kResources = {{{kGridDialogId,
                                      "布线清单",
                                      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      0,
                                      0,
                                      0,
                                      360,
                                      260,
                                      "MS Shell Dlg",
                                      8,
                                      {}}},
                                    {},
                                    {},
                                    {}};

class GridDialog : public CAcUiDialog {
 public:
  GridDialog() : CAcUiDialog(kGridDialogId) {}
  CGridCtrl m_grid;

 protected:
  BOOL OnInitDialog() override {
    CAcUiDialog::OnInitDialog();
    CRect client;
    GetClientRect(client);
    client.DeflateRect(8, 8);
    m_grid.Create(client, this, kGrid);
    fill();
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The grid keeps the keyboard while the script types into it.
    if (message == WM_ACAD_KEEPFOCUS) return TRUE;
    return CAcUiDialog::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override;

 private:
  void fill() {
    static const char* const kNames[] = {"交换机", "Patch panel", "配线架 RJ45", "Router", "光纤盒", "Wall plate"};
    static const char* const kHeadings[kCols] = {"", "名称", "型号", "数量", "检", "日期"};
    m_grid.SetRowCount(kRows);
    m_grid.SetColumnCount(kCols);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    m_grid.SetEditable(TRUE);
    m_grid.EnableDragAndDrop(TRUE);
    m_grid.SetHeaderSort(TRUE);
    m_grid.SetCompareFunction(CGridCtrl::CompareCellNumber);
    for (int c = 0; c < kCols; c++) {
      m_grid.SetColumnWidth(c, kWidths[c]);
      m_grid.SetCellText(0, c, kHeadings[c]);
    }
    for (int r = 0; r < kRows; r++) m_grid.SetRowHeight(r, kRowHeight);
    for (int r = 1; r < kRows; r++) {
      m_grid.SetCellTextFmt(r, 0, "%d", r);
      m_grid.SetCellTextFmt(r, 1, "%s %02d", kNames[r % 6], r);
      m_grid.SetCellTextFmt(r, 2, "TW-%03d", r * 7);
      // Quantities out of order, so that sorting by them moves the rows: a permutation of 1..49.
      m_grid.SetCellType(r, 3, RUNTIME_CLASS(CGridCellNumeric));
      m_grid.SetCellTextFmt(r, 3, "%d", (r * 17) % kRows);
      m_grid.SetCellType(r, 4, RUNTIME_CLASS(CGridCellCheck));
      static_cast<CGridCellCheck*>(m_grid.GetCell(r, 4))->SetCheck(r % 3 == 0);
      m_grid.SetCellType(r, 5, RUNTIME_CLASS(CGridCellDateTime));
      auto* date = static_cast<CGridCellDateTime*>(m_grid.GetCell(r, 5));
      date->Init(DTS_SHORTDATEFORMAT);
      date->SetTime(CTime(2026, 1 + r % 12, 1 + r % 28, 0, 0, 0));
    }
    m_grid.SetCellText(7, 2, "TW\t049");
  }
};

GridDialog* dialog = nullptr;

void GridDialog::PostNcDestroy() {
  CAcUiDialog::PostNcDestroy();
  dialog = nullptr;
  delete this;
}

void openGrid() {
  if (dialog == nullptr) {
    dialog = new GridDialog;
    dialog->Create(kGridDialogId);
  }
  dialog->ShowWindow(SW_SHOW);
  acutPrintf("\n[grid] %d rows %d columns", dialog->m_grid.GetRowCount(), dialog->m_grid.GetColumnCount());
}

void saveGrid() {
  char file[512] = "";
  if (dialog == nullptr || acedGetString(1, "\nFile: ", file) != RTNORM) return;
  acutPrintf("\n[grid] saved %d", dialog->m_grid.SaveText(file, '\t'));
  acutPrintf("\n[grid] widths");
  for (int c = 0; c < kCols; c++) acutPrintf(" %d", dialog->m_grid.GetColumnWidth(c));
}

void printGrid() {
  if (dialog == nullptr) return;
  dialog->m_grid.PrintGrid();
  acutPrintf("\n[grid] printed");
}

}  // namespace

PF_RESOURCES(kResources);

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      acedRegCmds->addCommand("GRIDPROBE", "GRID", "GRID", ACRX_CMD_MODAL, openGrid);
      acedRegCmds->addCommand("GRIDPROBE", "GRIDSAVE", "GRIDSAVE", ACRX_CMD_MODAL, saveGrid);
      acedRegCmds->addCommand("GRIDPROBE", "GRIDPRINT", "GRIDPRINT", ACRX_CMD_MODAL, printGrid);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("GRIDPROBE");
      if (dialog != nullptr) dialog->DestroyWindow();  // deletes itself
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
