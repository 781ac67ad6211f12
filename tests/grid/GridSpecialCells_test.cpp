// The special cells the grid makes through their runtime classes: a check box cell toggled by a click in its box,
// a digits-only cell, and a date cell edited with the date-time picker; pictures of them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "GridCellCheck.h"
#include "GridCellCombo.h"
#include "GridCellDateTime.h"
#include "GridCellNumeric.h"
#include "GridCtrlTestSupport.h"
#include "GridURLCell.h"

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

namespace {

TEST_F(GridSpecialCellsTest, AComboCellEditsWithItsOptionsAndShowsItsButtonWhenEditable) {
  ASSERT_TRUE(grid_.SetCellType(3, 3, RUNTIME_CLASS(CGridCellCombo)));
  auto* combo = DYNAMIC_DOWNCAST(CGridCellCombo, grid_.GetCell(3, 3));
  ASSERT_NE(nullptr, combo);
  CStringArray options;
  options.Add("配线架");
  options.Add("面板");
  options.Add("Bravo");
  combo->SetOptions(options);
  grid_.SetColumnWidth(3, 90);
  grid_.SetCellText(3, 3, "面板");
  SavePicture("combo_cell.png");

  // The drop-down button at the cell's right, in the 3-D face colour, only while the cell can be edited.
  CRect cell;
  ASSERT_TRUE(grid_.GetCellRect(3, 3, cell));
  const CRect button(cell.right - ::GetSystemMetrics(SM_CXVSCROLL) + 2, cell.top + 2, cell.right - 2,
                     cell.top + ::GetSystemMetrics(SM_CYHSCROLL) - 2);
  auto buttonFacePixels = [&] {
    Paint();
    const Shot shot = ClientShot(grid_.m_hWnd);
    int count = 0;
    for (int y = button.top; y < button.bottom; y++)
      for (int x = button.left; x < button.right; x++) count += shot.At(x, y) == ::GetSysColor(COLOR_BTNFACE) ? 1 : 0;
    return count;
  };
  EXPECT_GT(buttonFacePixels(), button.Width() * button.Height() / 2);
  const UINT state = grid_.GetCellState(3, 3);
  grid_.SetCellState(3, 3, state | GRIS_READONLY);
  EXPECT_EQ(0, buttonFacePixels());
  grid_.SetCellState(3, 3, state);

  // Typing a letter replaces the text by it; Return keeps it.
  Click(3, 3);
  PfAutoType(grid_.m_hWnd, "B");
  PfAutoPumpMessages();
  ASSERT_TRUE(grid_.IsCellEditing(3, 3));
  // The selection field is as high as the cell, whatever the font, and the list does not scroll sideways.
  const HWND box = ::GetDlgItem(grid_.m_hWnd, IDC_GRID_INPLACE);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(kHeight - 1, (int)::SendMessage(box, CB_GETITEMHEIGHT, (WPARAM)-1, 0));
  EXPECT_EQ(0, (int)::SendMessage(box, CB_GETHORIZONTALEXTENT, 0, 0));
  SavePicture("combo_cell_editing.png");
  PfAutoPressKey(NULL, VK_RETURN);
  PfAutoPumpMessages();
  EXPECT_FALSE(grid_.IsCellEditing(3, 3));
  EXPECT_EQ("B", std::string(grid_.GetCellText(3, 3)));
}

}  // namespace

namespace {

TEST(GridURLCell, FindsAUrlAnywhereInTheText) {
  const struct {
    const char* text;
    BOOL url;
  } cases[] = {{"see www.valmo.cn now", TRUE}, {"mailto:x@y", TRUE}, {"ftp.site", TRUE},
               {"plain words", FALSE},         {"", FALSE},          {"https:", TRUE}};
  for (const auto& c : cases) EXPECT_EQ(c.url, CGridURLCell::HasUrl(c.text)) << c.text;
}

// The help program whose hand cursor the URL cells show is looked for in the Windows folder only: a library of its
// name planted in the current folder never runs. Each case is the first use of the cursor in its process.
class HandCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", config_.HostPath().c_str(), 1);
    ::setenv("VALMO_PLANTED_MARK", config_.HostFile("mark").c_str(), 1);
    ASSERT_NE(nullptr, ::getcwd(previous_, sizeof previous_));
  }
  void TearDown() override {
    EXPECT_EQ(0, ::chdir(previous_));
    ::unsetenv("VALMO_PLANTED_MARK");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  void Plant(const std::string& relative) {
    config_.MakeFolder(relative.substr(0, relative.rfind('/')));
    std::filesystem::copy_file(VALMO_PLANTED_HELP, config_.HostFile(relative));
  }
  TempDir config_;
  char previous_[4096] = {};
};

TEST_F(HandCursorTest, ALibraryOfTheHelpProgramsNameInTheCurrentFolderNeverRuns) {
  Plant("current/winhlp32.exe");
  ASSERT_EQ(0, ::chdir(config_.HostFile("current").c_str()));
  const HCURSOR cursor = CGridURLCell::GetHandCursor();
  EXPECT_FALSE(config_.Exists("mark")) << "the planted library was loaded";
  // Without the help program the cells show the system's hand.
  EXPECT_NE(nullptr, cursor);
  EXPECT_EQ(::LoadCursor(NULL, IDC_HAND), cursor);
}

TEST_F(HandCursorTest, TheHelpProgramIsLoadedFromTheWindowsFolder) {
  Plant("winplatform/Windows/winhlp32.exe");
  CGridURLCell::GetHandCursor();
  EXPECT_TRUE(config_.Exists("mark"));
}

}  // namespace
