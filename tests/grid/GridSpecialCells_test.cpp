// The special cells the grid makes through their runtime classes: a check box cell toggled by a click in its box,
// a digits-only cell, and a date cell edited with the date-time picker; pictures of them.
#include "GridCellCheck.h"
#include "GridCellDateTime.h"
#include "GridCellNumeric.h"
#include "GridCtrlTestSupport.h"

namespace {

class GridSpecialCellsTest : public GridCtrlTest {};

TEST_F(GridSpecialCellsTest, ACheckCellTogglesOnAClickInItsBoxOfAnEditableCellOnly) {
  ASSERT_TRUE(grid_.SetCellType(2, 2, RUNTIME_CLASS(CGridCellCheck)));
  ASSERT_TRUE(grid_.SetCellType(3, 2, RUNTIME_CLASS(CGridCellCheck)));
  auto* check = DYNAMIC_DOWNCAST(CGridCellCheck, grid_.GetCell(2, 2));
  ASSERT_NE(nullptr, check);
  EXPECT_EQ("2,2", std::string(grid_.GetCellText(2, 2)));  // the text moves over to the box's right
  Paint();
  const CRect box = check->GetCheckPlacement();
  Click(box.CenterPoint());
  EXPECT_TRUE(check->GetCheck());
  CRect cell;
  grid_.GetCellRect(2, 2, cell);
  Click(CPoint(cell.right - 3, box.CenterPoint().y));  // beside the box
  EXPECT_TRUE(check->GetCheck());

  auto* readOnly = DYNAMIC_DOWNCAST(CGridCellCheck, grid_.GetCell(3, 2));
  grid_.SetCellState(3, 2, grid_.GetCellState(3, 2) | GRIS_READONLY);
  Paint();
  Click(readOnly->GetCheckPlacement().CenterPoint());
  EXPECT_FALSE(readOnly->GetCheck());
  SavePicture("check_cell.png");
}

TEST_F(GridSpecialCellsTest, ANumericCellTakesDigitsOnly) {
  ASSERT_TRUE(grid_.SetCellType(2, 3, RUNTIME_CLASS(CGridCellNumeric)));
  Click(2, 3);
  Key(VK_F2);
  PfAutoType(::GetFocus(), "4a2");
  PfAutoPressKey(NULL, VK_RETURN);
  EXPECT_EQ("2,342", std::string(grid_.GetCellText(2, 3)));  // the letter was refused
}

TEST_F(GridSpecialCellsTest, ADateCellShowsItsDateAndIsEditedWithThePicker) {
  ASSERT_TRUE(grid_.SetCellType(4, 1, RUNTIME_CLASS(CGridCellDateTime)));
  auto* date = DYNAMIC_DOWNCAST(CGridCellDateTime, grid_.GetCell(4, 1));
  ASSERT_NE(nullptr, date);
  date->SetText("");
  date->Init(DTS_SHORTDATEFORMAT);
  date->SetTime(CTime(2026, 3, 31, 0, 0, 0));
  EXPECT_EQ("03/31/26", std::string(grid_.GetCellText(4, 1)));
  grid_.SetColumnWidth(1, 100);
  Click(4, 1);
  Key(VK_F2);
  ASSERT_TRUE(grid_.IsCellEditing(4, 1));
  SavePicture("date_cell_editing.png");
  PfAutoType(::GetFocus(), "2027");  // the year, then the month's field
  PfAutoPressKey(NULL, VK_RETURN);
  PfAutoPumpMessages();
  EXPECT_FALSE(grid_.IsCellEditing(4, 1));
  EXPECT_EQ(2027, date->GetTime()->GetYear());
  EXPECT_EQ("2027-3-31", std::string(grid_.GetCellText(4, 1)));
  SavePicture("date_cell.png");
}

}  // namespace
