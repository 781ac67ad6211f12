// The grid's editing, clipboard, drag and drop and sorting, driven as a user would: typing and keys into in-place
// editors, Ctrl+C and Ctrl+V through the clipboard, drags of cells, rows and header columns through the OLE drag
// loop, header clicks that sort.
#include <afxole.h>
#include <pfwindow.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "GridCellCombo.h"
#include "GridCellDateTime.h"
#include "GridCtrlTestSupport.h"

namespace {

void PutOnClipboard(const char* bytes, size_t length) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, length);
  std::memcpy(::GlobalLock(block), bytes, length);
  ::GlobalUnlock(block);
  ASSERT_TRUE(::OpenClipboard(NULL));
  ::EmptyClipboard();
  ::SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
}

std::string ClipboardText() {
  if (!::OpenClipboard(NULL)) return "(closed)";
  HANDLE block = ::GetClipboardData(CF_TEXT);
  std::string text = block ? (const char*)::GlobalLock(block) : "(none)";
  if (block) ::GlobalUnlock(block);
  ::CloseClipboard();
  return text;
}

class GridEditTest : public GridCtrlTest {
 protected:
  // The texts of a row from column 1 on, joined by '|'.
  std::string RowText(int row) {
    std::string text;
    for (int c = 1; c < grid_.GetColumnCount(); c++)
      text += (c > 1 ? "|" : "") + std::string(grid_.GetCellText(row, c));
    return text;
  }
  // A key pressed in the window that has the focus (an open cell editor).
  void FocusKey(int virtualKey) { PfAutoPressKey(NULL, virtualKey); }
  // A drag from one cell to another through the OLE drag loop: the moves and the release wait in the queue, as a
  // hand gives them, when the first move starts the drag.
  void DragCell(int fromRow, int fromCol, int toRow, int toCol, bool control = false) {
    const CPoint from = Centre(fromRow, fromCol), to = Centre(toRow, toCol);
    PfSetKeyDown(VK_LBUTTON, true);
    Press(from);
    PfSetKeyDown(VK_CONTROL, control);  // held once the drag starts: Ctrl on the press would unselect the cell
    const WPARAM keys = MK_LBUTTON | (control ? MK_CONTROL : 0);
    ::PostMessage(grid_.m_hWnd, WM_MOUSEMOVE, keys, MAKELPARAM(to.x, to.y));
    ::PostMessage(grid_.m_hWnd, WM_MOUSEMOVE, keys, MAKELPARAM(to.x + 1, to.y));
    ::PostMessage(grid_.m_hWnd, WM_LBUTTONUP, control ? MK_CONTROL : 0, MAKELPARAM(to.x + 1, to.y));
    Move(CPoint(from.x + 5, from.y), keys);
    PfSetKeyDown(VK_LBUTTON, false);
    PfSetKeyDown(VK_CONTROL, false);
    PfAutoPumpMessages();
  }
};

TEST_F(GridEditTest, TypingEditsTheCurrentCellAndAMoveKeyGoesOnEditingTheNext) {
  Click(2, 2);
  PfAutoType(grid_.m_hWnd, "Q");  // the first letter opens the editor with it ...
  PfAutoPumpMessages();
  PfAutoType(::GetFocus(), "x");  // ... which takes the rest
  FocusKey(VK_DOWN);              // an editor opened by typing ends on an arrow and the next cell opens
  EXPECT_EQ("Qx", std::string(grid_.GetCellText(2, 2)));
  EXPECT_TRUE(grid_.GetModified(2, 2));
  EXPECT_EQ(CCellID(3, 2), grid_.GetCurrentCell());
  EXPECT_TRUE(grid_.IsCellEditing(3, 2));
  FocusKey(VK_ESCAPE);  // escape keeps the old text
  EXPECT_EQ("3,2", std::string(grid_.GetCellText(3, 2)));
  EXPECT_FALSE(grid_.IsCellEditing(3, 2));

  // F2 edits with the old text kept; a refusing owner keeps the cell as it was.
  Key(VK_F2);
  PfAutoType(::GetFocus(), "!");
  FocusKey(VK_RETURN);
  EXPECT_EQ("3,2!", std::string(grid_.GetCellText(3, 2)));
  grid_.SetCellState(3, 3, grid_.GetCellState(3, 3) | GRIS_READONLY);
  Click(3, 3);
  PfAutoType(grid_.m_hWnd, "z");
  EXPECT_EQ("3,3", std::string(grid_.GetCellText(3, 3)));
}

TEST_F(GridEditTest, CopyWritesTheSelectionAsTabbedLinesAndPasteFillsFromTheCurrentCell) {
  Click(1, 1);
  Key(VK_DOWN, TRUE);
  Key(VK_RIGHT, TRUE);
  Key('C', FALSE, TRUE);
  EXPECT_EQ("1,1\t1,2\r\n2,1\t2,2", ClipboardText());

  // Pasting: tab and comma separate cells, a trailing line feed makes no row, white space is trimmed.
  PutOnClipboard("a, b\tc\r\nd\n", 10);
  Click(5, 2);
  Key('V', FALSE, TRUE);
  EXPECT_EQ("5,1|a|b|c|5,5", RowText(5));
  EXPECT_EQ("6,1|d|6,3|6,4|6,5", RowText(6));
  EXPECT_EQ("7,1|7,2|7,3|7,4|7,5", RowText(7));
  EXPECT_EQ((std::vector<std::string>{"5,2", "5,3", "5,4", "6,2", "6,3", "6,4"}), Selected());
}

TEST_F(GridEditTest, PasteStopsAtTheGridsEdgeAndAtTheEndOfTheClipboardsBytes) {
  // Three lines of eight fields at the last rows and columns: what does not fit is dropped.
  PutOnClipboard("1\t2\t3\t4\t5\t6\t7\t8\n1\t2\t3\t4\t5\t6\t7\t8\n1\t2\t3\t4\t5\t6\t7\t8", 47);
  Click(kRows - 2, kCols - 2);
  Key('V', FALSE, TRUE);
  EXPECT_EQ(std::string(grid_.GetCellText(kRows - 2, kCols - 1)), "2");
  EXPECT_EQ(std::string(grid_.GetCellText(kRows - 1, kCols - 2)), "1");
  EXPECT_EQ(kRows, grid_.GetRowCount());

  // A block without its terminating zero: only its own bytes are pasted.
  PutOnClipboard("xyz", 2);
  Click(3, 3);
  Key('V', FALSE, TRUE);
  EXPECT_EQ("xy", std::string(grid_.GetCellText(3, 3)));

  // A read-only cell keeps its text; a read-only starting cell takes nothing.
  grid_.SetCellState(4, 2, grid_.GetCellState(4, 2) | GRIS_READONLY);
  PutOnClipboard("p\tq", 3);
  Click(4, 1);
  Key('V', FALSE, TRUE);
  EXPECT_EQ("p|4,2|4,3|4,4|4,5", RowText(4));
  COleDataObject data;
  data.AttachClipboard();
  EXPECT_FALSE(grid_.PasteTextAt(CCellID(4, 2), &data));
}

TEST_F(GridEditTest, ARowDraggedOntoAnotherMovesAfterItOutsideVirtualMode) {
  grid_.EnableDragAndDrop(TRUE);
  Click(2, 2);
  DragCell(2, 2, 5, 2);
  EXPECT_EQ("3,1|3,2|3,3|3,4|3,5", RowText(2));
  EXPECT_EQ("5,1|5,2|5,3|5,4|5,5", RowText(4));
  EXPECT_EQ("2,1|2,2|2,3|2,4|2,5", RowText(5));
  EXPECT_EQ("6,1|6,2|6,3|6,4|6,5", RowText(6));
  SavePicture("row_dragged.png");
}

TEST_F(GridEditTest, MovingCellsByDragEmptiesTheSourceAndCopyingWithCtrlKeepsIt) {
  grid_.EnableDragAndDrop(TRUE);
  grid_.SetRowDragMode(FALSE);
  grid_.SetCellText(2, 2, "moved");
  Click(2, 2);
  DragCell(2, 2, 6, 3);
  EXPECT_EQ("", std::string(grid_.GetCellText(2, 2)));
  EXPECT_EQ("moved", std::string(grid_.GetCellText(6, 3)));

  grid_.SetCellText(3, 2, "copied");
  Click(3, 2);
  DragCell(3, 2, 8, 4, true);
  EXPECT_EQ("copied", std::string(grid_.GetCellText(3, 2)));
  EXPECT_EQ("copied", std::string(grid_.GetCellText(8, 4)));
}

TEST_F(GridEditTest, AHeaderDroppedOnAnotherMovesItsColumnThere) {
  grid_.EnableColumnReorder(TRUE);
  DragCell(0, 2, 0, 4);
  EXPECT_EQ("1,1|1,3|1,4|1,2|1,5", RowText(1));
  EXPECT_EQ("0,1|0,3|0,4|0,2|0,5", RowText(0));
  DragCell(0, 3, 0, 3);  // onto itself: nothing
  EXPECT_EQ("1,1|1,3|1,4|1,2|1,5", RowText(1));
}

TEST_F(GridEditTest, HeaderClicksSortByTheColumnAndAlternateTheDirection) {
  const char* numbers[] = {"10", "9", "100", "-3", "9", "0", "42", "7", "8", "1", "2"};
  for (int r = 1; r < kRows; r++) grid_.SetCellText(r, 3, numbers[r - 1]);
  grid_.SetHeaderSort(TRUE);
  grid_.SetCompareFunction(CGridCtrl::CompareCellNumber);
  Click(0, 3);
  std::vector<std::string> column;
  for (int r = 1; r < kRows; r++) column.push_back(std::string(grid_.GetCellText(r, 3)));
  EXPECT_EQ((std::vector<std::string>{"-3", "0", "1", "2", "7", "8", "9", "9", "10", "42", "100"}), column);
  EXPECT_EQ(3, grid_.GetSortColumn());
  // Whole rows moved: each row's heading went with its number.
  for (int r = 1; r < kRows; r++) {
    const int original =
        std::stoi(std::string(grid_.GetCellText(r, 0)).substr(0, std::string(grid_.GetCellText(r, 0)).find(',')));
    EXPECT_EQ(numbers[original - 1], std::string(grid_.GetCellText(r, 3)));
  }
  Click(0, 3);
  EXPECT_EQ("100", std::string(grid_.GetCellText(1, 3)));
  EXPECT_FALSE(grid_.GetSortAscending());

  grid_.SetCompareFunction(NULL);  // the text compare: "10" before "9"
  grid_.SortRowsBy(3, TRUE);
  EXPECT_EQ("-3", std::string(grid_.GetCellText(1, 3)));
  EXPECT_EQ("10", std::string(grid_.GetCellText(4, 3)));
}

// The rows a sort should leave: the grid's quicksort (middle pivot, rows exchanged unless their keys compare equal)
// worked on whole rows of texts, one exchange at a time, as a model of what the grid must do.
void ModelQuickSort(std::vector<std::vector<std::string>>& rows, int col, bool ascending, int low, int high) {
  const std::string pivot = rows[(low + high) / 2][col];
  auto compare = [&](int row, const std::string& other) { return rows[row][col].compare(other); };
  int i = low, j = high;
  while (i <= j) {
    const int sign = ascending ? 1 : -1;
    while (i < high && sign * compare(i, pivot) < 0) ++i;
    while (j > low && sign * compare(j, pivot) > 0) --j;
    if (i <= j) {
      if (compare(i, rows[j][col]) != 0) std::swap(rows[i], rows[j]);
      ++i;
      --j;
    }
  }
  if (low < j) ModelQuickSort(rows, col, ascending, low, j);
  if (i < high) ModelQuickSort(rows, col, ascending, i, high);
}

TEST_F(GridEditTest, SortingLeavesRowsWithEqualKeysWhereTheQuicksortPutsThem) {
  const int rows = 300;
  std::mt19937 random(7);
  auto rowOf = [this](int r) -> std::vector<std::string> {
    return {std::string(grid_.GetCellText(r, 0)), std::string(grid_.GetCellText(r, 1)),
            std::string(grid_.GetCellText(r, 2)), std::to_string(grid_.GetRowHeight(r))};
  };
  for (int keys : {1, 3, 40}) {  // every key equal, a few keys, mostly different keys
    for (bool ascending : {true, false}) {
      SCOPED_TRACE(std::to_string(keys) + (ascending ? " ascending" : " descending"));
      Fill(rows, 4);
      std::vector<std::vector<std::string>> model;
      for (int r = 1; r < rows; r++) {
        grid_.SetCellText(r, 2, std::to_string(random() % keys).c_str());
        grid_.SetRowHeight(r, 10 + r % 7);
        model.push_back(rowOf(r));
      }
      ModelQuickSort(model, 2, ascending, 0, (int)model.size() - 1);
      ASSERT_TRUE(grid_.SortRowsByText(2, ascending));
      for (int r = 1; r < rows; r++) ASSERT_EQ(model[r - 1], rowOf(r)) << "row " << r;
    }
  }
}

}  // namespace

namespace {

class GridShapeChangeTest : public GridEditTest {
 protected:
  // Every text of the grid, row by row, cells joined by '|'.
  std::string AllTexts() {
    std::string text;
    for (int r = 0; r < grid_.GetRowCount(); r++) {
      for (int c = 0; c < grid_.GetColumnCount(); c++) text += (c ? "|" : "") + std::string(grid_.GetCellText(r, c));
      text += "\n";
    }
    return text;
  }
};

TEST_F(GridShapeChangeTest, AGridWithReorderedColumnsEmptiedAndLoadedFromTextHoldsEveryField) {
  struct Case {
    const char* how;
    std::function<void()> reorder;
  };
  const Case cases[] = {
      {"header drag",
       [this] {
         grid_.EnableColumnReorder(TRUE);
         DragCell(0, 0, 0, 3);
       }},
      {"restored layout",
       [this] {
         DWORD* layout = nullptr;
         grid_.SaveColumnLayout(&layout);
         std::swap(layout[2 + 0], layout[2 + 4]);
         grid_.RestoreColumnLayout(layout);
         delete[] layout;
       }},
  };
  pictures_.Write("plain.txt", "a;b;c\n1;2;3\n");
  const std::string file = pictures_.WindowsFile("plain.txt");
  for (const Case& c : cases) {
    Fill(kRows, kCols);
    grid_.SetFixedColumnCount(0);
    c.reorder();
    ASSERT_NE("0,0", std::string(grid_.GetCellText(1, 0))) << c.how;
    ASSERT_TRUE(grid_.LoadText(file.c_str(), ';')) << c.how;
    EXPECT_EQ("a|b|c\n1|2|3\n", AllTexts()) << c.how;
    // Columns added to the emptied grid hold their own cells.
    grid_.DeleteAllItems();
    ASSERT_EQ(0, grid_.InsertColumn("x"));
    ASSERT_EQ(1, grid_.InsertColumn("y"));
    ASSERT_EQ(1, grid_.InsertRow("r"));
    grid_.SetCellText(1, 1, "q");
    EXPECT_EQ("x|y\nr|q\n", AllTexts()) << c.how;
  }
}

TEST_F(GridShapeChangeTest, SortingARangeOutsideTheRowsIsRefusedAndChangesNothing) {
  struct Range {
    int low, high;
  };
  const Range ranges[] = {{-1, 5}, {-4, -1}, {1, kRows}, {2, 1000}, {5, 5}};
  const std::string before = AllTexts();
  for (const Range& range : ranges) {
    EXPECT_FALSE(grid_.SortRowRange(CGridCtrl::CompareCellText, 2, FALSE, 0, range.low, range.high))
        << range.low << ".." << range.high;
    EXPECT_EQ(before, AllTexts()) << range.low << ".." << range.high;
  }
  // In virtual mode the row order is left as it was.
  CGridCtrl grid;
  grid.SetVirtualMode(TRUE);
  grid.SetRowCount(6);
  grid.SetColumnCount(2);
  grid.SetRowCompareFunction([](int row1, int row2) { return row1 > row2; });
  for (const Range& range : ranges) {
    EXPECT_FALSE(grid.SortRowRange(NULL, 1, TRUE, 0, range.low, range.high)) << range.low << ".." << range.high;
    for (int row = 0; row < 6; row++) EXPECT_EQ(row, grid.GetDataRow(row)) << range.low << ".." << range.high;
  }
  EXPECT_TRUE(grid.SortRowRange(NULL, 1, TRUE, 0, 1, -1));
  EXPECT_EQ(5, grid.GetDataRow(1));
  EXPECT_EQ(0, grid.GetDataRow(0));
}

// An editor is open over cell (4, 1) when code changes the grid's shape: the edit ends first, and nothing the
// editor does afterwards reaches the grid's cells.
TEST_F(GridShapeChangeTest, AnOpenEditorEndsBeforeItsCellIsDeletedOrMoved) {
  struct Change {
    const char* what;
    std::function<void(CGridCtrl&)> apply;
  };
  const Change changes[] = {
      {"DeleteRow", [](CGridCtrl& grid) { grid.DeleteRow(4); }},
      {"InsertRow", [](CGridCtrl& grid) { grid.InsertRow("new", 2); }},
      {"DeleteColumn", [](CGridCtrl& grid) { grid.DeleteColumn(1); }},
      {"InsertColumn", [](CGridCtrl& grid) { grid.InsertColumn("new", DT_LEFT, 1); }},
      {"SetRowCount", [](CGridCtrl& grid) { grid.SetRowCount(3); }},
      {"SetColumnCount", [](CGridCtrl& grid) { grid.SetColumnCount(1); }},
      {"DeleteAllItems", [](CGridCtrl& grid) { grid.DeleteAllItems(); }},
      {"DeleteNonFixedRows", [](CGridCtrl& grid) { grid.DeleteNonFixedRows(); }},
      {"SetCellType", [](CGridCtrl& grid) { grid.SetCellType(4, 1, RUNTIME_CLASS(CGridCell)); }},
      {"SortRowsByText", [](CGridCtrl& grid) { grid.SortRowsByText(2, FALSE); }},
  };
  struct Editor {
    const char* kind;
    CRuntimeClass* cell;
    const char* typed;
  };
  const Editor editors[] = {{"text", RUNTIME_CLASS(CGridCell), "typed"},
                            {"date", RUNTIME_CLASS(CGridCellDateTime), "2031"},
                            {"combo", RUNTIME_CLASS(CGridCellCombo), "typed"}};
  for (const Editor& editor : editors) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(editor.kind) + " editor, " + change.what);
      Fill(kRows, kCols);
      ASSERT_TRUE(grid_.SetCellType(4, 1, editor.cell));
      if (auto* date = DYNAMIC_DOWNCAST(CGridCellDateTime, grid_.GetCell(4, 1))) {
        date->Init(DTS_SHORTDATEFORMAT);
        date->SetTime(CTime(2026, 3, 31, 0, 0, 0));
      }
      grid_.SetColumnWidth(1, 100);
      grid_.SetCurrentCell(-1, -1);  // a click on the current cell would start the edit itself
      Click(4, 1);
      Key(VK_F2);
      ASSERT_TRUE(grid_.IsCellEditing(4, 1));
      PfAutoType(::GetFocus(), editor.typed);
      change.apply(grid_);
      // A date cell made in the freed cell's place keeps its own time.
      std::unique_ptr<CGridCellDateTime> later(new CGridCellDateTime(DTS_SHORTDATEFORMAT));
      later->SetTime(CTime(2020, 1, 2, 0, 0, 0));
      const std::string after = AllTexts();
      ::SetFocus(dialog_.m_hWnd);
      PfAutoPumpMessages();
      EXPECT_EQ(after, AllTexts());
      EXPECT_EQ(nullptr, ::GetDlgItem(grid_.m_hWnd, IDC_GRID_INPLACE));
      EXPECT_EQ(2020, later->GetTime()->GetYear());
      for (int r = 0; r < grid_.GetRowCount(); r++)
        for (int c = 0; c < grid_.GetColumnCount(); c++) EXPECT_FALSE(grid_.IsCellEditing(r, c)) << r << "," << c;
    }
  }
}

TEST_F(GridShapeChangeTest, TheSelectionHoldsExactlyTheCellsThatShowAsSelected) {
  grid_.SelectBlock(2, 2, 3, 3);
  ASSERT_EQ(4, grid_.GetSelectedCellCount());
  // A cell of another type in a selected place stays selected, in the count as on screen.
  ASSERT_TRUE(grid_.SetCellType(2, 2, RUNTIME_CLASS(CGridCellDateTime)));
  EXPECT_TRUE(grid_.IsCellSelected(2, 2));
  EXPECT_EQ(4, grid_.GetSelectedCellCount());
  // Places outside the grid are never selected: the bounds and the copy stay those of the block.
  const struct { int row, col; } outside[] = {{100, 100}, {-1, 2}, {2, kCols}, {kRows, 0}};
  for (const auto& place : outside) {
    EXPECT_FALSE(grid_.SetCellState(place.row, place.col, GRIS_SELECTED)) << place.row << "," << place.col;
    EXPECT_FALSE(grid_.IsCellSelected(place.row, place.col)) << place.row << "," << place.col;
  }
  EXPECT_EQ(4, grid_.GetSelectedCellCount());
  EXPECT_EQ(CCellBlock(2, 2, 3, 3), grid_.GetSelectionBounds());
  grid_.CopyToClipboard();  // what Ctrl+C does
  EXPECT_EQ("2,2\t2,3\r\n3,2\t3,3", ClipboardText());

  grid_.ClearSelection();
  EXPECT_EQ(0, grid_.GetSelectedCellCount());
  EXPECT_EQ(0u, grid_.GetCellState(2, 2) & GRIS_SELECTED);
  EXPECT_FALSE(grid_.IsCellSelected(2, 2));
}

TEST_F(GridShapeChangeTest, AfterASortOfRowsOfDifferentHeightsTheLastRowCanBeScrolledTo) {
  const int rows = 200;
  Fill(rows, 3);
  for (int r = 1; r < rows; r++) {
    grid_.SetRowHeight(r, r < 100 ? 10 : 40);
    grid_.SetCellText(r, 1, std::to_string(1000 - r).c_str());  // sorting reverses the rows
  }
  grid_.ScrollCellIntoView(150, 1);
  Paint();
  ASSERT_TRUE(grid_.SortRowsByText(1, TRUE));
  EXPECT_EQ(40, grid_.GetRowHeight(1));
  grid_.SendMessage(WM_VSCROLL, SB_BOTTOM);
  Paint();
  EXPECT_TRUE(grid_.IsCellVisible(rows - 1, 1)) << "top row " << grid_.GetTopLeftCell().row;
  grid_.SendMessage(WM_VSCROLL, SB_TOP);
  Paint();
  EXPECT_EQ(1, grid_.GetTopLeftCell().row);
  grid_.ScrollCellIntoView(rows - 1, 1);
  Paint();
  EXPECT_TRUE(grid_.IsCellVisible(rows - 1, 1)) << "top row " << grid_.GetTopLeftCell().row;
}

}  // namespace
