// What the grid control's tests share: a dialog that records the grid's notifications, and a fixture that puts a
// grid of known geometry (fixed row and column, texts "r,c") on it and drives it with the mouse and keyboard.
#pragma once

#include <pfautowin.h>
#include <pfcapture.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GridCtrl.h"
#include "GridTestSupport.h"
#include "TempDir.h"

const int IDC_GRID = 1400;

// One notification as the owner received it.
struct GridNotice {
  int code;
  int row;
  int col;
};

class CGridHostDialog : public CDialog {
 public:
  CGridHostDialog() : CDialog(IDD_GRID_HOST) {}
  std::vector<GridNotice> notices;
  std::vector<int> commands;  // control ids of WM_COMMAND
  // What in-place editors reported when they ended: the text and the key that ended the edit.
  std::vector<std::pair<std::string, LPARAM>> endEdits;
  int Count(int code) const {
    int n = 0;
    for (const GridNotice& notice : notices) n += notice.code == code ? 1 : 0;
    return n;
  }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->idFrom == IDC_GRID_INPLACE && (int)hdr->code == GRN_ENDEDIT) {
      const NMGRIDDISPINFO* info = reinterpret_cast<const NMGRIDDISPINFO*>(lParam);
      endEdits.emplace_back(std::string(info->item.strText), info->item.lParam);
    }
    if (hdr->idFrom == IDC_GRID && (int)hdr->code != GRN_CACHEHINT && (int)hdr->code != GRN_GETDISPINFO) {
      const NMGRIDCELL* cell = reinterpret_cast<const NMGRIDCELL*>(lParam);
      notices.push_back({(int)hdr->code, cell->iRow, cell->iColumn});
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
};

class GridCtrlTest : public GridTest {
 protected:
  static constexpr int kRows = 12, kCols = 6, kWidth = 60, kHeight = 20;

  void SetUp() override {
    GridTest::SetUp();
    ASSERT_TRUE(dialog_.Create(IDD_GRID_HOST));
    ASSERT_TRUE(grid_.Create(CRect(0, 0, 300, 200), &dialog_, IDC_GRID));
    Fill(kRows, kCols);
  }
  void TearDown() override {
    PfAutoPumpMessages();
    grid_.DestroyWindow();
    dialog_.DestroyWindow();
    GridTest::TearDown();
  }
  // A grid of known geometry: one fixed row and column, every cell "r,c", columns kWidth and rows kHeight.
  void Fill(int rows, int cols) {
    grid_.SetRowCount(rows);
    grid_.SetColumnCount(cols);
    grid_.SetFixedRowCount(1);
    grid_.SetFixedColumnCount(1);
    for (int r = 0; r < rows; r++) {
      grid_.SetRowHeight(r, kHeight);
      for (int c = 0; c < cols; c++) grid_.SetCellText(r, c, Label(r, c).c_str());
    }
    for (int c = 0; c < cols; c++) grid_.SetColumnWidth(c, kWidth);
    grid_.SetModified(FALSE);
  }
  static std::string Label(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }

  CPoint Centre(int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid_.GetCellRect(row, col, rect)) << row << "," << col;
    return rect.CenterPoint();
  }
  void Press(CPoint point, WPARAM keys = 0) {
    PfAutoMouse(grid_.m_hWnd, WM_LBUTTONDOWN, point.x, point.y, MK_LBUTTON | keys);
  }
  void Move(CPoint point, WPARAM keys = MK_LBUTTON) { PfAutoMouse(grid_.m_hWnd, WM_MOUSEMOVE, point.x, point.y, keys); }
  void Release(CPoint point, WPARAM keys = 0) { PfAutoMouse(grid_.m_hWnd, WM_LBUTTONUP, point.x, point.y, keys); }
  void Click(CPoint point, WPARAM keys = 0) {
    Move(point, keys);
    Press(point, keys);
    Release(point, keys);
  }
  // Scrolls the cell into view first, as a user would before clicking it.
  void Click(int row, int col, WPARAM keys = 0) {
    grid_.ScrollCellIntoView(row, col);
    Click(Centre(row, col), keys);
  }
  void Key(int virtualKey, BOOL shift = FALSE, BOOL control = FALSE) {
    PfAutoPressKey(grid_.m_hWnd, virtualKey, shift, control);
  }
  // The selection as "r,c" texts in row order.
  std::vector<std::string> Selected() {
    std::vector<std::string> cells;
    for (int r = 0; r < grid_.GetRowCount(); r++)
      for (int c = 0; c < grid_.GetColumnCount(); c++)
        if (grid_.IsCellSelected(r, c)) cells.push_back(Label(r, c));
    return cells;
  }
  void Paint() {
    grid_.Invalidate();
    grid_.UpdateWindow();
  }
  // Writes the grid's picture to the test's folder, and to $VALMO_GRID_PICTURES when that names a folder.
  void SavePicture(const std::string& name) {
    Paint();
    EXPECT_TRUE(PfSaveWindowPng(dialog_.m_hWnd, pictures_.HostFile(name).c_str()));
    if (const char* keep = std::getenv("VALMO_GRID_PICTURES"))
      PfSaveWindowPng(dialog_.m_hWnd, (std::string(keep) + "/" + name).c_str());
  }

  CGridHostDialog dialog_;
  CGridCtrl grid_;
  TempDir pictures_;
};
