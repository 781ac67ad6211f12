// The grid's structure: cell objects and their ownership, selection keys of large grids, the modified flags, the
// search for cells, virtual mode, the row and column counts, inserting and deleting, the column layout and the
// virtual-mode row order.
#include <cstring>
#include <memory>
#include <numeric>

#include "GridCtrlTestSupport.h"

namespace {

// A cell that counts the cells of its kind alive, so that a test sees cells lost or deleted twice.
class CCountedCell : public CGridCell {
  // The grid creates its cells from a runtime class, so the type needs dynamic creation and a
  // constructor without arguments.
  DECLARE_DYNCREATE(CCountedCell)

 public:
  CCountedCell() { ++alive; }
  ~CCountedCell() override { --alive; }
  // Shared by all cells of the type, so a test that uses it must end with 0 or the next one starts
  // from a wrong count.
  static int alive;
};
int CCountedCell::alive = 0;
IMPLEMENT_DYNCREATE(CCountedCell, CGridCell)

std::vector<int> RowOrder(const CGridCtrl& grid) {
  // Element i is the data row shown at grid row i.
  std::vector<int> order;
  for (int row = 0; row < grid.GetRowCount(); row++) order.push_back(grid.GetDataRow(row));
  return order;
}

bool IsPermutation(std::vector<int> order) {
  // Sorts its own copy and then expects each value to equal its index, so a duplicate, a gap or a
  // negative value fails: 0, 2, 1 passes, and 0, 2, 2 fails at index 1. An empty order passes.
  std::sort(order.begin(), order.end());
  for (int i = 0; i < (int)order.size(); i++)
    if (order[i] != i) return false;
  return true;
}

std::vector<std::string> RowTexts(const CGridCtrl& grid, int row) {
  std::vector<std::string> texts;
  // Goes by the columns as shown, not as stored, so a changed column order appears in the result.
  for (int col = 0; col < grid.GetColumnCount(); col++) texts.push_back(std::string(grid.GetCellText(row, col)));
  return texts;
}

using GridStructureTest = GridCtrlTest;

TEST_F(GridStructureTest, ReplacedCellsAreDeletedAndEveryCellGoesWithTheGrid) {
  {
    CGridCtrl grid;
    // The cell type is set before the counts, so that all nine cells are made as counted cells.
    ASSERT_TRUE(grid.SetDefaultCellType(RUNTIME_CLASS(CCountedCell)));
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    EXPECT_EQ(9, CCountedCell::alive);
    // The grid takes ownership of the new cell and deletes the one it replaces: one more and one
    // less leaves nine.
    ASSERT_TRUE(grid.SetCell(1, 1, new CCountedCell));
    EXPECT_EQ(9, CCountedCell::alive);  // the replaced cell is not lost
    grid.SetCellText(2, 2, "kept");
    // Changing the type makes a new cell object, and the text has to be carried over to it.
    ASSERT_TRUE(grid.SetCellType(2, 2, RUNTIME_CLASS(CCountedCell)));
    EXPECT_EQ(9, CCountedCell::alive);
    EXPECT_STREQ("kept", grid.GetCellText(2, 2));
    // A class that isn't a grid cell is refused, and the cell stays as it is.
    EXPECT_FALSE(grid.SetCellType(2, 2, RUNTIME_CLASS(CWnd)));
    // The smart pointer keeps ownership while the grid gets only the bare pointer. If SetCell kept
    // a cell it had refused, the cell would be deleted twice.
    std::unique_ptr<CCountedCell> refused(new CCountedCell);
    EXPECT_FALSE(grid.SetCell(3, 0, refused.get()));  // outside: refused, the caller keeps it
    EXPECT_EQ(10, CCountedCell::alive);
    grid.SetRowCount(2);
    // The dropped row takes three of the grid's nine cells with it. The six left and the refused
    // cell make seven.
    EXPECT_EQ(7, CCountedCell::alive);
  }
  EXPECT_EQ(0, CCountedCell::alive);
}

TEST_F(GridStructureTest, CellsPast65535RowsHaveTheirOwnSelectionKeys) {
  CGridCtrl grid;
  grid.SetVirtualMode(TRUE);
  grid.SetRowCount(70000);
  grid.SetColumnCount(3);
  // 65537 is 65536 + 1, so a key that kept only 16 bits of the row would be the same as that of
  // row 1.
  grid.SetCellState(65537, 1, GRIS_SELECTED);
  EXPECT_TRUE(grid.IsCellSelected(65537, 1));
  EXPECT_FALSE(grid.IsCellSelected(1, 1));
  grid.SetCellState(1, 1, GRIS_SELECTED);
  EXPECT_EQ(2, grid.GetSelectedCellCount());
  CCellBlock bounds = grid.GetSelectionBounds();
  EXPECT_EQ(CCellBlock(1, 1, 65537, 1), bounds);
  // Unselecting row 1 removes its own key and must leave the one of row 65537.
  grid.SetCellState(1, 1, 0);
  EXPECT_TRUE(grid.IsCellSelected(65537, 1));
  EXPECT_EQ(1, grid.GetSelectedCellCount());
}

TEST_F(GridStructureTest, ItemRecordsSetAndReadTheFieldsTheirMaskNames) {
  // The record starts zeroed, so a field not set below holds zero and has an effect only if the
  // mask names it.
  GRIDITEM item{};
  item.row = 2;
  item.col = 3;
  item.mask = GRIF_TEXT | GRIF_PARAM | GRIF_FGCLR | GRIF_STATE;
  item.strText = "设备";
  item.lParam = 42;
  item.crFgClr = RGB(200, 0, 0);
  item.crBkClr = RGB(0, 200, 0);  // not in the mask: left alone
  item.nState = GRIS_SELECTED | GRIS_READONLY;
  ASSERT_TRUE(grid_.SetCellInfo(&item));
  EXPECT_TRUE(grid_.GetModified());  // the state given replaces the cell's own, its modified bit included
  EXPECT_TRUE(grid_.IsCellSelected(2, 3));
  EXPECT_FALSE(grid_.IsCellEditable(2, 3));
  EXPECT_EQ(CLR_DEFAULT, grid_.GetCellBackColour(2, 3));
  GRIDITEM read{};
  read.row = 2;
  read.col = 3;
  read.mask = GRIF_TEXT | GRIF_PARAM | GRIF_FGCLR | GRIF_FONT;
  ASSERT_TRUE(grid_.GetCellInfo(&read));
  EXPECT_STREQ("设备", read.strText);
  EXPECT_EQ(42, read.lParam);
  EXPECT_EQ(RGB(200, 0, 0), read.crFgClr);
  // The font in the record is compared byte by byte with the cell's, which holds only if the whole
  // structure was copied.
  EXPECT_EQ(0, std::memcmp(grid_.GetCellFont(2, 3), &read.lfFont, sizeof(LOGFONT)));
  // The row count itself is the first row outside the grid, so the read is refused.
  read.row = kRows;
  EXPECT_FALSE(grid_.GetCellInfo(&read));
  EXPECT_FALSE(grid_.SetCellInfo(NULL));
}

TEST_F(GridStructureTest, AFontSetOnTheGridGoesToEveryDefaultCell) {
  // Starts from a copy of the font in use, so that only the height differs in the new one.
  LOGFONT lf = *grid_.GetDefaultCell(FALSE, FALSE)->GetFont();
  lf.lfHeight = -24;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  grid_.SetFont(&font);
  // The two low bits of the counter go through the four combinations of the flags. The second
  // argument is 0 or 2, so it serves as a truth value and isn't equal to TRUE.
  for (int area = 0; area < 4; area++)
    EXPECT_EQ(-24, grid_.GetDefaultCell(area & 1, area & 2)->GetFont()->lfHeight) << area;
  LOGFONT current;
  ASSERT_TRUE(grid_.GetFont()->GetLogFont(&current));
  EXPECT_EQ(-24, current.lfHeight);
}

// Marking a cell marks the grid as well, but clearing a cell leaves the grid's flag alone, as
// other cells may still be modified. Clearing the grid clears its cells with it.
TEST_F(GridStructureTest, TheModifiedFlagsOfGridAndCells) {
  grid_.SetModified(TRUE, 3, 3);
  grid_.SetModified(TRUE, 4, 4);
  EXPECT_TRUE(grid_.GetModified());
  grid_.SetModified(FALSE, 3, 3);  // one cell: the grid stays modified
  EXPECT_FALSE(grid_.GetModified(3, 3));
  EXPECT_TRUE(grid_.GetModified(4, 4));
  EXPECT_TRUE(grid_.GetModified());
  grid_.SetModified(FALSE);  // the grid: every cell too
  EXPECT_FALSE(grid_.GetModified(4, 4));
  grid_.SetModified(TRUE, 4, 4);
  grid_.SetModified(FALSE);
  // The grid's flag was cleared just before, so it is set by this cell alone and still must
  // outlast the clearing of that cell.
  grid_.SetModified(TRUE, 5, 5);
  grid_.SetModified(FALSE, 5, 5);
  EXPECT_FALSE(grid_.GetModified(5, 5));
  EXPECT_TRUE(grid_.GetModified());
  // Setting a count to its own value changes nothing.
  grid_.SetModified(FALSE);
  EXPECT_TRUE(grid_.SetRowCount(kRows));
  EXPECT_FALSE(grid_.GetModified());
}

TEST_F(GridStructureTest, TheNextCellOfAStateInEachDirection) {
  // One cell is only selected and another only modified, so a search for both flags shows that
  // either state is enough.
  grid_.SetCellState(3, 2, GRIS_SELECTED);
  grid_.SetModified(TRUE, 2, 4);
  struct Case {
    CCellID from;
    int flags;
    CCellID expected;
  };
  // The search goes row by row, so (2,4) comes before (3,2), and the starting cell isn't
  // considered itself. GRNI_AREA looks right of and below the start, which is why (3,2) isn't
  // found from (2,4): it lies further left.
  const Case cases[] = {
      {CCellID(-1, -1), GRNI_ALL | GRNI_SELECTED, CCellID(3, 2)},
      {CCellID(-1, -1), GRNI_ALL | GRNI_SELECTED | GRNI_MODIFIED, CCellID(2, 4)},
      {CCellID(2, 4), GRNI_ALL | GRNI_SELECTED | GRNI_MODIFIED, CCellID(3, 2)},
      {CCellID(2, 4), GRNI_AREA | GRNI_SELECTED, CCellID(-1, -1)},
      {CCellID(8, 2), GRNI_ABOVE | GRNI_SELECTED, CCellID(3, 2)},
      {CCellID(1, 2), GRNI_BELOW | GRNI_SELECTED, CCellID(3, 2)},
      {CCellID(2, 1), GRNI_TORIGHT | GRNI_MODIFIED, CCellID(2, 4)},
      {CCellID(2, 5), GRNI_TOLEFT | GRNI_MODIFIED, CCellID(2, 4)},
      {CCellID(2, 3), GRNI_TOLEFT | GRNI_MODIFIED, CCellID(-1, -1)},
  };
  for (const Case& c : cases) {
    CCellID found = grid_.GetNextCell(c.from, c.flags);
    EXPECT_EQ(c.expected, found) << c.from.row << "," << c.from.col << " " << std::hex << c.flags << " gave "
                                 << std::dec << found.row << "," << found.col;
  }
}

// Virtual mode: the owner's callback fills each cell from its data row.
BOOL CALLBACK FillFromDataRow(NMGRIDDISPINFO* info, LPARAM lParam) {
  // The row in the record is the data row, not the grid row, so after rows are moved the text
  // still names the row it belongs to.
  info->item.strText.Format("d%d,%d", info->item.row, info->item.col);
  ++*reinterpret_cast<int*>(lParam);
  return TRUE;
}

TEST_F(GridStructureTest, VirtualModeAsksForEveryCellAndKeepsOnlyTheSelection) {
  int calls = 0;
  CGridCtrl grid;
  grid.SetVirtualMode(TRUE);
  grid.SetDisplayCallback(FillFromDataRow, (LPARAM)&calls);
  grid.SetRowCount(5);
  grid.SetColumnCount(3);
  grid.SetFixedRowCount(1);
  EXPECT_STREQ("d2,1", grid.GetCellText(2, 1));
  // Both calls return the same object, so a cell pointer from a virtual grid must be used before
  // the next cell is asked for.
  EXPECT_EQ(grid.GetCell(1, 1), grid.GetCell(2, 2));  // one transient cell
  EXPECT_FALSE(grid.SetCellText(2, 1, "x"));
  EXPECT_FALSE(grid.SetCellData(2, 1, 7));
  // The call returns FALSE because there is no cell to keep the state, but the selection is
  // recorded by the grid all the same. The return value doesn't tell whether the cell was
  // selected.
  EXPECT_FALSE(grid.SetCellState(2, 1, GRIS_SELECTED));
  EXPECT_TRUE(grid.IsCellSelected(2, 1));
  EXPECT_TRUE(grid.GetCellState(2, 1) & GRIS_SELECTED);
  // No cell holds this state: it follows from the count of fixed rows. The mask leaves out other
  // bits that may be set.
  EXPECT_EQ((UINT)(GRIS_FIXED | GRIS_FIXEDROW), grid.GetCellState(0, 1) & (GRIS_FIXED | GRIS_FIXEDROW));
  // Moving grid row 1 behind row 3 turns the order 0, 1, 2, 3, 4 into 0, 2, 3, 1, 4.
  grid.MoveRowAfter(1, 3);  // grid row 3 now shows data row 1
  EXPECT_STREQ("d1,0", grid.GetCellText(3, 0));
  EXPECT_GT(calls, 0);
}

TEST_F(GridStructureTest, InsertingColumnsAndRowsAtTheEdges) {
  CGridCtrl grid;
  EXPECT_EQ(0, grid.InsertColumn("名称"));  // row 0 is made for the heading
  EXPECT_EQ(1, grid.GetRowCount());
  EXPECT_STREQ("名称", grid.GetCellText(0, 0));
  EXPECT_EQ(1, grid.InsertColumn("型号", DT_CENTER, 1));  // before == count appends
  // The grid has two columns, so position 3 is past the place where a column could be appended,
  // and -1 comes back.
  EXPECT_EQ(-1, grid.InsertColumn("x", DT_CENTER, 3));
  EXPECT_EQ(1, grid.InsertRow("第一行"));
  // Rows differ from columns here: a position equal to the count is refused, and a row is appended
  // by leaving the position out.
  EXPECT_EQ(-1, grid.InsertRow("x", 2));  // before == count: refused
  EXPECT_EQ(2, grid.GetRowCount());
  EXPECT_EQ(2, grid.InsertRow(NULL));
  EXPECT_EQ(static_cast<CGridDefaultCell*>(grid.GetDefaultCell(TRUE, FALSE))->GetHeight(), grid.GetRowHeight(2));
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  EXPECT_EQ(-1, grid.InsertRow("x", 0));  // inside the fixed rows
  EXPECT_EQ(-1, grid.InsertColumn("x", DT_LEFT, 0));

  CGridCtrl noColumns;
  // A first row needs a column to hold its heading, so column 0 is made along with it.
  EXPECT_EQ(0, noColumns.InsertRow("行"));
  EXPECT_EQ(1, noColumns.GetColumnCount());
  EXPECT_STREQ("行", noColumns.GetCellText(0, 0));
}

TEST_F(GridStructureTest, FixedCountsGrowTheGridAndMarkOnlyTheirCells) {
  CGridCtrl grid(3, 4);
  // The grid has three rows, and asking for five fixed ones adds the missing two instead of
  // failing.
  ASSERT_TRUE(grid.SetFixedRowCount(5));
  EXPECT_EQ(5, grid.GetRowCount());
  EXPECT_EQ((UINT)(GRIS_FIXED | GRIS_FIXEDROW), grid.GetCellState(4, 2));

  grid.SetFixedColumnCount(1);
  grid.SetCellBackColour(3, 0, RGB(1, 2, 3));
  grid.SetCellBackColour(3, 2, RGB(1, 2, 3));
  // Rows 2 to 4 are no longer fixed. The cell in column 0 is still fixed by its column and keeps
  // its colour, while the one in column 2 becomes an ordinary cell and goes back to the default
  // colour.
  grid.SetFixedRowCount(2);
  EXPECT_EQ((UINT)(GRIS_FIXED | GRIS_FIXEDCOL), grid.GetCellState(3, 0));  // still in a fixed column
  EXPECT_EQ(RGB(1, 2, 3), grid.GetCellBackColour(3, 0));
  EXPECT_EQ(0u, grid.GetCellState(3, 2));
  EXPECT_EQ(CLR_DEFAULT, grid.GetCellBackColour(3, 2));
}

TEST_F(GridStructureTest, DeletingRowsAndColumns) {
  grid_.SetCurrentCell(5, 5);
  ASSERT_TRUE(grid_.DeleteColumn(0));  // a fixed column
  // Deleting a fixed column lowers the fixed count with it, so the next column doesn't become
  // fixed in its place.
  EXPECT_EQ(0, grid_.GetFixedColumnCount());
  EXPECT_EQ(kCols - 1, grid_.GetColumnCount());
  // The current cell was in the last column, which no longer exists under that number, and it is
  // cleared.
  EXPECT_FALSE(grid_.GetCurrentCell().IsValid());
  EXPECT_EQ(RowTexts(grid_, 3), (std::vector<std::string>{"3,1", "3,2", "3,3", "3,4", "3,5"}));
  ASSERT_TRUE(grid_.DeleteRow(3));
  EXPECT_STREQ("4,1", grid_.GetCellText(3, 0));
  EXPECT_FALSE(grid_.DeleteRow(kRows));
  EXPECT_FALSE(grid_.DeleteColumn(-1));

  CGridCtrl onlyFixed(2, 2, 2, 0);
  // SetCellState replaces the whole state, so the fixed bits are given again along with the
  // selection.
  onlyFixed.SetCellState(1, 1, GRIS_FIXED | GRIS_FIXEDROW | GRIS_SELECTED);
  // No row can be deleted here, but the call still succeeds and clears the selection.
  EXPECT_TRUE(onlyFixed.DeleteNonFixedRows());
  EXPECT_EQ(2, onlyFixed.GetRowCount());
  EXPECT_EQ(0, onlyFixed.GetSelectedCellCount());
}

TEST_F(GridStructureTest, TheColumnOrderFollowsInsertedAndDeletedColumns) {
  // Display columns 0, 2, 1, 3, 4, 5 of the storage, as a restored layout can make them.
  DWORD* layout = nullptr;
  int size = grid_.SaveColumnLayout(&layout);
  ASSERT_EQ(2 + 2 * kCols, size);
  std::swap(layout[2 + 1], layout[2 + 2]);
  grid_.RestoreColumnLayout(layout);
  delete[] layout;
  EXPECT_EQ(RowTexts(grid_, 1), (std::vector<std::string>{"1,0", "1,2", "1,1", "1,3", "1,4", "1,5"}));

  // The position is the one shown, not the one stored: the new column appears third, and the
  // columns behind it keep their order.
  ASSERT_EQ(2, grid_.InsertColumn("新", DT_LEFT, 2));
  EXPECT_EQ(RowTexts(grid_, 1), (std::vector<std::string>{"1,0", "1,2", "", "1,1", "1,3", "1,4", "1,5"}));
  EXPECT_STREQ("新", grid_.GetCellText(0, 2));
  // Shown column 1 is the one with the texts of column 2. Once it is gone, the stored numbers
  // above it have to move down by one or the order would point past the last column.
  ASSERT_TRUE(grid_.DeleteColumn(1));
  EXPECT_EQ(RowTexts(grid_, 1), (std::vector<std::string>{"1,0", "", "1,1", "1,3", "1,4", "1,5"}));
  grid_.SetColumnWidth(3, 77);
  EXPECT_EQ(77, grid_.GetColumnWidth(3));

  size = grid_.SaveColumnLayout(&layout);
  // The order starts after the two leading values and has one entry for each column.
  std::vector<int> order(layout + 2, layout + 2 + grid_.GetColumnCount());
  EXPECT_TRUE(IsPermutation(order));
  // A block of another column count, or without the magic, changes nothing.
  layout[1] = 99;
  grid_.RestoreColumnLayout(layout);
  // The column count is put right again, so that only the leading value is wrong for the second
  // attempt.
  layout[1] = (DWORD)grid_.GetColumnCount();
  layout[0] = 0;
  // The swap makes the block differ from the current order, so restoring it by mistake would show
  // in the texts.
  std::swap(layout[2], layout[3]);
  grid_.RestoreColumnLayout(layout);
  delete[] layout;
  EXPECT_EQ(RowTexts(grid_, 1), (std::vector<std::string>{"1,0", "", "1,1", "1,3", "1,4", "1,5"}));
}

TEST_F(GridStructureTest, MovingRowsInTheVirtualRowOrder) {
  struct Case {
    int from, to;
    std::vector<int> expected;
  };
  // The target is a row number from before the move: row 0 after row 2 gives 1, 2, 0, 3. A row
  // after itself changes nothing, and neither does row 4, which is outside a grid of four rows.
  const Case cases[] = {{0, 2, {1, 2, 0, 3}}, {3, 1, {0, 1, 3, 2}}, {1, 1, {0, 1, 2, 3}}, {4, 0, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    CGridCtrl grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(4);
    grid.SetColumnCount(1);
    grid.MoveRowAfter(c.from, c.to);
    EXPECT_EQ(c.expected, RowOrder(grid)) << c.from << " after " << c.to;
  }
}

TEST_F(GridStructureTest, DeletingRowsKeepsTheRowOrderAPermutation) {
  struct Case {
    int row;
    std::vector<int> expected;
  };
  // From the order 0, 3, 2, 1: the data row shown at the deleted row goes, the data rows behind it move down.
  const Case cases[] = {{2, {0, 2, 1}}, {1, {0, 2, 1}}, {3, {0, 2, 1}}, {0, {2, 1, 0}}};
  for (const Case& c : cases) {
    CGridCtrl grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(4);
    grid.SetColumnCount(1);
    // The first move gives 0, 3, 1, 2 and the second 0, 3, 2, 1, an order in which the shown and
    // stored numbers of rows 1 and 3 differ.
    grid.MoveRowAfter(3, 0);
    grid.MoveRowAfter(3, 1);
    ASSERT_EQ((std::vector<int>{0, 3, 2, 1}), RowOrder(grid));
    // Deleting grid row 1 removes data row 3 and leaves 0, 2, 1 as it is. Deleting grid row 3
    // removes data row 1 and leaves 0, 3, 2, where the numbers above 1 go down by one to give 0,
    // 2, 1.
    ASSERT_TRUE(grid.DeleteRow(c.row));
    EXPECT_EQ(c.expected, RowOrder(grid)) << "row " << c.row;
  }
}

}  // namespace
